// Mine and pulsar strikes on ships and stations.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/state/tick/combat_rules.h"
#include "core/state/tick/projectile_steps.h"

namespace kest::core {
namespace {

// Extra reach of the grid query around a mine's or pulsar ring's radius.
constexpr float kStrikeQueryReach = 30.0f;
// Seconds a pulsar ring disables the ships it reaches.
constexpr float kPulsarDisableTime = 3.0f;

bool strikable(const Ship& ship, std::uint8_t team) {
  return ship.is_live() && ship.team != kNoTeam && teams_hostile(team, ship.team);
}

// The first hostile live ship in reach takes the mine; a hard shield or
// spawn protection keeps its shield and structure, but the mine's owner is
// still recorded as its attacker.
bool strike_ship(GameState& state, const DefRegistry& registry, const ShipMap& ships,
                 Projectile& mine, const std::vector<std::uint32_t>& candidates,
                 std::vector<TickEvent>& events) {
  for (const std::uint32_t index : candidates) {
    Ship& ship = state.ships[index];
    if (!strikable(ship, mine.team)) continue;
    const float reach = mine.radius + registry.get_ship(ship.ship_def_id).radius;
    if (!(distance_squared({mine.x, mine.y}, {ship.x, ship.y}) <= reach * reach)) continue;
    if (!(ship.hardshield_timer > 0.0f || ship.invuln_timer > 0.0f)) {
      const HitOutcome outcome = apply_damage(ship.shield, ship.structure, mine);
      ship.shield = outcome.shield;
      ship.structure = outcome.structure;
    }
    ship.last_attacker = credited_attacker(state.ships, ships.ids, mine.owner);
    events.emplace_back(
        TickEvent::ProjectileHit{mine.fire_id, ship.combat_id(), ship.shield, ship.structure});
    mine.mark_spent();
    return true;
  }
  return false;
}

// Without a ship in reach the mine takes the first hostile standing station;
// it neither touches the station's aggro nor destroys it.
void strike_station(GameState& state, const DefRegistry& registry, Projectile& mine,
                    std::vector<TickEvent>& events) {
  for (Station& station : state.stations) {
    if (!(station.structure > 0.0f) || station.is_destroyed() ||
        !teams_hostile(mine.team, station.team)) {
      continue;
    }
    const float reach = mine.radius + registry.get_squad_base(station.squad_base_id).radius;
    if (!(distance_squared({mine.x, mine.y}, {station.x, station.y}) <= reach * reach)) continue;
    const HitOutcome outcome = apply_damage(station.shield, station.structure, mine);
    station.shield = outcome.shield;
    station.structure = outcome.structure;
    events.emplace_back(TickEvent::ProjectileHit{mine.fire_id, station.combat_id(), station.shield,
                                                 station.structure});
    mine.mark_spent();
    return;
  }
}

// Which ships a pulsar ring has struck already (their combat id is on its
// list), as one flag per ship, so that a ring that has struck hundreds of
// ships still tests each candidate in constant time.
class PulsarHitMarks {
 public:
  // No ship flagged, one flag per ship of `ships` (kept for later calls).
  void reset(const ShipMap& ships) {
    ships_ = &ships;
    flags_.assign(ships.ships.size(), false);
    marked_.clear();
  }

  // Flags every ship whose combat id is `id`.
  void mark(const CombatId& id) {
    std::optional<std::uint64_t> ship_id;
    if (const auto* player = std::get_if<CombatId::Player>(&id)) ship_id = player->id;
    if (const auto* ai = std::get_if<CombatId::Ai>(&id)) ship_id = ai->id;
    if (!ship_id) return;
    for (const auto& entry : ships_->ids.all(*ship_id)) {
      const std::size_t index = entry.second;
      if (flags_[index] || !(ships_->ships[index].combat_id() == id)) continue;
      flags_[index] = true;
      marked_.push_back(index);
    }
  }

  void mark_all(const std::vector<CombatId>& ids) {
    for (const CombatId& id : ids) mark(id);
  }

  bool is_marked(std::size_t index) const { return flags_[index]; }

  // Unflags every ship again.
  void clear() {
    for (const std::size_t index : marked_) flags_[index] = false;
    marked_.clear();
  }

 private:
  const ShipMap* ships_ = nullptr;
  std::vector<bool> flags_;
  std::vector<std::size_t> marked_;
};

}  // namespace

void hit_ships(GameState& state, const DefRegistry& registry, std::vector<TickEvent>& events,
               const ShipMap& ships, const ProjectileKinds& kinds) {
  std::vector<std::uint32_t> candidates;
  for (const std::uint32_t at : kinds.mines) {
    Projectile& projectile = state.projectiles[at];
    const auto* mine = std::get_if<ProjectileKind::Mine>(&projectile.kind);
    if (mine == nullptr || projectile.is_spent() || mine->arming) continue;
    ships.grid.query(projectile.x, projectile.y, projectile.radius + kStrikeQueryReach, candidates);
    if (projectile.team == kNoTeam) continue;
    if (!strike_ship(state, registry, ships, projectile, candidates, events)) {
      strike_station(state, registry, projectile, events);
    }
  }
}

void hit_ships_second_pass(GameState& state, const DefRegistry& registry, const ShipMap& ships,
                           const ProjectileKinds& kinds) {
  std::vector<std::uint32_t> candidates;
  thread_local PulsarHitMarks marks;
  marks.reset(ships);
  for (const std::uint32_t at : kinds.pulsars) {
    Projectile& projectile = state.projectiles[at];
    auto* pulsar = std::get_if<ProjectileKind::Pulsar>(&projectile.kind);
    if (pulsar == nullptr || projectile.is_spent()) continue;
    ships.grid.query(projectile.x, projectile.y, pulsar->ring_radius + kStrikeQueryReach,
                     candidates);
    if (projectile.team == kNoTeam) continue;
    marks.mark_all(pulsar->hit);
    for (const std::uint32_t index : candidates) {
      Ship& ship = state.ships[index];
      if (!strikable(ship, projectile.team)) continue;
      if (marks.is_marked(index)) continue;
      const float reach = pulsar->ring_radius + registry.get_ship(ship.ship_def_id).radius;
      if (!(std::sqrt(distance_squared({projectile.x, projectile.y}, {ship.x, ship.y})) <= reach))
        continue;
      ship.disabled_timer = kPulsarDisableTime;
      const CombatId struck = ship.combat_id();
      pulsar->hit.push_back(struck);
      marks.mark(struck);
    }
    marks.clear();
  }
}

}  // namespace kest::core
