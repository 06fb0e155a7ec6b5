/*
 * Each draw asks with_map_world for the current client world and passes it, possibly null, to
 * draw_sector_map. That function paints the background, stops there without a usable world, and
 * otherwise lays stations, debris, flying ships and the legend over each other in that order.
 * World positions go through one MapTransform computed from the control's size, so nothing is kept
 * between draws.
 */
#include "client/hud/map_canvas.h"

#include <algorithm>

#include "client/hud/sector_map_world.h"
#include "engine/resources/theme_db.h"

namespace kest::client::hud {

using godot::Color;
using godot::Vector2;

namespace {

const Color BACKGROUND(0.05f, 0.05f, 0.12f, 0.85f);
const Color DEBRIS(0.5f, 0.5f, 0.5f, 0.3f);
const Color LOCAL_SHIP(0.2f, 1.0f, 0.4f, 1.0f);

Color station_color(uint8_t team) {
  switch (team) {
    case 1: return Color(0.2f, 0.6f, 1.0f, 1.0f);
    case 2: return Color(1.0f, 0.3f, 0.2f, 1.0f);
    case 3: return Color(0.7f, 0.2f, 0.8f, 1.0f);
    case 255: return Color(0.5f, 0.5f, 0.5f, 1.0f);
    default: return Color(1.0f, 1.0f, 0.0f, 1.0f);
  }
}

Color ship_color(uint8_t team) {
  switch (team) {
    case 1: return Color(0.3f, 0.6f, 1.0f, 0.9f);
    case 2: return Color(1.0f, 0.3f, 0.3f, 0.9f);
    default: return Color(0.6f, 0.6f, 0.6f, 0.7f);
  }
}

// The team rows repeat the colours in ship_color by value, so a change to one needs the same
// change in the other.
struct LegendRow {
  const char* label;
  Color marker;
  float above_bottom;  // baseline = h - above_bottom
};

// Bottom row first: the order they are drawn in.
const LegendRow LEGEND[] = {
    {"Debris", DEBRIS, 50},
    {"Team 2", Color(1.0f, 0.3f, 0.3f, 0.9f), 70},
    {"Team 1", Color(0.3f, 0.6f, 1.0f, 0.9f), 90},
    {"You", LOCAL_SHIP, 110},
    {"Station", Color(0.9f, 0.9f, 0.2f, 1.0f), 130},
};

// World to canvas: the zone's square fitted inside a 40-pixel margin, centred.
struct MapTransform {
  float scale;
  Vector2 origin;
  Vector2 operator()(float x, float y) const { return Vector2(origin.x + scale * x, origin.y + scale * y); }
};

// Takes the smaller of the two ratios so the square fits both ways. A 1000 x 600 canvas with a map
// size of 10000 leaves 920 x 520: the scale is 0.052, the extent 520 and the origin (240, 40), so
// world (5000, 5000) lands on (500, 300).
MapTransform fit_zone(Vector2 size, float map_size) {
  const float inner_w = size.x - 80;
  const float inner_h = size.y - 80;
  const float scale = std::min(inner_w / map_size, inner_h / map_size);
  const float extent = map_size * scale;
  return MapTransform{scale, Vector2((inner_w - extent) / 2 + 40, (inner_h - extent) / 2 + 40)};
}

}  // namespace

void draw_sector_map(godot::CanvasItem& canvas, Vector2 size, const MapWorld* world,
                     const godot::Ref<godot::Font>& font) {
  canvas.draw_rect(godot::Rect2(Vector2(), size), BACKGROUND, true, -1.0f, false);
  // The negated comparison also rejects NaN; fit_zone divides by the map size and relies on this
  // check.
  if (world == nullptr || !(world->map_size > 0)) return;
  const MapTransform to_canvas = fit_zone(size, world->map_size);
  for (const core::Station& station : world->state.stations) {
    canvas.draw_circle(to_canvas(station.x, station.y), 6, station_color(station.team), true, -1.0f, false);
  }
  for (const core::Debris& piece : world->state.debris) {
    canvas.draw_circle(to_canvas(piece.x, piece.y), 2, DEBRIS, true, -1.0f, false);
  }
  for (const int64_t id : world->flying_ship_ids) {
    const core::Ship* ship = world->state.ship_by_id(static_cast<uint64_t>(id));
    if (ship == nullptr) continue;
    // An empty local_player_id equals no id, so without a local player the ships all get their
    // team colours.
    const bool own = world->local_player_id == static_cast<uint64_t>(id);
    canvas.draw_circle(to_canvas(ship->x, ship->y), own ? 5 : 3, own ? LOCAL_SHIP : ship_color(ship->team), true, -1.0f,
                       false);
  }
  for (const LegendRow& row : LEGEND) {
    const float baseline = size.y - row.above_bottom;
    canvas.draw_circle(Vector2(50, baseline - 4), 4, row.marker, true, -1.0f, false);
    if (font.is_valid()) {
      canvas.draw_string(font, Vector2(62, baseline), godot::String(row.label), godot::HORIZONTAL_ALIGNMENT_LEFT, -1.0f,
                         16, Color(1, 1, 1, 1));
    }
  }
}

void MapCanvas::_draw() {
  const Vector2 size = get_size();
  const godot::Ref<godot::Font> font = godot::ThemeDB::get_singleton()->get_fallback_font();
  // The world pointer holds only during the callback, so all drawing happens inside it.
  with_map_world(*this, [&](const MapWorld* world) { draw_sector_map(*this, size, world, font); });
}

}  // namespace kest::client::hud
