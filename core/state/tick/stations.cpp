// The station step: regeneration, hits, destruction, kill-on-sight upkeep and
// the station's turrets and missile banks.

#include <algorithm>
#include <cmath>

#include "core/state/tick/combat_rules.h"
#include "core/state/tick/station_step.h"
#include "core/state/tick/station_targets.h"
#include "core/util/exact_math.h"

namespace kest::core {
namespace {

// Extra reach around the station's radius within which shots are gathered.
constexpr float kProjectileReach = 5.0f;
// A hit streak older than this starts over.
constexpr float kStreakSeconds = 5.0f;
// Hits within one streak that put the attacker on the kill-on-sight list.
constexpr std::uint32_t kHitsForKillOnSight = 3;
// A listed ship farther than 800 units (or gone, or dead) is dropped.
constexpr float kKillOnSightReachSquared = 640000.0f;
// Seconds between two launches of one station.
constexpr float kMissileInterval = 0.5f;

// Filled by position in step_stations, so the order of the fields must match the initializer
// there.
struct StationStep {
  GameState& state;
  const DefRegistry& registry;
  TickOutput& output;
  const SpatialGrid& projectile_grid;
  const ShipMap& ships;
  float dt = 0.0f;
};

FireId station_fire_id(Station& station) {
  return FireId{BaseOwner::Zone{0}, take_wrapping(station.shot_counter)};
}

// A regeneration of 10 with factor 1.5 adds 1.5 shield in a step of 0.1 seconds. The result is cut
// at the cap, but a shield already above the cap is left as it is, not lowered.
void regenerate(Station& station, const SquadBaseDef& base, const ShieldDef& shield, float dt) {
  const float rate = shield.regen_per_second * base.shield_regen_factor;
  if (!(rate > 0.0f)) return;
  const float cap = shield.capacity * base.shield_capacity_factor;
  if (station.shield < cap) station.shield = std::min(station.shield + dt * rate, cap);
}

bool listed(const Station& station, std::uint64_t ship_id) {
  const auto& list = station.kill_on_sight;
  return std::find(list.begin(), list.end(), ship_id) != list.end();
}

// Three hits by one attacker within 5 seconds of the first of them put the
// attacker on the kill-on-sight list.
void note_attacker(Station& station, std::uint64_t attacker) {
  // The first hit creates the entry with a count of 1 and is done. For a known attacker
  // try_emplace changes nothing and returns the existing streak.
  const auto [entry, inserted] = station.aggro.try_emplace(attacker, AggroEntry{1, station.clock});
  if (inserted) return;
  AggroEntry& streak = entry->second;
  // Age is measured from the first hit of the streak, not the last. Hits at 0, 2 and 4 seconds
  // list the attacker; with hits at 0, 3 and 6 the last one finds the streak 6 seconds old and
  // starts again at 1.
  if (station.clock - streak.streak_start > kStreakSeconds) {
    streak = AggroEntry{1, station.clock};
    return;
  }
  streak.hits = saturating_add<std::uint32_t>(streak.hits, 1);
  // The count keeps growing after the third hit, so the list is searched first to keep each id in
  // it once.
  if (streak.hits >= kHitsForKillOnSight && !listed(station, attacker)) {
    station.kill_on_sight.push_back(attacker);
  }
}

std::optional<std::uint64_t> ship_attacker_id(const CombatId& owner) {
  if (const auto* player = std::get_if<CombatId::Player>(&owner)) return player->id;
  if (const auto* ai = std::get_if<CombatId::Ai>(&owner)) return ai->id;
  return std::nullopt;
}

// What the hits of one step did to the station.
struct HitsTaken {
  bool by_ship = false;
  // The hit that left the station without structure.
  const Projectile* fatal = nullptr;
};

HitsTaken take_hits(StationStep& step, Station& station, const SquadBaseDef& base) {
  HitsTaken taken;
  thread_local std::vector<std::uint32_t> in_cells;
  // The query only gathers candidates; the exact test follows in the loop. For a base of radius 50
  // it asks for 55, while a shot of radius 3 has to come within 53 to hit.
  step.projectile_grid.query(station.x, station.y, base.radius + kProjectileReach, in_cells);
  const CombatId self = station.combat_id();
  for (const std::uint32_t index : in_cells) {
    Projectile& projectile = step.state.projectiles[index];
    // A shot that hit an earlier station of this step is already marked spent, so it can't strike
    // twice.
    if (projectile.is_spent()) continue;
    if (!projectile.kind.is_shot()) continue;
    if (projectile.owner == self || !teams_hostile(projectile.team, station.team)) continue;
    const float reach = base.radius + projectile.radius;
    const WorldPoint at{projectile.x, projectile.y};
    if (!(distance_squared(at, {station.x, station.y}) <= reach * reach)) continue;

    // Read before the damage is applied: a hit that takes the shield from 10 to 0 still counts as
    // a shield hit, which the value afterwards would no longer show.
    const float shield_before = station.shield;
    const HitOutcome outcome = apply_damage(station.shield, station.structure, projectile);
    station.shield = outcome.shield;
    station.structure = outcome.structure;
    if (const auto attacker = ship_attacker_id(projectile.owner)) {
      note_attacker(station, *attacker);
      taken.by_ship = true;
    }
    projectile.mark_spent();
    report_hit(step.output.events, projectile, self, station.shield, station.structure,
               shield_before > 0.0f);
    // Stops at the fatal hit, so the remaining shots are not spent on a station without structure.
    // The pointer stays valid through the step because new shots go to the output list, not into
    // state.projectiles.
    if (station.structure <= 0.0f) {
      taken.fatal = &projectile;
      break;
    }
  }
  return taken;
}

void destroy(StationStep& step, Station& station, const Projectile& fatal) {
  const CombatId killer = credited_attacker(step.ships.ships, step.ships.ids, fatal.owner);
  const SquadBaseDef& base = step.registry.get_squad_base(station.squad_base_id);
  // Saved before the team is overwritten, as the event reports the team the station had.
  const std::uint8_t old_team = station.team;
  station.team = kNoTeam;
  station.shield = 0.0f;
  station.structure = 0.0f;
  station.kill_on_sight.clear();
  station.aggro.clear();
  step.output.events.emplace_back(
      TickEvent::StationDestroyed{station.id, killer, station.squad_base_id, station.x, station.y,
                                  base.destroy_value, fatal.team, old_team});
}

// One id may map to several entries of the ship list; a single live one within reach is enough to
// keep the id listed.
bool watched_nearby(const ShipMap& ships, const Station& station, std::uint64_t ship_id) {
  for (const auto& [id, index] : ships.ids.all(ship_id)) {
    const Ship& ship = ships.ships[index];
    if (ship.is_live() &&
        distance_squared({ship.x, ship.y}, {station.x, station.y}) <= kKillOnSightReachSquared) {
      return true;
    }
  }
  return false;
}

// Drops listed ships that are gone, dead or out of reach, with their
// streaks; reports the list when it changed or a ship hit the station.
void prune_kill_on_sight(StationStep& step, Station& station, bool hit_by_ship) {
  // Ids are collected first because erasing from the list while looping over it would invalidate
  // the loop.
  std::vector<std::uint64_t> dropped;
  for (const std::uint64_t id : station.kill_on_sight) {
    if (!watched_nearby(step.ships, station, id)) dropped.push_back(id);
  }
  for (const std::uint64_t id : dropped) {
    std::erase(station.kill_on_sight, id);
    // Without its streak, a dropped ship that comes back needs three new hits to be listed again.
    station.aggro.erase(id);
  }
  if (!dropped.empty() || hit_by_ship) {
    step.output.events.emplace_back(TickEvent::StationAggro{station.id, station.kill_on_sight});
  }
}

bool reloading(const GunSlot& slot) { return slot.timer < slot.reload && slot.reload > 0.0f; }

void fire_turrets(StationStep& step, Station& station, StationTargets& targets) {
  for (GunSlot& turret : station.turrets) {
    // A reloading turret only advances its timer and can't fire in the same step. With reload 1
    // and steps of 0.25 seconds, it fires again in the fifth step after a shot.
    if (reloading(turret)) {
      turret.timer += step.dt;
      continue;
    }
    const GunDef& gun = step.registry.get_gun(turret.def_id);
    // The range is how far the shot flies in its lifetime: speed 300 for 2 seconds reaches 600.
    // Without a target the turret's timer stays put, so it remains ready.
    const auto target = targets.nearest_within(gun.speed * gun.lifetime);
    if (!target) continue;
    const float angle = lead_angle({station.x, station.y}, {target->x, target->y}, target->vx,
                                   target->vy, gun.speed);
    turret.timer = 0.0f;
    turret.reload = gun.reload;
    const WorldPoint at{station.x + turret.mount_x, station.y + turret.mount_y};
    fire_gun_shot(
        step.output, gun,
        Launch{station_fire_id(station), station.combat_id(), station.team, at, angle, gun.speed},
        true);
  }
}

bool bank_ready(const Station& station, const MissileBank& bank) {
  const bool reloaded = bank.timer >= bank.reload || bank.reload <= 0.0f;
  return reloaded && (station.unlimited_ammo || bank.ammo != 0);
}

// At most one launch per step, at the nearest target within the range of
// the first bank's missile, from the first ready bank.
void launch_missile(StationStep& step, Station& station, StationTargets& targets) {
  // This timer counts down, unlike those of the banks. After a launch sets it to 0.5, steps of
  // 0.25 seconds allow the next launch in the second step, if a bank is ready.
  station.missile_timer = std::max(station.missile_timer - step.dt, 0.0f);
  if (station.missile_timer > 0.0f || station.missile_banks.empty()) return;
  const MissileDef& first = step.registry.get_missile(station.missile_banks.front().def_id);
  const auto target = targets.nearest_within(first.speed * first.lifetime);
  if (!target) return;
  const auto bank =
      std::find_if(station.missile_banks.begin(), station.missile_banks.end(),
                   [&station](const MissileBank& b) { return bank_ready(station, b); });
  if (bank == station.missile_banks.end()) return;

  const MissileDef& missile = step.registry.get_missile(bank->def_id);
  // bank_ready has made sure that the ammo is not 0 here, so the subtraction can't go below zero.
  if (!station.unlimited_ammo) bank->ammo -= 1;
  bank->timer = 0.0f;
  bank->reload = missile.reload;
  station.missile_timer = kMissileInterval;
  const float angle = std::atan2(target->y - station.y, target->x - station.x);
  std::optional<CombatId> homing_target;
  if (missile.homing == 1) homing_target = target->combat_id;
  fire_missile_shot(step.output, missile,
                    Launch{station_fire_id(station),
                           station.combat_id(),
                           station.team,
                           {station.x, station.y},
                           angle,
                           missile.speed},
                    std::move(homing_target));
}

void step_station(StationStep& step, Station& station) {
  if (station.is_destroyed()) return;
  const SquadBaseDef& base = step.registry.get_squad_base(station.squad_base_id);
  const ShieldDef& shield = step.registry.get_shield(station.shield_id);
  regenerate(station, base, shield, step.dt);
  station.clock += step.dt;

  const HitsTaken hits = take_hits(step, station, base);
  // Destruction comes before pruning, so the list is already empty then, and a station shot down
  // by a ship reports an empty kill-on-sight list.
  if (hits.fatal != nullptr) destroy(step, station, *hits.fatal);
  prune_kill_on_sight(step, station, hits.by_ship);
  if (station.structure <= 0.0f) return;

  // Built after pruning, so dropped ships no longer count as listed. It remembers what it has
  // searched, so turrets and missiles share one instance, which must not outlive this step.
  StationTargets targets(step.ships, station);
  fire_turrets(step, station, targets);
  launch_missile(step, station, targets);
  // Runs after the launch, so a bank that has just fired already gains this step's time: with
  // reload 2 and steps of 0.5 seconds, it is ready again in the fourth step after.
  for (MissileBank& bank : station.missile_banks) {
    if (bank.timer < bank.reload && bank.reload > 0.0f) bank.timer += step.dt;
  }
}

}  // namespace

void step_stations(GameState& state, const DefRegistry& registry, TickOutput& output,
                   const SpatialGrid& projectile_grid, const ShipMap& ships, float dt) {
  StationStep step{state, registry, output, projectile_grid, ships, dt};
  for (Station& station : state.stations) step_station(step, station);
}

}  // namespace kest::core
