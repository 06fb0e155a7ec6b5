/*
 * Works out one ship's motion, timers, shield and energy for a step without writing to the ship.
 * prepare_step and start_step look up the modules and running devices, then both hand over to
 * started, which copies the ship's values into a ShipMotion and changes only that copy. They
 * differ in how an unknown id ends: an empty result or the registry's error. The ship itself
 * changes only when take_motion writes the copy back.
 */
#include "core/state/tick/step_start.h"

#include <cmath>

#include "core/util/angle.h"

namespace kest::core {
namespace {

void count_down_timers(ShipMotion& motion, float dt) {
  motion.disabled_timer = count_down(motion.disabled_timer, dt);
  motion.weapons_disabled_timer = count_down(motion.weapons_disabled_timer, dt);
  motion.invuln_timer = count_down(motion.invuln_timer, dt);
  motion.attacker_timer = count_down(motion.attacker_timer, dt);
}

void drift(ShipMotion& motion, float dt) {
  motion.x += std::cos(motion.heading) * motion.speed * dt;
  motion.y += std::sin(motion.heading) * motion.speed * dt;
}

// Turning loses up to turn_loss of the rate at full speed; thrust
// accelerates (twice with the afterburner) or brakes; there is no drag.
void steer(ShipMotion& motion, const ShipInput& input, const ShipDef& hull, float dt) {
  // A hull with max_speed 0 gets ratio 0 instead of a division by zero. At speed 50 of 100 with
  // turn_loss 0.4, the ship turns at 1 - 0.5 * 0.4 = 80% of its rate.
  const float ratio = hull.max_speed > 0.0f ? motion.speed / hull.max_speed : 0.0f;
  motion.heading += input.turn * hull.turn_rate * (1.0f - ratio * hull.turn_loss) * dt;
  motion.heading = wrap_angle(motion.heading);

  float speed = motion.speed;
  if (input.thrust > 0.0f) {
    speed += (input.afterburner ? 2.0f : 1.0f) * hull.acceleration * dt;
  } else if (input.thrust < 0.0f) {
    speed -= hull.acceleration * dt;
  }
  // Without the afterburner, speed is cut to max_speed at once. With it, reaching max_speed jumps
  // straight to afterburner_speed: at 95 of 100, acceleration 50 and dt 0.1, thrust gives 95 + 10
  // = 105, which becomes afterburner_speed.
  if (!input.afterburner) {
    speed = std::min(speed, hull.max_speed);
  } else if (!(speed < hull.max_speed)) {
    speed = hull.afterburner_speed;
  }
  motion.speed = std::max(speed, 0.0f);
  // Runs last so that the ship moves along its new heading at its new speed.
  drift(motion, dt);
}

// The generator fills the capacitor; the shield regenerates at an energy
// cost, or costs upkeep while full.
void recharge(ShipMotion& motion, const StepStart& start, float dt) {
  motion.energy =
      std::min(motion.energy + start.generator->energy_per_second * dt, start.capacitor->capacity);
  const ShieldDef& shield = *start.shield;
  if (motion.shield < shield.capacity) {
    const float regen_cost = shield.regen_cost_per_second * dt;
    // Regeneration is all or nothing: at a cost of 20 per second and dt 0.1 it needs 2 energy, and
    // with 1.5 the shield stays as it is and nothing is paid.
    if (motion.energy >= regen_cost) {
      motion.shield = std::min(motion.shield + shield.regen_per_second * dt, shield.capacity);
      motion.energy -= regen_cost;
    }
  } else if (motion.shield >= shield.capacity) {
    motion.energy = std::max(motion.energy - shield.upkeep_per_second * dt, 0.0f);
  }
}

// The devices that drain energy while they run: the stealth or cloak whose
// id the ship holds, and the detector and rapid missile when they run from a
// slot of the list.
struct RunningDevices {
  const SpecialDef* cloak = nullptr;
  const SpecialDef* detector = nullptr;
  const SpecialDef* rapid_missile = nullptr;
};

// Each running device's definition through `lookup`; false when it knows one
// of them not.
template <class Lookup>
bool find_running_devices(const Ship& ship, Lookup lookup, RunningDevices& devices) {
  const auto running = [&](bool active, const SpecialSlot* slot, const SpecialDef*& def) {
    // A device that is off or has no slot counts as success and leaves its definition null, which
    // the drain and reload sums skip.
    if (!active || slot == nullptr) return true;
    def = lookup(slot->def_id);
    return def != nullptr;
  };
  if (ship.cloak_special_id) {
    devices.cloak = lookup(*ship.cloak_special_id);
    if (devices.cloak == nullptr) return false;
  }
  return running(ship.detector_active, ship.detector_special(), devices.detector) &&
         running(ship.rapid_missile_active, ship.rapid_missile_special(), devices.rapid_missile);
}

float toggle_drain(const RunningDevices& devices, const CapacitorDef& capacitor) {
  float drain = 0.0f;
  for (const SpecialDef* device : {devices.cloak, devices.detector, devices.rapid_missile}) {
    if (device != nullptr) drain += device->upkeep_per_second(capacitor.capacity);
  }
  return drain;
}

float missile_reload_rate(const RunningDevices& devices) {
  if (devices.rapid_missile == nullptr) return 1.0f;
  const auto* rapid = std::get_if<Effect::RapidFire>(&devices.rapid_missile->effect);
  // A reload factor below 1 counts as 1, so the device never slows reloading.
  return rapid == nullptr ? 1.0f : std::max(rapid->reload_factor, 1.0f);
}

ShipMotion motion_of(const Ship& ship) {
  // The values are matched by position, so their order must follow the fields of ShipMotion, which
  // are all floats.
  return ShipMotion{ship.disabled_timer,
                    ship.weapons_disabled_timer,
                    ship.invuln_timer,
                    ship.attacker_timer,
                    ship.x,
                    ship.y,
                    ship.heading,
                    ship.speed,
                    ship.energy,
                    ship.shield};
}

// The module definitions of `start` must be set.
StepStart started(StepStart start, const Ship& ship, const ShipDef& hull,
                  const RunningDevices& devices, float dt) {
  const float drain = toggle_drain(devices, *start.capacitor);
  start.missile_reload_rate = missile_reload_rate(devices);
  ShipMotion& motion = start.motion;
  motion = motion_of(ship);
  // Timers run down before the disabled check: with 0.05 left and dt 0.1 the ship steers in this
  // very step. A ship still disabled coasts on its old heading and speed.
  count_down_timers(motion, dt);
  if (motion.disabled_timer > 0.0f) {
    drift(motion, dt);
  } else {
    steer(motion, ship.input, hull, dt);
  }
  recharge(motion, start, dt);
  // Taken after recharge, so shield regeneration has first claim on the energy; a drain larger
  // than the rest leaves 0.
  if (drain > 0.0f) motion.energy = std::max(motion.energy - drain * dt, 0.0f);
  return start;
}

}  // namespace

std::optional<StepStart> prepare_step(const DefRegistry& registry, const Ship& ship,
                                      const ShipDef& hull, float dt) {
  StepStart start;
  start.shield = registry.find_shield(ship.shield_id);
  start.capacitor = registry.find_capacitor(ship.capacitor_id);
  start.generator = registry.find_generator(ship.generator_id);
  RunningDevices devices;
  const auto find = [&registry](const std::string& id) { return registry.find_special(id); };
  // started dereferences all three modules, so a missing one must end the step here.
  if (start.shield == nullptr || start.capacitor == nullptr || start.generator == nullptr ||
      !find_running_devices(ship, find, devices)) {
    return std::nullopt;
  }
  return started(start, ship, hull, devices, dt);
}

StepStart start_step(const DefRegistry& registry, const Ship& ship, const ShipDef& hull, float dt) {
  StepStart start;
  start.shield = &registry.get_shield(ship.shield_id);
  start.capacitor = &registry.get_capacitor(ship.capacitor_id);
  start.generator = &registry.get_generator(ship.generator_id);
  RunningDevices devices;
  const auto get = [&registry](const std::string& id) { return &registry.get_special(id); };
  // The result can be ignored because this lookup returns the address of a reference, never null.
  find_running_devices(ship, get, devices);
  return started(start, ship, hull, devices, dt);
}

// Counterpart of motion_of: a field added to ShipMotion must be carried in both, or its change is
// lost.
void take_motion(Ship& ship, const ShipMotion& motion) {
  ship.disabled_timer = motion.disabled_timer;
  ship.weapons_disabled_timer = motion.weapons_disabled_timer;
  ship.invuln_timer = motion.invuln_timer;
  ship.attacker_timer = motion.attacker_timer;
  ship.x = motion.x;
  ship.y = motion.y;
  ship.heading = motion.heading;
  ship.speed = motion.speed;
  ship.energy = motion.energy;
  ship.shield = motion.shield;
}

}  // namespace kest::core
