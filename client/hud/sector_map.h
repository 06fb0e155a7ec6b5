// The full-screen map of the zone, opened and closed with the "open_map"
// action; runs as the autoload "SectorMap". Its MapCanvas child draws; the
// map opens and closes it, redraws it every frame while open and counts the
// stations and flying ships of the client world every frame.
#pragma once

#include <cstdint>

#include "client/hud/map_canvas.h"
#include "client/instance_handle.h"
#include "engine/scene/canvas_layer.h"

namespace kest::client::hud {

class KestSectorMap : public godot::CanvasLayer {
  GDCLASS(KestSectorMap, godot::CanvasLayer)

 public:
  void toggle();
  void set_open(bool state);
  bool is_open() const { return open_; }
  int64_t displayed_station_count() const { return static_cast<int64_t>(station_count_); }
  int64_t displayed_ship_count() const { return static_cast<int64_t>(ship_count_); }
  // Null before ready or once freed.
  MapCanvas* canvas() const { return canvas_.get_or_null(); }

  void _ready() override;
  void _process(double delta) override;
  void _unhandled_input(const godot::Ref<godot::InputEvent>& event) override;

 protected:
  static void _bind_methods();

 private:
  // The canvas shows exactly while the map is open.
  void show_canvas_state();

  InstanceHandle<MapCanvas> canvas_;
  std::size_t station_count_ = 0;
  std::size_t ship_count_ = 0;
  bool open_ = false;
};

}  // namespace kest::client::hud
