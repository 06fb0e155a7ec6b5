#pragma once

// The read-only look every ship takes at the state before any ship moves:
// the projectiles that may hit it, how it appears to the others, and where
// the local player sees it; beside it, the first part of the ship's step,
// which depends on the ship alone. The targets a ship may lock or shoot at are the
// same for every observer up to a few filters, so they are gathered once per
// tick into a shared board instead of once per ship.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/def/registry.h"
#include "core/spatial.h"
#include "core/state/game_state.h"
#include "core/state/sim_config.h"
#include "core/state/tick/step_start.h"
#include "core/state/tick/target_key_index.h"

namespace kest::core {

// Bit that marks a station's target id (its seq with this bit set).
inline constexpr std::uint32_t kStationTargetBit = 0x80000000u;

// How a live ship looked to the others at the start of the tick.
struct ShipAppearance {
  std::uint64_t id = 0;
  CombatId combat_id;
  ShipOrigin origin = ShipOrigin::Local;
  std::uint8_t team = 0;
  bool hidden = false;    // cloak or stealth running
  bool detector = false;  // detector running
  // Pose as others see it: the position buffer sampled with the render delay
  // when it yields a pose, else the ship's own values.
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
};

struct ShipObservation {
  // False for a dead ship or one without structure: it is not stepped, and
  // the other fields are stale.
  bool live = false;
  // The ship's hull definition, looked up once for the whole tick.
  const ShipDef* hull = nullptr;
  // Indices into the projectile list as it stood at the start of the tick,
  // in grid order: gun and missile shots that could hurt this ship and
  // reach it where its step tests them (see take_hits). Empty without
  // `start`: that step stops before its hits.
  std::vector<std::uint32_t> hitting_projectiles;
  // Where the local player sees this ship; only with a local player set.
  std::optional<WorldPoint> seen_pose;
  // The ship's position buffer in the state, when it had one; found once so
  // that the pose record at the end of the tick need not look it up again.
  const PositionBuffer* history = nullptr;
  ShipAppearance appearance;
  // The first part of the ship's step, worked out from the ship as it stood;
  // absent when the registry does not know one of the ids it needs.
  std::optional<StepStart> start;
};

struct TargetCandidate {
  std::uint32_t id = 0;  // target id
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  std::uint8_t team = 0;

  bool operator==(const TargetCandidate&) const = default;
};

struct ObservationContext {
  const GameState& state;
  const DefRegistry& registry;
  const SimConfig& config;
  const SpatialGrid& projectile_grid;
  float dt = 0.0f;  // of the tick, for the first part of the ship steps
};

// The ship's position buffer in the state; none when it has none.
const PositionBuffer* find_history(const ObservationContext& context, const Ship& ship);

// Overwrites `into` with the observation of ship `index`, reusing its
// storage, and with the first part of its step; `history` is what
// find_history gives for the ship (looked up ahead, so that the lookups of
// several ships overlap).
void observe_ship(const ObservationContext& context, std::size_t index,
                  const PositionBuffer* history, ShipObservation& into);

// Every ship's observation into `observations` (resized to the ship count,
// entry i for ship i), on `workers` workers (1: the calling thread; see
// for_each_index). Kept from one tick to the next, the list allocates only
// when the zone grows.
void observe_ships(const ObservationContext& context, std::vector<ShipObservation>& observations,
                   std::size_t workers);

// The targets of every observer: live ships as they appeared at the start of
// the tick and standing stations, each listed for an observer when it
// qualifies (ships: another id, hostile, and not hidden unless the observer's
// detector runs; stations: standing, and listing the observer, hostile to it
// or watched by a ship that is not AI-driven).
class TargetBoard {
 public:
  // Both lists must outlive the board and keep their contents while it is
  // used.
  TargetBoard(std::span<const ShipObservation> observations, std::span<const Station> stations);

  // The observer's first candidate with this target id: ships in list order
  // before stations.
  std::optional<TargetCandidate> find(const ShipAppearance& observer,
                                      std::uint32_t target_id) const;

  // All the observer's candidates: ships in list order, then stations.
  std::vector<TargetCandidate> candidates(const ShipAppearance& observer) const;

  // The combat id this target id names for the observer: the last standing
  // station with it, else the last other live ship with it (no team or
  // cloak test).
  std::optional<CombatId> resolve(const ShipAppearance& observer, std::uint32_t target_id) const;

 private:
  bool ship_qualifies(const ShipAppearance& observer, const ShipAppearance& ship) const;
  bool station_qualifies(const ShipAppearance& observer, const Station& station) const;

  std::span<const ShipObservation> observations_;
  std::span<const Station> stations_;
  TargetKeyIndex ship_keys_;     // live ships
  TargetKeyIndex station_keys_;  // standing stations
};

}  // namespace kest::core
