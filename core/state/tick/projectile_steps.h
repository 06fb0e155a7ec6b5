#pragma once

// What projectiles do by themselves during a tick: move and age, home,
// arm, pulse, draw missiles off, expire, and the mine and pulsar strikes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "core/def/registry.h"
#include "core/spatial.h"
#include "core/state/game_state.h"
#include "core/state/tick/ship_map.h"
#include "core/state/tick/tick_event.h"

namespace kest::core {

// The projectiles of each kind that does more than fly, by index into the
// state's list in list order: the steps that concern one kind walk these
// rather than the whole list. Valid while the list keeps its order and
// length (the tick appends new projectiles only at its end).
struct ProjectileKinds {
  std::vector<std::uint32_t> missiles;
  std::vector<std::uint32_t> mines;
  std::vector<std::uint32_t> flares;
  std::vector<std::uint32_t> pulsars;

  // Refills the lists from `projectiles`, keeping their room.
  void take(std::span<const Projectile> projectiles);

  void clear();
  // Lists `projectile`, at index `at`, under its kind. Gun shots, the bulk
  // of the list, belong to none and are passed over here, without a call.
  void add(std::uint32_t at, const Projectile& projectile) {
    if (!std::holds_alternative<ProjectileKind::Gun>(projectile.kind)) add_listed(at, projectile);
  }

 private:
  void add_listed(std::uint32_t at, const Projectile& projectile);
};

// Sizes `grid` for the map and fills it over every projectile's (x, y), and
// refills `kinds`, in one pass over the list.
void index_projectiles(SpatialGrid& grid, ProjectileKinds& kinds,
                       std::span<const Projectile> projectiles, float map_size);

// The cosine and sine of one heading, with the heading's bits; by default
// those of heading +0, exactly 1 and 0.
struct HeadingTurn {
  std::uint32_t heading_bits = 0;
  float cos = 1.0f;
  float sin = 0.0f;

  static HeadingTurn of(float heading);
};

// Each projectile's heading turn, by index into the list, as its last motion
// worked it out, so that a shot flying straight calls the library once, not
// once per tick. Every entry holds the cosine and sine of its own heading
// and serves only a projectile whose heading has exactly its bits: an entry
// that lost its projectile (the list changed between ticks) costs only a
// fresh turn, and the motion is the same for any entries. Kept by the caller
// from one tick to the next, and thinned with the list by drop_gone_projectiles.
using HeadingTurns = std::vector<HeadingTurn>;

// Moves and ages every projectile that is not spent; missiles steer towards
// their target first (or lose it, see the guidance rules). `kinds` lists the
// state's projectiles as they stand. Each projectile moves by itself (the
// guidance reads the ships and stations only), so the list is shared out
// between `workers` workers (see for_each_range) with the same result.
// `turns` takes one entry per projectile.
void move_projectiles(GameState& state, const ProjectileKinds& kinds, float dt, std::size_t workers,
                      HeadingTurns& turns);
void move_projectiles(GameState& state, float dt);

// Takes the gone projectiles (spent, or at the end of their lifetime) out
// of the list, the others keeping their order, and their entries out of
// `turns` with them.
void drop_gone_projectiles(std::vector<Projectile>& projectiles, HeadingTurns& turns);

// Flares that are about to pulse draw missiles aimed at their owner off;
// flares at the end of their life report it.
void expire_projectiles(GameState& state, const ProjectileKinds& kinds,
                        std::vector<TickEvent>& events);
void expire_projectiles(GameState& state, std::vector<TickEvent>& events);

// Armed mines strike the first hostile ship in reach, else the first hostile
// station.
// `ships` indexes the state's ship list as it stands.
void hit_ships(GameState& state, const DefRegistry& registry, std::vector<TickEvent>& events,
               const ShipMap& ships, const ProjectileKinds& kinds);

// Pulsar rings disable every hostile ship they reach, once per ship; no
// damage and no event.
void hit_ships_second_pass(GameState& state, const DefRegistry& registry, const ShipMap& ships,
                           const ProjectileKinds& kinds);

}  // namespace kest::core
