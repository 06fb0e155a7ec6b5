// Projectile motion, homing, flare captures and flare expiry.

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "core/platform/parallel_map.h"
#include "core/platform/random.h"
#include "core/state/tick/combat_rules.h"
#include "core/state/tick/projectile_steps.h"

namespace kest::core {
namespace {

// What missile guidance needs to know about a shooter or target as the state
// stood before this step's motion.
struct GuidanceEntry {
  bool has_position = false;
  WorldPoint position;
  // Set for ships only: a station target has a position but counts as not visible, so a missile
  // keeps it only while its owner's detector runs.
  bool is_live_ship = false;
  bool hidden = false;    // cloak or stealth running
  bool detector = false;  // detector running
};

using GuidanceLookup = std::unordered_map<CombatId, GuidanceEntry, CombatIdHash>;

// Null for other kinds and for a missile without a target. The pointer reaches into the
// projectile, so it is good only until the target is reset.
const CombatId* missile_target(const Projectile& projectile) {
  const auto* missile = std::get_if<ProjectileKind::Missile>(&projectile.kind);
  if (missile == nullptr || !missile->target) return nullptr;
  return &*missile->target;
}

// Entries for exactly the targets and owners of homing missiles, filled from
// every live ship and every standing station; a later equal key replaces an
// earlier one.
GuidanceLookup guidance_lookup(const GameState& state, const ProjectileKinds& kinds) {
  GuidanceLookup lookup;
  for (const std::uint32_t at : kinds.missiles) {
    const Projectile& projectile = state.projectiles[at];
    if (projectile.is_spent()) continue;
    if (const CombatId* target = missile_target(projectile)) {
      // The keys go in first with empty entries, and the scans below fill only those. try_emplace
      // leaves an existing entry alone, so a ship that is both target and owner gets one entry.
      lookup.try_emplace(*target);
      lookup.try_emplace(projectile.owner);
    }
  }
  // With no homing missile in flight, the scans over ships and stations are skipped.
  if (lookup.empty()) return lookup;
  for (const Ship& ship : state.ships) {
    if (!ship.is_live()) continue;
    const auto found = lookup.find(ship.combat_id());
    if (found == lookup.end()) continue;
    found->second = GuidanceEntry{true,
                                  {ship.x, ship.y},
                                  true,
                                  ship.cloak_active || ship.stealth_active,
                                  ship.detector_active};
  }
  for (const Station& station : state.stations) {
    // Written as a negated comparison so that a structure that is not a number counts as fallen.
    if (!(station.structure > 0.0f)) continue;
    const auto found = lookup.find(station.combat_id());
    if (found == lookup.end()) continue;
    // Only the position is set here, so the flags of a live ship with an equal key stay as they
    // are.
    found->second.has_position = true;
    found->second.position = {station.x, station.y};
  }
  return lookup;
}

const GuidanceEntry* entry_of(const GuidanceLookup& lookup, const CombatId& id) {
  const auto found = lookup.find(id);
  return found == lookup.end() ? nullptr : &found->second;
}

// A missile keeps a hidden or vanished target only while its owner's
// detector runs; then it turns towards the target by at most dt * turn_rate.
void guide_missile(Projectile& projectile, ProjectileKind::Missile& missile,
                   const GuidanceLookup& lookup, float dt) {
  if (!missile.target) return;
  const GuidanceEntry* target = entry_of(lookup, *missile.target);
  const bool target_visible = target != nullptr && target->is_live_ship && !target->hidden;
  if (!target_visible) {
    const GuidanceEntry* owner = entry_of(lookup, projectile.owner);
    if (owner == nullptr || !owner->is_live_ship || !owner->detector) {
      // The loss outlasts the step: the missile flies on along its present heading, even if the
      // target shows itself again later.
      missile.target.reset();
      return;
    }
  }
  // The owner's detector can hold a target that has no position, such as a dead ship. The missile
  // then keeps both target and heading.
  if (target == nullptr || !target->has_position) return;
  const float desired =
      wrap_angle(std::atan2(target->position.y - projectile.y, target->position.x - projectile.x) -
                 projectile.heading);
  const float limit = dt * missile.turn_rate;
  // With dt 0.1 and turn_rate 2 the limit is 0.2: a desired turn of 0.5 becomes 0.2, one of -0.05
  // is made in full. The argument order matters too: a desired turn that is not a number comes out
  // as -limit, not as NaN.
  const float turn = std::max(-limit, std::min(desired, limit));
  projectile.heading = wrap_angle(projectile.heading + turn);
}

// move_projectiles tests only for spent, so a projectile past its lifetime flies on until
// drop_gone_projectiles takes it out.
bool is_gone(const Projectile& projectile) {
  return projectile.is_spent() || projectile.age >= projectile.lifetime;
}

void fly_straight(Projectile& projectile, HeadingTurn& turn, float dt) {
  // Bits are compared, not values: -0 and +0 are equal as floats though their sines differ in
  // sign, and a NaN heading would never equal itself.
  if (std::bit_cast<std::uint32_t>(projectile.heading) != turn.heading_bits) {
    turn = HeadingTurn::of(projectile.heading);
  }
  projectile.x += turn.cos * projectile.speed * dt;
  projectile.y += turn.sin * projectile.speed * dt;
}

void move_one(Projectile& projectile, const GuidanceLookup& lookup, HeadingTurn& turn, float dt) {
  std::visit(
      [&](auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, ProjectileKind::Gun>) {
          fly_straight(projectile, turn, dt);
        } else if constexpr (std::is_same_v<Kind, ProjectileKind::Missile>) {
          // Guidance comes first so that this step's flight already follows the new heading; the
          // changed bits make fly_straight work out a fresh turn.
          guide_missile(projectile, kind, lookup, dt);
          fly_straight(projectile, turn, dt);
        } else if constexpr (std::is_same_v<Kind, ProjectileKind::Mine>) {
          if (kind.arming) {
            kind.arm_timer -= dt;
            if (kind.arm_timer <= 0.0f) kind.arming = false;
          }
        } else if constexpr (std::is_same_v<Kind, ProjectileKind::Flare>) {
          kind.timer -= dt;
          // Adding the interval, rather than setting the timer to it, carries the overshoot into
          // the next round: 0.02 less a dt of 0.05 is -0.03, and an interval of 1.5 makes it 1.47.
          // One interval at most is added per step.
          if (kind.timer <= 0.0f) kind.timer += kind.interval;
        } else {
          const float grown = kind.ring_radius + dt * kind.growth;
          // The ring stops at max_radius: 90 grown by 0.5 * 50 gives 115, cut to 100 if that is
          // the maximum. NaN needs its own test because std::min would hand it back as its first
          // argument.
          kind.ring_radius = std::isnan(grown) ? kind.max_radius : std::min(grown, kind.max_radius);
          projectile.radius = kind.ring_radius;
        }
      },
      static_cast<ProjectileKind::variant&>(projectile.kind));
  projectile.age += dt;
}

// A flare about to pulse: it draws the missiles aimed at its owner.
struct FlareGroup {
  FireId flare_id;
  CombatId owner;
  float capture_chance = 0.0f;
};

std::vector<FlareGroup> pulsing_flares(const std::vector<Projectile>& projectiles,
                                       const ProjectileKinds& kinds) {
  std::vector<FlareGroup> groups;
  for (const std::uint32_t at : kinds.flares) {
    const Projectile& projectile = projectiles[at];
    const auto* flare = std::get_if<ProjectileKind::Flare>(&projectile.kind);
    // The window is open at both ends and can span several steps: with dt 0.25, timers of 0.75,
    // 0.5 and 0.25 each yield a group, so the same flare draws in three steps running.
    if (flare != nullptr && flare->timer > 0.0f && flare->timer < 1.0f) {
      groups.push_back({projectile.fire_id, projectile.owner, flare->capture_chance});
    }
  }
  return groups;
}

// Matches by fire id, not by index, so every missile carrying a captured id loses its target,
// whether or not its own draw succeeded.
void clear_targets_of(std::vector<Projectile>& projectiles, const ProjectileKinds& kinds,
                      const std::vector<FireId>& captured) {
  for (const std::uint32_t at : kinds.missiles) {
    Projectile& projectile = projectiles[at];
    auto* missile = std::get_if<ProjectileKind::Missile>(&projectile.kind);
    if (missile != nullptr &&
        std::find(captured.begin(), captured.end(), projectile.fire_id) != captured.end()) {
      missile->target.reset();
    }
  }
}

// Every group draws once for every missile (in list order) that is aimed at
// its owner when the group's turn comes, wherever the missile is.
void capture_missiles(GameState& state, const ProjectileKinds& kinds,
                      const std::vector<FlareGroup>& groups, std::vector<TickEvent>& events) {
  // Sorted by target once, before any capture, so each group finds its missiles without walking
  // the whole list. The lists are not updated as targets are cleared.
  std::unordered_map<CombatId, std::vector<std::size_t>, CombatIdHash> missiles_by_target;
  for (const std::size_t i : kinds.missiles) {
    if (const CombatId* target = missile_target(state.projectiles[i])) {
      missiles_by_target[*target].push_back(i);
    }
  }
  for (const FlareGroup& group : groups) {
    const auto aimed = missiles_by_target.find(group.owner);
    if (aimed == missiles_by_target.end()) continue;
    std::vector<FireId> captured;
    for (const std::size_t i : aimed->second) {
      const CombatId* target = missile_target(state.projectiles[i]);
      // An earlier group may have cleared this target since the lists were built. With two flares
      // of one owner, a missile the first one captured gets no draw from the second.
      if (target == nullptr || !(*target == group.owner)) continue;
      if (random_unit() < group.capture_chance) captured.push_back(state.projectiles[i].fire_id);
    }
    if (captured.empty()) continue;
    // Runs after the group's last draw, so captures do not affect draws within the same group, and
    // before the ids are moved into the event.
    clear_targets_of(state.projectiles, kinds, captured);
    events.emplace_back(TickEvent::FlareRetarget{group.flare_id, std::move(captured)});
  }
}

}  // namespace

void ProjectileKinds::clear() {
  missiles.clear();
  mines.clear();
  flares.clear();
  pulsars.clear();
}

void ProjectileKinds::add_listed(std::uint32_t at, const Projectile& projectile) {
  // Each position is the index of the variant's alternative, with null for gun shots. The
  // assertion below checks only the count, so reordering the alternatives means reordering this
  // array by hand.
  std::vector<std::uint32_t>* const lists[] = {nullptr, &missiles, &mines, &flares, &pulsars};
  static_assert(std::variant_size_v<ProjectileKind::variant> == std::size(lists));
  // A kind left without a value (a failed assignment) belongs to no list.
  const std::size_t kind = projectile.kind.index();
  if (kind < std::size(lists) && lists[kind] != nullptr) lists[kind]->push_back(at);
}

void ProjectileKinds::take(std::span<const Projectile> projectiles) {
  clear();
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    add(static_cast<std::uint32_t>(i), projectiles[i]);
  }
}

void index_projectiles(SpatialGrid& grid, ProjectileKinds& kinds,
                       std::span<const Projectile> projectiles, float map_size) {
  // Keeps its storage between calls, one buffer per thread, so a steady list needs no new
  // allocation.
  thread_local std::vector<GridPoint> positions;
  positions.clear();
  positions.reserve(projectiles.size());
  kinds.clear();
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    const Projectile& projectile = projectiles[i];
    positions.push_back({projectile.x, projectile.y});
    kinds.add(static_cast<std::uint32_t>(i), projectile);
  }
  grid.fit_map_size(map_size);
  grid.rebuild(positions);
}

HeadingTurn HeadingTurn::of(float heading) {
  return {std::bit_cast<std::uint32_t>(heading), std::cos(heading), std::sin(heading)};
}

void move_projectiles(GameState& state, const ProjectileKinds& kinds, float dt, std::size_t workers,
                      HeadingTurns& turns) {
  // Built before anything moves and only read afterwards, so the workers can share it without
  // locking.
  const GuidanceLookup lookup = guidance_lookup(state, kinds);
  // Projectiles added since the last call get the default entry, which is right for heading +0 and
  // replaced at first flight for others. The resize must come before data(), as it may move the
  // storage.
  turns.resize(state.projectiles.size());
  Projectile* const projectiles = state.projectiles.data();
  HeadingTurn* const turn_of = turns.data();
  for_each_range(
      state.projectiles.size(),
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i != end; ++i) {
          // A worker writes only to the projectile and the turn at its own indices, which keeps
          // the ranges independent.
          if (!projectiles[i].is_spent()) move_one(projectiles[i], lookup, turn_of[i], dt);
        }
      },
      workers);
}

void move_projectiles(GameState& state, float dt) {
  ProjectileKinds kinds;
  kinds.take(state.projectiles);
  HeadingTurns turns;
  move_projectiles(state, kinds, dt, 1, turns);
}

void drop_gone_projectiles(std::vector<Projectile>& projectiles, HeadingTurns& turns) {
  // The list may have grown since the last motion; this gives every projectile an entry, so
  // turns[i] below stays in range.
  turns.resize(projectiles.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < projectiles.size(); ++i) {
    if (is_gone(projectiles[i])) continue;
    // Survivors close up in order: of A, B, C, D with A and C gone, B moves to 0 and D to 1,
    // leaving kept at 2. The test avoids moving a projectile onto itself.
    if (kept != i) {
      projectiles[kept] = std::move(projectiles[i]);
      turns[kept] = turns[i];
    }
    ++kept;
  }
  // Indices shift here, so any ProjectileKinds taken earlier must be refilled before it is used
  // again.
  projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(kept), projectiles.end());
  turns.resize(kept);
}

void expire_projectiles(GameState& state, const ProjectileKinds& kinds,
                        std::vector<TickEvent>& events) {
  const std::vector<FlareGroup> groups = pulsing_flares(state.projectiles, kinds);
  if (!groups.empty()) capture_missiles(state, kinds, groups, events);
  for (const std::uint32_t at : kinds.flares) {
    const Projectile& projectile = state.projectiles[at];
    // The flare is only reported, not removed, so a second call before drop_gone_projectiles would
    // report it again.
    if (projectile.age >= projectile.lifetime) {
      events.emplace_back(TickEvent::FlareExpired{projectile.fire_id});
    }
  }
}

void expire_projectiles(GameState& state, std::vector<TickEvent>& events) {
  ProjectileKinds kinds;
  kinds.take(state.projectiles);
  expire_projectiles(state, kinds, events);
}

}  // namespace kest::core
