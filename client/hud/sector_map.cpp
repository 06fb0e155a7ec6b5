/*
 * Owns the open flag and keeps the canvas in step with it. toggle is the one place where the flag
 * changes, whether the call comes from input, a script or set_open, and show_canvas_state then
 * applies it. Before _ready there is no canvas, so the flag waits and _ready applies it to the new
 * child.
 */
#include "client/hud/sector_map.h"

#include "client/engine_adapter.h"
#include "client/hud/sector_map_world.h"
#include "engine/core/input_event.h"
#include "engine/scene/scene_tree.h"

namespace kest::client::hud {

using godot::ClassDB;

void KestSectorMap::toggle() {
  open_ = !open_;
  show_canvas_state();
}

void KestSectorMap::set_open(bool state) {
  if (state != open_) toggle();
}

void KestSectorMap::show_canvas_state() {
  MapCanvas* map = canvas();
  if (map == nullptr) return;
  map->set_visible(open_);
  if (open_) map->queue_redraw();
}

void KestSectorMap::_ready() {
  set_layer(50);
  auto* map = godot::Object::cast_to<MapCanvas>(ClassDB::instantiate(MapCanvas::get_class_static()));
  if (map == nullptr) engine_adapter::fatal("KestSectorMap: MapCanvas could not be created");
  map->set_name("MapCanvas");
  map->set_anchors_preset(godot::Control::PRESET_FULL_RECT, false);
  // Opened before ready: the map shows as soon as it can, never open and hidden.
  map->set_visible(open_);
  add_child(map);
  canvas_ = map;
}

void KestSectorMap::_process(double) {
  // Reset first so that both counts are zero when there is no world.
  station_count_ = 0;
  ship_count_ = 0;
  with_map_world(*this, [&](const MapWorld* world) {
    if (world == nullptr) return;
    station_count_ = world->state.stations.size();
    // Counts ids, so one for which the canvas finds no ship is included.
    ship_count_ = world->flying_ship_ids.size();
  });
  if (open_) {
    if (MapCanvas* map = canvas()) map->queue_redraw();
  }
}

void KestSectorMap::_unhandled_input(const godot::Ref<godot::InputEvent>& event) {
  // The first false ignores key repeat, so holding the key toggles once.
  if (event.is_null() || !event->is_action_pressed("open_map", false, false)) return;
  toggle();
  // Marking the event handled keeps later handlers from acting on the same press.
  if (godot::SceneTree* tree = get_tree()) tree->get_root()->set_input_as_handled();
}

void KestSectorMap::_bind_methods() {
  ClassDB::bind_method(D_METHOD("toggle"), &KestSectorMap::toggle);
  ClassDB::bind_method(D_METHOD("set_open", "state"), &KestSectorMap::set_open);
  ClassDB::bind_method(D_METHOD("is_open"), &KestSectorMap::is_open);
  ClassDB::bind_method(D_METHOD("displayed_station_count"), &KestSectorMap::displayed_station_count);
  ClassDB::bind_method(D_METHOD("displayed_ship_count"), &KestSectorMap::displayed_ship_count);
}

}  // namespace kest::client::hud
