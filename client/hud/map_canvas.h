// The drawing surface of the sector map: the whole square zone scaled to the
// control, with stations, debris, flying ships (the local player's own
// marked) and a legend, read afresh from the client world on every draw.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/state/game_state.h"
#include "engine/gui/control.h"

namespace kest::client::hud {

// What the canvas reads of the client world for one draw.
struct MapWorld {
  const core::GameState& state;
  float map_size;
  std::optional<uint64_t> local_player_id;
  std::span<const int64_t> flying_ship_ids;
};

// Paints the map into `canvas` (inside its _draw): the background always,
// the zone and the legend when there is a world with a positive map size.
void draw_sector_map(godot::CanvasItem& canvas, godot::Vector2 size, const MapWorld* world,
                     const godot::Ref<godot::Font>& font);

class MapCanvas : public godot::Control {
  GDCLASS(MapCanvas, godot::Control)

 public:
  void _draw() override;

 protected:
  static void _bind_methods() {}
};

}  // namespace kest::client::hud
