// Re-fitting a ship of the game state from definition ids, and applying once
// the loadout the zone server assigned to the local player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

struct ShipFitting {
  std::string ship_def_id;
  std::string shield_id;
  std::string capacitor_id;
  std::string generator_id;
  std::string gun_id;      // into every gun and turret mount; "" leaves them empty
  std::string missile_id;  // into every missile bank
  std::vector<std::string> specials;
};

// Refits the ship in place, at rest with full shield, structure and energy.
// A fitting naming an unknown definition is refused with a warning and the
// ship is left as it was; an unknown ship id changes nothing. Answers whether
// the ship was refitted.
bool equip_ship(WorldRecord& world, std::uint64_t id, const ShipFitting& fitting);
// Consumes the stored server loadout into the local ship; does nothing (and
// keeps the loadout) while the local player is unknown.
void apply_server_loadout(WorldRecord& world);

}  // namespace kest::client::world
