/*
 * Decides from the current ship and projectile lists whether something belongs to the local player
 * and how opaque a ship is drawn, changing nothing. Both questions treat the player's drones as
 * the player's own, through the owner id in the drone's controller. The overloads taking a
 * ClientState only pass on its local_player_id.
 */
#include "core/client.h"

#include <algorithm>

namespace kest::core {
namespace {

bool is_drone_of(const Ship& ship, std::uint64_t owner_id) {
  return ship.controller.drone_owner_id() == owner_id;
}

// The cloak rule once the ship is known to be cloaked and not the local
// player's own.
ShipVisibility cloaked_ship_visibility(const Ship& ship, std::uint64_t local_id,
                                       std::span<const Ship> ships) {
  const Ship* local_ship = first_ship_with_id(ships, local_id);
  // Without the local ship in the list there is no team or detector to judge by, so the cloaked
  // ship stays hidden.
  if (local_ship == nullptr) return {false, 0.0f};
  // The hostile-to-all test is needed because two ships of that team have equal team values and
  // would otherwise pass as teammates.
  if (local_ship->team != kTeamHostileToAll && local_ship->team == ship.team) return {true, 0.4f};
  if (local_ship->detector_active) return {true, 0.4f};
  return {false, 0.0f};
}

}  // namespace

bool owner_is_local_player(std::span<const Ship> ships, std::optional<std::uint64_t> local,
                           const CombatId& owner) {
  if (!local) return false;
  if (const auto* player = std::get_if<CombatId::Player>(&owner)) return player->id == *local;
  if (const auto* ai = std::get_if<CombatId::Ai>(&owner)) {
    if (ai->id == *local) return true;
    // The drone must still be in the ship list: once it is gone, its link to the player cannot be
    // read and the answer is false.
    const Ship* ship = first_ship_with_id(ships, ai->id);
    return ship != nullptr && is_drone_of(*ship, *local);
  }
  return false;
}

bool owner_is_local_player(const GameState& state, const ClientState& client,
                           const CombatId& owner) {
  return owner_is_local_player(state.ships, client.local_player_id, owner);
}

bool projectile_is_local(const GameState& state, std::optional<std::uint64_t> local,
                         const FireId& fire_id) {
  const auto found = std::find_if(
      state.projectiles.begin(), state.projectiles.end(),
      [&fire_id](const Projectile& projectile) { return projectile.fire_id == fire_id; });
  // A projectile already removed from the state counts as not local, so ask before removing it.
  if (found == state.projectiles.end()) return false;
  return owner_is_local_player(state.ships, local, found->owner);
}

bool projectile_is_local(const GameState& state, const ClientState& client, const FireId& fire_id) {
  return projectile_is_local(state, client.local_player_id, fire_id);
}

ShipVisibility ship_visibility(const Ship& ship, bool has_local, std::uint64_t local_id,
                               std::span<const Ship> ships) {
  if (has_local && ship.id == local_id) return {true, 1.0f};
  // local_id means something only when has_local is true, hence the guard before the comparison.
  const bool own_drone = has_local && is_drone_of(ship, local_id);
  if (!ship.cloak_active || own_drone) return {true, 1.0f};
  if (!has_local) return {false, 0.0f};
  return cloaked_ship_visibility(ship, local_id, ships);
}

}  // namespace kest::core
