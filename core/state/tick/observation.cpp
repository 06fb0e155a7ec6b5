#include "core/state/tick/observation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/platform/parallel_map.h"
#include "core/state/tick/combat_rules.h"
#include "core/state/tick/prefetch.h"

namespace kest::core {
namespace {

// Extra reach around a ship's radius within which projectiles are gathered.
constexpr float kProjectileReach = 5.0f;

std::uint32_t ship_target_id(std::uint64_t ship_id) { return static_cast<std::uint32_t>(ship_id); }

std::uint32_t station_target_id(const Station& station) {
  return station.id.seq | kStationTargetBit;
}

bool is_standing(const Station& station) { return station.structure > 0.0f; }

// A gun or missile shot that is still in flight, hostile to `ship` and not
// its own.
bool may_hurt(const Projectile& projectile, const Ship& ship, const CombatId& self) {
  if (projectile.is_spent() || !projectile.kind.is_shot()) return false;
  return teams_hostile(projectile.team, ship.team) && !(projectile.owner == self);
}

// The shots that may hurt `ship` and reach it where its step tests them: the
// local player's own shots where the local player sees it, the others at
// its position after its motion (`moved_to`). No ship step moves a shot, so
// the ship step only has to pass over those an earlier ship used up.
void gather_hitting_projectiles(const ObservationContext& context, const Ship& ship,
                                const ShipDef& hull, WorldPoint moved_to,
                                ShipObservation& observation) {
  std::vector<std::uint32_t>& hitting = observation.hitting_projectiles;
  context.projectile_grid.query(ship.x, ship.y, hull.radius + kProjectileReach, hitting);
  // The candidates lie anywhere in the list: their misses overlap this way.
  // The test below reads the radius from a shot's first line, the rest from
  // its second.
  const auto& projectiles = context.state.projectiles;
  for (const std::uint32_t index : hitting) {
    __builtin_prefetch(&projectiles[index].radius);
    __builtin_prefetch(&projectiles[index].x);
  }
  const CombatId self = ship.combat_id();
  const auto& local = context.config.local_player_id;
  const std::optional<WorldPoint>& seen = observation.seen_pose;
  std::erase_if(hitting, [&](std::uint32_t index) {
    const Projectile& projectile = projectiles[index];
    if (!may_hurt(projectile, ship, self)) return true;
    const bool seen_by_shooter =
        local && seen && projectile.owner == CombatId{CombatId::Player{*local}};
    const WorldPoint at = seen_by_shooter ? *seen : moved_to;
    const float reach = hull.radius + projectile.radius;
    return !(distance_squared({projectile.x, projectile.y}, at) <= reach * reach);
  });
}

}  // namespace

void observe_ship(const ObservationContext& context, std::size_t index,
                  const PositionBuffer* history, ShipObservation& observation) {
  const Ship& ship = context.state.ships[index];
  observation.live = ship.is_live();
  observation.history = nullptr;
  if (!observation.live) return;
  const ShipDef& hull = context.registry.get_ship(ship.ship_def_id);
  observation.hull = &hull;
  observation.seen_pose.reset();

  PoseSample pose{ship.x, ship.y, ship.heading, ship.speed, context.state.time_ms};
  if (history != nullptr) {
    observation.history = history;
    if (const auto sampled =
            history->sample_delayed(context.state.time_ms, context.config.render_delay_ms)) {
      pose = *sampled;
      if (context.config.local_player_id) observation.seen_pose = WorldPoint{pose.x, pose.y};
    }
  }
  observation.appearance = ShipAppearance{ship.id,
                                          ship.combat_id(),
                                          ship.origin,
                                          ship.team,
                                          ship.cloak_active || ship.stealth_active,
                                          ship.detector_active,
                                          pose.x,
                                          pose.y,
                                          std::cos(pose.heading) * pose.speed,
                                          std::sin(pose.heading) * pose.speed};
  observation.start = prepare_step(context.registry, ship, hull, context.dt);
  if (observation.start) {
    const ShipMotion& moved = observation.start->motion;
    gather_hitting_projectiles(context, ship, hull, {moved.x, moved.y}, observation);
  } else {
    observation.hitting_projectiles.clear();
  }
}

const PositionBuffer* find_history(const ObservationContext& context, const Ship& ship) {
  const auto& buffers = context.state.position_buffers;
  const auto found = buffers.find(ship.id);
  return found == buffers.end() ? nullptr : &found->second;
}

namespace {

// Ships whose position buffers are looked up together before any of them is
// observed: the misses of the lookups (the map's nodes, then the samples)
// overlap instead of each waiting for the one before.
constexpr std::size_t kLookupBatch = 8;

// The first lines a sampling of `buffer` reads, from its oldest sample on.
constexpr std::size_t kSampleLinesAhead = 3;

void prefetch_samples(const PositionBuffer& buffer) {
  const PoseSample* oldest = buffer.oldest_sample();
  if (oldest == nullptr) return;
  const PoseSample* const stored_end = buffer.samples.data() + buffer.samples.size();
  const char* const reach = reinterpret_cast<const char*>(oldest) + kSampleLinesAhead * kCacheLine;
  prefetch_bytes(oldest, std::min(reach, reinterpret_cast<const char*>(stored_end)));
}

// Observes ships [begin, end) a batch at a time: each live ship's buffer
// found, its samples and the ship's leading lines fetched, then the batch
// observed.
void observe_range(const ObservationContext& context, std::span<ShipObservation> observations,
                   std::size_t begin, std::size_t end) {
  const std::span<const Ship> ships(context.state.ships);
  std::array<const PositionBuffer*, kLookupBatch> histories{};
  for (std::size_t batch = begin; batch < end; batch += kLookupBatch) {
    const std::size_t batch_end = std::min(end, batch + kLookupBatch);
    for (std::size_t i = batch; i < batch_end; ++i) {
      const Ship& ship = ships[i];
      const PositionBuffer*& history = histories[i - batch];
      history = ship.is_live() ? find_history(context, ship) : nullptr;
      if (history != nullptr) prefetch_samples(*history);
      prefetch_bytes(&ship, &ship.name);
    }
    for (std::size_t i = batch; i < batch_end; ++i) {
      observe_ship(context, i, histories[i - batch], observations[i]);
    }
  }
}

}  // namespace

void observe_ships(const ObservationContext& context, std::vector<ShipObservation>& observations,
                   std::size_t workers) {
  const std::size_t count = context.state.ships.size();
  observations.resize(count);
  for_each_range(
      count,
      [&](std::size_t begin, std::size_t end) { observe_range(context, observations, begin, end); },
      workers);
}

namespace {

std::vector<TargetKeyIndex::Entry> live_ship_keys(std::span<const ShipObservation> observations) {
  std::vector<TargetKeyIndex::Entry> keys;
  keys.reserve(observations.size());
  for (std::size_t i = 0; i < observations.size(); ++i) {
    if (observations[i].live) keys.emplace_back(ship_target_id(observations[i].appearance.id), i);
  }
  return keys;
}

std::vector<TargetKeyIndex::Entry> standing_station_keys(std::span<const Station> stations) {
  std::vector<TargetKeyIndex::Entry> keys;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (is_standing(stations[i])) keys.emplace_back(station_target_id(stations[i]), i);
  }
  return keys;
}

}  // namespace

TargetBoard::TargetBoard(std::span<const ShipObservation> observations,
                         std::span<const Station> stations)
    : observations_(observations), stations_(stations), ship_keys_(live_ship_keys(observations)),
      station_keys_(standing_station_keys(stations)) {}

bool TargetBoard::ship_qualifies(const ShipAppearance& observer, const ShipAppearance& ship) const {
  return ship.id != observer.id && teams_hostile(observer.team, ship.team) &&
         (!ship.hidden || observer.detector);
}

bool TargetBoard::station_qualifies(const ShipAppearance& observer, const Station& station) const {
  if (!is_standing(station)) return false;
  const auto& listed = station.kill_on_sight;
  return std::find(listed.begin(), listed.end(), observer.id) != listed.end() ||
         teams_hostile(station.team, observer.team) || observer.origin != ShipOrigin::Ai;
}

namespace {

TargetCandidate candidate_of(const ShipAppearance& ship) {
  return {ship_target_id(ship.id), ship.x, ship.y, ship.vx, ship.vy, ship.team};
}

TargetCandidate candidate_of(const Station& station) {
  return {station_target_id(station), station.x, station.y, 0.0f, 0.0f, station.team};
}

}  // namespace

std::optional<TargetCandidate> TargetBoard::find(const ShipAppearance& observer,
                                                 std::uint32_t target_id) const {
  std::optional<TargetCandidate> found;
  ship_keys_.visit(target_id, [&](std::size_t index) {
    const ShipAppearance& ship = observations_[index].appearance;
    if (ship_qualifies(observer, ship)) found = candidate_of(ship);
    return found.has_value();
  });
  if (found) return found;
  station_keys_.visit(target_id, [&](std::size_t index) {
    if (station_qualifies(observer, stations_[index])) found = candidate_of(stations_[index]);
    return found.has_value();
  });
  return found;
}

std::vector<TargetCandidate> TargetBoard::candidates(const ShipAppearance& observer) const {
  std::vector<TargetCandidate> listed;
  for (const auto& observation : observations_) {
    if (observation.live && ship_qualifies(observer, observation.appearance)) {
      listed.push_back(candidate_of(observation.appearance));
    }
  }
  for (const Station& station : stations_) {
    if (station_qualifies(observer, station)) listed.push_back(candidate_of(station));
  }
  return listed;
}

std::optional<CombatId> TargetBoard::resolve(const ShipAppearance& observer,
                                             std::uint32_t target_id) const {
  std::optional<CombatId> last;
  station_keys_.visit(target_id, [&](std::size_t index) {
    last = stations_[index].combat_id();
    return false;
  });
  if (last) return last;
  ship_keys_.visit(target_id, [&](std::size_t index) {
    const ShipAppearance& ship = observations_[index].appearance;
    if (ship.id != observer.id) last = ship.combat_id;
    return false;
  });
  return last;
}

}  // namespace kest::core
