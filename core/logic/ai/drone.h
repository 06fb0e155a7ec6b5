#pragma once

// The drone AI: each frame before the tick it writes every drone's input
// (turn, thrust, afterburner, gun fire) and advances its mode and orbit; the
// ship step then moves and fires the drone like any other ship. A drone
// escorts its owner on a slot of a ring turning around the owner, attacks the
// owner's locked ship target, and returns to its slot when the target is lost
// or too far away.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/def/registry.h"
#include "core/state/ship.h"

namespace kest::core {

struct ListedDrone {
  std::size_t ship_index = 0;
  std::uint64_t owner_id = 0;

  bool operator==(const ListedDrone&) const = default;
};

// Steers the drones of the local player; does nothing without one. Drones of
// other players come from the server.
void update_drones(std::span<Ship> ships, const DefRegistry& registry,
                   std::optional<std::uint64_t> local_player_id, float dt);

// Steers every live drone, or with a filter only those of that owner. A drone
// whose owner is missing, or whose own or owner's ship definition is unknown,
// is left as it is for this frame.
void drone_behaviour(std::span<Ship> ships, const DefRegistry& registry,
                     std::optional<std::uint64_t> owner_filter, float dt);

// The live drones among ships[first, last) (cut to the list), in list order,
// with their owner ids; with a filter only those of that owner.
std::vector<ListedDrone> list_drones(std::span<const Ship> ships, std::size_t first,
                                     std::size_t last, std::optional<std::uint64_t> owner_filter);

}  // namespace kest::core
