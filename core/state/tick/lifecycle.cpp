// The death step and the pose record.

#include "core/state/tick/lifecycle.h"

#include <algorithm>
#include <unordered_set>

#include "core/platform/parallel_map.h"
#include "core/state/tick/combat_rules.h"
#include "core/util/exact_math.h"

namespace kest::core {
namespace {

// Share of a ship's value that its killer is credited with.
constexpr float kValueShare = 0.001f;

// A ship that lost its structure in this tick, with its kill amount.
struct Dying {
  std::size_t index = 0;
  std::int32_t amount = 0;
};

std::int32_t kill_amount(const GameState& state, const DefRegistry& registry, const Ship& ship) {
  const auto player = state.players.find(ship.id);
  const std::int32_t bounty = player == state.players.end() ? 0 : player->second.bounty;
  const auto value_part =
      saturating_cast<std::int32_t>(static_cast<float>(registry.ship_value(ship)) * kValueShare);
  return saturating_add(bounty, value_part);
}

// Which of four wreck pictures a ship definition leaves.
std::uint8_t wreck_visual(const std::string& ship_def_id) {
  std::uint32_t hash = 0;
  for (const char byte : ship_def_id) {
    hash = wrapping_add<std::uint32_t>(hash * 31u, static_cast<unsigned char>(byte));
  }
  return static_cast<std::uint8_t>(hash & 3u);
}

// Every ship that lost its structure and is not dead yet, with its kill
// amount. All definition lookups happen here, before anything changes.
std::vector<Dying> find_dying(const GameState& state, const DefRegistry& registry) {
  std::vector<Dying> dying;
  for (std::size_t i = 0; i < state.ships.size(); ++i) {
    const Ship& ship = state.ships[i];
    if (ship.structure <= 0.0f && !ship.is_dead()) {
      dying.push_back({i, kill_amount(state, registry, ship)});
    }
  }
  return dying;
}

void forget_in_stations(GameState& state, std::uint64_t ship_id, std::vector<TickEvent>& events) {
  for (Station& station : state.stations) {
    if (std::erase(station.kill_on_sight, ship_id) > 0) {
      events.emplace_back(TickEvent::StationAggro{station.id, station.kill_on_sight});
    }
  }
}

void forget_history(GameState& state, std::uint64_t ship_id, DeathChanges& changes) {
  if (state.position_buffers.erase(ship_id) > 0) changes.erased_buffers.push_back(ship_id);
}

void kill_ship(GameState& state, const Dying& dying, const SimConfig& config,
               std::vector<TickEvent>& events, DeathChanges& changes) {
  Ship& ship = state.ships[dying.index];
  ship.ai.state = ShipState::Dead;
  ship.speed = 0.0f;
  ship.respawn_timer = ship.controller.drone_owner_id() ? 0.0f : config.respawn_delay;

  const std::uint64_t wreck_id = take_wrapping(state.next_debris_id);
  const std::uint8_t visual = wreck_visual(ship.ship_def_id);
  state.debris.push_back(
      Debris{wreck_id, visual, ship.ship_def_id, ship.x, ship.y, ship.heading, state.time_ms});
  events.emplace_back(TickEvent::ShipDestroyed{ship.ship_def_id, wreck_id, ship.id, ship.x, ship.y,
                                               ship.heading, visual});
  events.emplace_back(TickEvent::KillCredit{ship.combat_id(), ship.last_attacker, dying.amount});
  forget_history(state, ship.id, changes);
  forget_in_stations(state, ship.id, events);
}

using CombatIdSet = std::unordered_set<CombatId, CombatIdHash>;

void clear_missile_targets(GameState& state, std::span<const std::uint32_t> missiles,
                           const CombatIdSet& victims) {
  for (const std::uint32_t at : missiles) {
    Projectile& projectile = state.projectiles[at];
    auto* missile = std::get_if<ProjectileKind::Missile>(&projectile.kind);
    if (missile != nullptr && missile->target && victims.contains(*missile->target)) {
      missile->target.reset();
    }
  }
}

// Drones die with their owner: no wreck, a kill credit without killer.
void kill_drones_of(GameState& state, const std::unordered_set<std::uint64_t>& owners,
                    std::vector<TickEvent>& events, DeathChanges& changes) {
  std::vector<std::size_t> drones;
  for (std::size_t i = 0; i < state.ships.size(); ++i) {
    const Ship& ship = state.ships[i];
    const auto owner = ship.controller.drone_owner_id();
    if (ship.is_live() && owner && owners.contains(*owner)) drones.push_back(i);
  }
  for (const std::size_t i : drones) {
    Ship& drone = state.ships[i];
    drone.structure = 0.0f;
    drone.ai.state = ShipState::Dead;
    drone.speed = 0.0f;
    drone.respawn_timer = 0.0f;
    events.emplace_back(TickEvent::KillCredit{drone.combat_id(), std::nullopt, 0});
    forget_history(state, drone.id, changes);
  }
}

// A launcher may launch again once none of its drones lives.
void clear_drone_flags(GameState& state) {
  std::unordered_set<std::uint64_t> owners_with_drones;
  for (const Ship& ship : state.ships) {
    const auto owner = ship.controller.drone_owner_id();
    if (owner && ship.is_live()) owners_with_drones.insert(*owner);
  }
  for (Ship& ship : state.ships) {
    if (ship.drones_launched && !owners_with_drones.contains(ship.id)) ship.drones_launched = false;
  }
}

bool is_gone_ai(const Ship& ship) {
  return (ship.is_dead() || ship.structure <= 0.0f) && ship.origin == ShipOrigin::Ai;
}

void remove_dead_ai_ships(GameState& state, DeathChanges& changes) {
  std::vector<std::uint64_t> gone;
  for (std::size_t i = 0; i < state.ships.size(); ++i) {
    if (!is_gone_ai(state.ships[i])) continue;
    changes.removed_ships.push_back(i);
    gone.push_back(state.ships[i].id);
  }
  if (gone.empty()) return;
  std::erase_if(state.ships, is_gone_ai);
  for (const std::uint64_t id : gone) forget_history(state, id, changes);
}

void age_wrecks(GameState& state, std::vector<TickEvent>& events) {
  const std::uint64_t cutoff =
      state.time_ms < kWreckLifetimeMs ? 0 : state.time_ms - kWreckLifetimeMs;
  const auto too_old = [cutoff](const Debris& wreck) { return wreck.created_ms < cutoff; };
  for (const Debris& wreck : state.debris) {
    if (too_old(wreck)) events.emplace_back(TickEvent::DebrisRemoved{wreck.id});
  }
  std::erase_if(state.debris, too_old);
  if (state.debris.size() > kMaxWrecks) {
    const auto excess = static_cast<std::ptrdiff_t>(state.debris.size() - kMaxWrecks);
    for (auto wreck = state.debris.begin(); wreck != state.debris.begin() + excess; ++wreck) {
      events.emplace_back(TickEvent::DebrisRemoved{wreck->id});
    }
    state.debris.erase(state.debris.begin(), state.debris.begin() + excess);
  }
}

}  // namespace

void DeathChanges::clear() {
  erased_buffers.clear();
  removed_ships.clear();
}

void resolve_deaths(GameState& state, const DefRegistry& registry, const SimConfig& config,
                    std::span<const std::uint32_t> missiles, std::vector<TickEvent>& events,
                    DeathChanges& changes) {
  changes.clear();
  const std::vector<Dying> dying = find_dying(state, registry);
  std::unordered_set<std::uint64_t> dying_ids;
  CombatIdSet victims;
  for (const Dying& one : dying) {
    kill_ship(state, one, config, events, changes);
    dying_ids.insert(state.ships[one.index].id);
    victims.insert(state.ships[one.index].combat_id());
  }
  if (!victims.empty()) clear_missile_targets(state, missiles, victims);
  if (!dying_ids.empty()) kill_drones_of(state, dying_ids, events, changes);
  clear_drone_flags(state);
  remove_dead_ai_ships(state, changes);
  age_wrecks(state, events);
  std::sort(changes.erased_buffers.begin(), changes.erased_buffers.end());
}

namespace {

// Index in the list as the death step found it of the ship now at `index`:
// the ships removed before it shifted it down. The ship that followed the
// j-th removed one is now at removed[j] - j, which grows with j.
std::size_t index_before(std::span<const std::size_t> removed, std::size_t index) {
  std::size_t low = 0;
  std::size_t high = removed.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (removed[middle] - middle <= index) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return index + low;
}

// The buffer the observation of the ship now at `index` found, unless the
// death step erased it since (drones launched in the tick come after the
// observed ships and have none).
PositionBuffer* found_buffer(std::span<const ShipObservation> observations,
                             const DeathChanges& changes, std::size_t index, const Ship& ship) {
  const std::size_t before = index_before(changes.removed_ships, index);
  if (before >= observations.size()) return nullptr;
  const ShipObservation& seen = observations[before];
  const auto& erased = changes.erased_buffers;
  if (!seen.live || seen.history == nullptr || seen.appearance.id != ship.id ||
      std::binary_search(erased.begin(), erased.end(), ship.id)) {
    return nullptr;
  }
  // The node of this id in the state's own map: a node stays where it is
  // until it is erased, and this one was not.
  return const_cast<PositionBuffer*>(seen.history);
}

// How far ahead of the current push the buffers are fetched: at twice this
// distance the buffer itself, whose length and head say which slot the push
// writes, at this distance that slot. The buffers lie anywhere in memory.
constexpr std::size_t kPushAhead = 4;

// The hints for the pushes after the one of the ship at `index`. The far
// buffer is the one the observation at that index found, the ship's own
// unless ships were removed before it: a hint at a wrong or erased buffer
// only costs the fetch. The near one is read, so it is taken through
// found_buffer, which leaves erased buffers out.
void prefetch_pushes_after(std::span<const ShipObservation> observations,
                           const DeathChanges& changes, std::span<const Ship> ships,
                           std::size_t index) {
  const std::size_t far = index + 2 * kPushAhead;
  if (far < observations.size()) __builtin_prefetch(observations[far].history);
  const std::size_t near = index + kPushAhead;
  if (near >= ships.size() || !ships[near].is_live()) return;
  if (const PositionBuffer* buffer = found_buffer(observations, changes, near, ships[near])) {
    if (const PoseSample* slot = buffer->next_slot()) __builtin_prefetch(slot, 1);
  }
}

PoseSample pose_of(const Ship& ship, std::uint64_t time_ms) {
  return PoseSample{ship.x, ship.y, ship.heading, ship.speed, time_ms};
}

}  // namespace

void record_poses(GameState& state, std::span<const ShipObservation> observations,
                  const DeathChanges& changes, bool ids_repeat, std::size_t workers) {
  const std::span<const Ship> ships = state.ships;
  const std::uint64_t now = state.time_ms;
  if (ids_repeat || workers == 1) {
    for (std::size_t i = 0; i < ships.size(); ++i) {
      prefetch_pushes_after(observations, changes, ships, i);
      const Ship& ship = ships[i];
      if (!ship.is_live()) continue;
      PositionBuffer* buffer = found_buffer(observations, changes, i, ship);
      (buffer != nullptr ? *buffer : state.position_buffers[ship.id]).push(pose_of(ship, now));
    }
    return;
  }
  // One flag per ship that found no buffer; each worker writes only its own
  // ships' flags.
  thread_local std::vector<std::uint8_t> without_buffer;
  without_buffer.assign(ships.size(), 0);
  std::uint8_t* const unfound = without_buffer.data();
  for_each_index(
      ships.size(),
      [&, unfound](std::size_t i) {
        const Ship& ship = ships[i];
        if (!ship.is_live()) return;
        PositionBuffer* buffer = found_buffer(observations, changes, i, ship);
        if (buffer == nullptr) {
          unfound[i] = 1;
        } else {
          buffer->push(pose_of(ship, now));
        }
      },
      workers);
  for (std::size_t i = 0; i < ships.size(); ++i) {
    if (unfound[i] != 0) state.position_buffers[ships[i].id].push(pose_of(ships[i], now));
  }
}

}  // namespace kest::core
