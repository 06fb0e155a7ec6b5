/*
 * Turns each listed drone's stored mode, its owner's position and the owner's locked target into
 * one frame of input. The drones are listed first, then steered one by one: a pure decision step
 * builds a command from the mode left by the previous frame, and a single writer stores it in the
 * ship. A mode change therefore picks its new branch only on the next frame. Disabled drones leave
 * this path early, and the orbit angle is kept on the ship between frames.
 */
#include "core/logic/ai/drone.h"

#include <algorithm>
#include <cmath>

#include "core/util/angle.h"

namespace kest::core {

namespace {

constexpr float kOrbitRate = 1.8F;     // rad/s
constexpr float kRingSpacing = 14.0F;  // between the owner's and the drone's radii
constexpr float kLeadSeconds = 0.05F;  // of the owner's motion
constexpr float kSteeringGain = 2.0F;
constexpr float kSteeringDeadZone = 0.02F;  // rad
constexpr float kEscortThrustDistance = 30.0F;
constexpr float kEscortAfterburnerRings = 1.5F;  // times the ring radius
constexpr float kDisabledLeashSquared = 1000.0F * 1000.0F;
constexpr float kAttackLeashSquared = 1200.0F * 1200.0F;  // owner to target
constexpr float kTrailDistance = 100.0F;                  // behind the target
constexpr float kTrailThrustDistance = 20.0F;
constexpr float kFireCone = 0.2F;  // rad
constexpr float kFireRangeSquared = 300.0F * 300.0F;
constexpr float kArrivalSquared = 50.0F * 50.0F;

// In [0, 2pi) for every finite angle.
float wrap_orbit(float angle) {
  const float wrapped = std::fmod(angle, kTwoPi);
  if (wrapped >= 0.0F) return wrapped;
  // A tiny negative remainder can round up to exactly kTwoPi when raised, which lies outside the
  // half-open range, hence the step back to 0.
  const float raised = wrapped + kTwoPi;
  return raised < kTwoPi ? raised : 0.0F;
}

struct Steering {
  float turn = 0.0F;
  float heading_error = 0.0F;
};

Steering steer_toward(const Ship& drone, WorldPoint goal) {
  // The raw difference can exceed half a turn: a bearing of 3.0 and a heading of -3.0 differ by
  // 6.0 rad, though the short way round is about 0.28 the other way.
  const float error = wrap_angle(std::atan2(goal.y - drone.y, goal.x - drone.x) - drone.heading);
  const float turn =
      std::fabs(error) < kSteeringDeadZone ? 0.0F : std::clamp(kSteeringGain * error, -1.0F, 1.0F);
  return {turn, error};
}

// What the drone does this frame; everything else of its input is cleared.
struct DroneCommand {
  DroneMode mode = DroneMode::Escort;
  float turn = 0.0F;
  float thrust = 0.0F;
  bool fire_gun = false;
  bool afterburner = false;
};

struct Target {
  WorldPoint position;
  float heading = 0.0F;
};

// The first live ship whose id, cut to 32 bits, is the owner's locked target.
std::optional<Target> owner_target(std::span<const Ship> ships, const Ship& owner) {
  if (!owner.target_id) return std::nullopt;
  for (const Ship& ship : ships) {
    // A dead ship with a matching id does not end the search; a later live one can still match.
    if (static_cast<std::uint32_t>(ship.id) == *owner.target_id && ship.is_live()) {
      return Target{{ship.x, ship.y}, ship.heading};
    }
  }
  return std::nullopt;
}

WorldPoint slot_point(const Ship& drone, const Ship& owner, float ring_radius, float orbit) {
  const WorldPoint lead{owner.x + std::cos(owner.heading) * owner.speed * kLeadSeconds,
                        owner.y + std::sin(owner.heading) * owner.speed * kLeadSeconds};
  // Slots share the circle evenly: slot 1 of 3 sits a third of a turn, about 2.09 rad, ahead of
  // slot 0. Raising a count of 0 to 1 avoids a division by zero.
  const float offset = static_cast<float>(drone.drone_slot) /
                       static_cast<float>(std::max<std::uint8_t>(drone.drone_count, 1)) * kTwoPi;
  return {lead.x + ring_radius * std::cos(orbit + offset),
          lead.y + ring_radius * std::sin(orbit + offset)};
}

DroneCommand attack(const Ship& drone, const Ship& owner, const Target& target) {
  // The leash runs from owner to target, not to the drone. Breaking off flies straight on for this
  // frame; steering to the slot starts with the next one.
  if (distance_squared({owner.x, owner.y}, target.position) > kAttackLeashSquared) {
    return {DroneMode::Return, 0.0F, 1.0F, false, true};
  }
  const WorldPoint self{drone.x, drone.y};
  // The nose follows the target itself, so the gun can bear, while the trail point behind the
  // target decides only the thrust.
  const Steering steering = steer_toward(drone, target.position);
  const WorldPoint trail{target.position.x - kTrailDistance * std::cos(target.heading),
                         target.position.y - kTrailDistance * std::sin(target.heading)};
  // With the target at (500, 0) and heading 0 the trail point is (400, 0); a drone at (385, 0) is
  // 15 away and stops thrusting.
  const float thrust =
      distance_squared(self, trail) > kTrailThrustDistance * kTrailThrustDistance ? 1.0F : 0.0F;
  const bool fire = std::fabs(steering.heading_error) < kFireCone &&
                    distance_squared(self, target.position) < kFireRangeSquared;
  return {DroneMode::Attack, steering.turn, thrust, fire, true};
}

DroneCommand command_for(const Ship& drone, const Ship& owner, const std::optional<Target>& target,
                         WorldPoint slot, float ring_radius) {
  const WorldPoint self{drone.x, drone.y};
  switch (drone.drone_mode) {
    case DroneMode::Escort: {
      if (target) return {DroneMode::Attack, 0.0F, 1.0F, false, false};
      const float distance = std::sqrt(distance_squared(self, slot));
      return {DroneMode::Escort, steer_toward(drone, slot).turn,
              distance > kEscortThrustDistance ? 1.0F : 0.0F, false,
              distance > kEscortAfterburnerRings * ring_radius};
    }
    case DroneMode::Attack:
      if (!target) return {DroneMode::Return, 0.0F, 1.0F, false, true};
      return attack(drone, owner, *target);
    // Covers Return. A target is ignored until the drone is back in Escort, which happens within
    // 50 units of the slot; as that is more than the 30 at which escort thrust stops, it keeps
    // closing in.
    default: {
      const DroneMode mode =
          distance_squared(self, slot) < kArrivalSquared ? DroneMode::Escort : DroneMode::Return;
      return {mode, steer_toward(drone, slot).turn, 1.0F, false, true};
    }
  }
}

void write_command(Ship& drone, const DroneCommand& command) {
  drone.drone_mode = command.mode;
  // Starting from an empty input keeps a trigger or afterburner set last frame from carrying over.
  drone.input = ShipInput{};
  drone.input.turn = command.turn;
  drone.input.thrust = command.thrust;
  drone.input.fire_gun = command.fire_gun;
  drone.input.afterburner = command.afterburner;
}

// A disabled drone drifts with its input cleared; too far from its owner it
// is lost, otherwise it keeps orbiting and returns once the timer runs out.
void disabled_frame(Ship& drone, const Ship& owner, float orbit, float dt) {
  if (distance_squared({drone.x, drone.y}, {owner.x, owner.y}) > kDisabledLeashSquared) {
    drone.ai.state = ShipState::Dead;
  } else {
    drone.drone_orbit = orbit;
    // The timer is only read here: with 0.01 left and a dt of 0.016 it runs out this frame, so the
    // mode is set ready for the next.
    if (drone.disabled_timer - dt <= 0.0F) drone.drone_mode = DroneMode::Return;
  }
  drone.input = ShipInput{};
}

void steer_drone(std::span<Ship> ships, const DefRegistry& registry, const ListedDrone& listed,
                 float dt) {
  Ship& drone = ships[listed.ship_index];
  const Ship* owner_ship = first_ship_with_id(ships, listed.owner_id);
  if (owner_ship == nullptr) return;
  const Ship& owner = *owner_ship;
  const std::optional<Target> target = owner_target(ships, owner);
  const float orbit = wrap_orbit(drone.drone_orbit + kOrbitRate * dt);

  // Checked before the definition lookups because drifting needs no ring radius, so an unknown
  // definition does not hold this up.
  if (drone.disabled_timer > 0.0F) {
    disabled_frame(drone, owner, orbit, dt);
    return;
  }

  // Definition ids may come from the server; an unknown one leaves the drone
  // as it is rather than stopping the frame.
  const ShipDef* owner_def = registry.find_ship(owner.ship_def_id);
  const ShipDef* drone_def = registry.find_ship(drone.ship_def_id);
  if (owner_def == nullptr || drone_def == nullptr) return;
  const float ring_radius = owner_def->radius + kRingSpacing + drone_def->radius;

  const WorldPoint slot = slot_point(drone, owner, ring_radius, orbit);
  write_command(drone, command_for(drone, owner, target, slot, ring_radius));
  drone.drone_orbit = orbit;
}

}  // namespace

std::vector<ListedDrone> list_drones(std::span<const Ship> ships, std::size_t first,
                                     std::size_t last, std::optional<std::uint64_t> owner_filter) {
  std::vector<ListedDrone> drones;
  last = std::min(last, ships.size());
  for (std::size_t i = first; i < last; ++i) {
    const Ship& ship = ships[i];
    const std::optional<std::uint64_t> owner = ship.controller.drone_owner_id();
    if (!owner || !ship.is_live()) continue;
    if (owner_filter && *owner != *owner_filter) continue;
    drones.push_back({i, *owner});
  }
  return drones;
}

void drone_behaviour(std::span<Ship> ships, const DefRegistry& registry,
                     std::optional<std::uint64_t> owner_filter, float dt) {
  // The list is complete before any drone is steered, and its indices hold because steering
  // changes ships in place without moving them.
  for (const ListedDrone& listed : list_drones(ships, 0, ships.size(), owner_filter)) {
    steer_drone(ships, registry, listed, dt);
  }
}

void update_drones(std::span<Ship> ships, const DefRegistry& registry,
                   std::optional<std::uint64_t> local_player_id, float dt) {
  // Passing an empty id on would mean no filter at all, and every player's drones would be steered
  // here.
  if (!local_player_id) return;
  drone_behaviour(ships, registry, local_player_id, dt);
}

}  // namespace kest::core
