// Special devices: activation of the slot the input names, upkeep of the
// devices that stay on, and the launch of drones.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/platform/random.h"
#include "core/state/tick/ship_steps.h"
#include "core/util/angle.h"

namespace kest::core {
namespace {

// Shortest upkeep interval a device is switched on with.
constexpr float kMinUpkeepInterval = 0.01f;
// Energy share of the cost a jump drive needs.
constexpr float kJumpDriveEnergyShare = 0.95f;
// A fresh mine waits this long before it can strike.
constexpr float kMineArmTime = 1.0f;
// Launched drones get the smallest free id from here on.
constexpr std::uint64_t kFirstDroneId = 50000;
// Space between the launcher's hull and its drones' on the launch ring.
constexpr float kDroneRingSpacing = 14.0f;
constexpr const char* kDroneShipDef = "drone";

// Reload 8 with timer 3 still blocks the slot, timer 8 frees it, and a reload of 0 never blocks.
bool cooling_down(const SpecialSlot& slot) {
  return slot.reload > 0.0f && slot.timer < slot.reload;
}

// The timer counts up towards the reload, so both are set together. A cooldown of 0 leaves the
// slot ready at once.
void restart_cooldown(SpecialSlot& slot, const SpecialDef& def) {
  slot.timer = 0.0f;
  slot.reload = def.cooldown;
}

// Stealth and cloak share these fields, so both flags go down whichever of them ran. The id and
// the slot must go too: keep_cloak reads the one and the next press is compared with the other.
// The slot's cooldown is not touched.
void switch_off_cloak(Ship& ship) {
  ship.stealth_active = false;
  ship.cloak_active = false;
  ship.cloak_special_id.reset();
  ship.cloak_slot.reset();
  ship.cloak_upkeep_timer = 0.0f;
  ship.cloak_duration = 0.0f;
}

void switch_off_detector(Ship& ship) {
  ship.detector_active = false;
  ship.detector_slot.reset();
  ship.detector_upkeep_timer = 0.0f;
}

void switch_off_rapid_missile(Ship& ship) {
  ship.rapid_missile_active = false;
  ship.rapid_missile_slot.reset();
  ship.rapid_missile_upkeep_timer = 0.0f;
}

// The minimum applies to the first check only. With an interval of 0 the first check comes after
// 0.01 seconds, and since later ones add the plain interval, the timer then stays at or below 0
// and each further step checks again.
float first_upkeep(const SpecialDef& def) { return std::max(def.interval, kMinUpkeepInterval); }

void announce(const ShipStepContext& context, Ship& ship, const SpecialDef& def, float speed,
              const FireId& fire_id) {
  context.output.events.emplace_back(TickEvent::SpecialActivation{
      fire_id, ship.combat_id(), def.id, ship.x, ship.y, speed, ship.heading});
}

// For devices that leave no projectile, so the fire id serves the event alone. drop_projectile
// uses the other overload because its event and its projectile must carry one id.
void announce(const ShipStepContext& context, Ship& ship, const SpecialDef& def, float speed) {
  announce(context, ship, def, speed, ship.take_fire_id());
}

ProjectileKind special_projectile_kind(SpecialKind kind, const SpecialDef& def) {
  switch (kind) {
    case SpecialKind::Flare: return ProjectileKind::Flare{def.chance, def.interval, 0.0f};
    case SpecialKind::Pulsar: {
      // Growth is in radius units per second: from radius 10 to 60 over 5 seconds gives 10. A
      // duration of 0 would divide by zero, so such a pulsar gets no growth.
      const float growth =
          def.duration > 0.0f ? (def.end_radius - def.radius) / def.duration : 0.0f;
      return ProjectileKind::Pulsar{def.radius, growth, def.end_radius, {}};
    }
    // Stands for mines, the only other kind activate_special sends to drop_projectile. A new kind
    // routed there without its own case would come out as a mine.
    default: return ProjectileKind::Mine{true, kMineArmTime};
  }
}

// Flares, pulsars and mines: a charge and the energy cost buy a projectile
// left at the ship's position.
void drop_projectile(const ShipStepContext& context, Ship& ship, SpecialSlot& slot,
                     const SpecialDef& def, float cost) {
  // All conditions are tested before anything changes, so a refused press costs neither energy nor
  // a charge. Written as a negated comparison, the energy test also refuses a NaN.
  if (cooling_down(slot) || slot.charges == 0 || !(ship.energy >= cost)) return;
  ship.energy -= cost;
  slot.charges -= 1;
  restart_cooldown(slot, def);
  const FireId fire_id = ship.take_fire_id();
  announce(context, ship, def, ship.speed, fire_id);
  // Mines get heading 0 whatever way the ship faces, while flares and pulsars keep the ship's
  // heading. The projectile itself has speed 0; only the event carries the ship's speed.
  const float heading = slot.kind == SpecialKind::Mines ? 0.0f : ship.heading;
  const Launch launch{fire_id, ship.combat_id(), ship.team, {ship.x, ship.y}, heading, 0.0f};
  context.output.new_projectiles.push_back(
      launched_projectile(launch, def.id, def.duration, def.radius, def.effect,
                          special_projectile_kind(slot.kind, def)));
}

// A press while the device runs from a slot of the list: its own slot
// switches it off, any other does nothing. Returns whether the press was
// taken so.
bool pressed_while_running(Ship& ship, const SpecialSlot* running,
                           std::optional<std::uint32_t> running_slot, std::uint32_t index,
                           void (*switch_off)(Ship&)) {
  // A null pointer means nothing runs, and the caller goes on to switch the device on. Otherwise
  // running_slot must hold a value, as it is read without a check. With a device running from slot
  // 2, a press on 2 switches it off and a press on 4 is swallowed; both return true.
  if (running == nullptr) return false;
  if (*running_slot == index) switch_off(ship);
  return true;
}

void toggle_cloak(const ShipStepContext& context, Ship& ship, std::uint32_t index,
                  const SpecialSlot& slot, const SpecialDef& def) {
  // The running device is looked at before the cooldown, so a slot that is cooling down can still
  // switch its own device off, but not on.
  if (pressed_while_running(ship, ship.cloak_special(), ship.cloak_slot, index, switch_off_cloak) ||
      cooling_down(slot)) {
    return;
  }
  (slot.kind == SpecialKind::Cloak ? ship.cloak_active : ship.stealth_active) = true;
  // The def id is kept beside the slot because keep_cloak looks the device up by this id and never
  // goes through the slot.
  ship.cloak_special_id = def.id;
  ship.cloak_slot = index;
  // A duration of 0 means no time limit, since keep_cloak counts down positive values only.
  ship.cloak_duration = def.duration;
  ship.cloak_upkeep_timer = first_upkeep(def);
  ship.cloak_upkeep_interval = def.interval;
  announce(context, ship, def, 0.0f);
}

void toggle_detector(const ShipStepContext& context, Ship& ship, std::uint32_t index,
                     const SpecialSlot& slot, const SpecialDef& def) {
  if (pressed_while_running(ship, ship.detector_special(), ship.detector_slot, index,
                            switch_off_detector) ||
      cooling_down(slot)) {
    return;
  }
  // Switching on asks for no energy; the cost first matters at the first upkeep check. Unlike a
  // cloak, the detector has no duration, so it runs until a press or a failed check.
  ship.detector_active = true;
  ship.detector_slot = index;
  ship.detector_upkeep_timer = first_upkeep(def);
  ship.detector_upkeep_interval = def.interval;
  announce(context, ship, def, 0.0f);
}

// Switched on even while its slot cools down. A device flagged on without a
// slot in the list counts as off.
void toggle_rapid_missile(const ShipStepContext& context, Ship& ship, std::uint32_t index,
                          const SpecialDef& def) {
  // A null pointer for an inactive device lets the press switch it on, even if an old slot number
  // is still stored.
  const SpecialSlot* running = ship.rapid_missile_active ? ship.rapid_missile_special() : nullptr;
  if (pressed_while_running(ship, running, ship.rapid_missile_slot, index,
                            switch_off_rapid_missile)) {
    return;
  }
  ship.rapid_missile_active = true;
  ship.rapid_missile_slot = index;
  ship.rapid_missile_upkeep_timer = first_upkeep(def);
  ship.rapid_missile_upkeep_interval = def.interval;
  announce(context, ship, def, 0.0f);
}

// First Recharge value when positive, else the second; 0 for other effects.
float recharge_rate(const SpecialDef& def) {
  const auto* recharge = std::get_if<Effect::Recharge>(&def.effect);
  if (recharge == nullptr) return 0.0f;
  return recharge->shield_per_energy > 0.0f ? recharge->shield_per_energy
                                            : recharge->structure_per_energy;
}

// All the ship's energy goes into shield or structure; every slot of the same
// kind starts the cooldown.
void recharge_from_energy(const ShipStepContext& context, Ship& ship, const SpecialSlot& slot,
                          const SpecialDef& def, const ShipDefs& defs) {
  if (cooling_down(slot) || !(ship.energy > 0.0f)) return;
  // With 50 energy and a rate of 2 the gain is 100, so a shield of 30 under a capacity of 120 ends
  // at 120 and the surplus is lost. This must be worked out before the energy is set to 0 below.
  const float gained = ship.energy * recharge_rate(def);
  if (slot.kind == SpecialKind::RechargeShield) {
    ship.shield = std::min(ship.shield + gained, defs.shield.capacity);
  } else {
    ship.structure = std::min(ship.structure + gained, defs.hull.max_structure);
  }
  ship.energy = 0.0f;
  const SpecialKind kind = slot.kind;
  // The pressed slot is itself in this list, so the loop restarts its cooldown as well. Every slot
  // of the kind gets the cooldown of the pressed slot's def, even when its own def differs.
  for (SpecialSlot& same : ship.specials) {
    if (same.kind == kind) restart_cooldown(same, def);
  }
  announce(context, ship, def, 0.0f);
}

// The def's charges give the number of drones in one launch, at least 1, whereas the slot's
// charges count the launches left. A drone computer counts from any slot, whatever its cooldown.
DroneLaunch drone_launch_of(const Ship& ship, const SpecialDef& def) {
  const bool computer = std::any_of(ship.specials.begin(), ship.specials.end(), [](const auto& s) {
    return s.kind == SpecialKind::DroneComputer;
  });
  return DroneLaunch{ship.combat_id(),
                     ship.id,
                     ship.name,
                     ship.ship_def_id,
                     ship.x,
                     ship.y,
                     ship.heading,
                     ship.speed,
                     ship.team,
                     computer,
                     std::max<std::uint32_t>(def.charges, 1)};
}

// Ends the device when its energy runs short at an upkeep check.
void keep_upkeep_device(Ship& ship, float& timer, float interval, float cost, float dt,
                        void (*switch_off)(Ship&)) {
  // The overshoot is carried over so that checks don't drift: timer 0.02, dt 0.05 and interval 1
  // give left = -0.03 and a new timer of 0.97. The cost is only compared with the energy here, not
  // subtracted. Energy equal to the cost is enough.
  const float left = timer - dt;
  if (left > 0.0f) {
    timer = left;
  } else if (ship.energy < cost) {
    switch_off(ship);
  } else {
    timer = left + interval;
  }
}

// Stealth and cloak run out after their duration, and at each upkeep check
// stay on only with enough energy and with the device's chance.
void keep_cloak(const ShipStepContext& context, Ship& ship, const CapacitorDef& capacitor) {
  if (!ship.cloak_special_id || !(ship.stealth_active || ship.cloak_active)) return;
  const SpecialDef& def = context.registry.get_special(*ship.cloak_special_id);
  if (ship.cloak_duration > 0.0f) {
    ship.cloak_duration -= context.dt;
    // The switch-off has to happen in the very step the duration reaches 0, because from the next
    // step on a value of 0 or less would be taken for no time limit.
    if (ship.cloak_duration <= 0.0f) {
      switch_off_cloak(ship);
      return;
    }
  }
  ship.cloak_upkeep_timer -= context.dt;
  if (ship.cloak_upkeep_timer > 0.0f) return;
  ship.cloak_upkeep_timer += ship.cloak_upkeep_interval;
  // The random draw is made only if the energy suffices. With a chance of 0.9, a draw of 0.4 keeps
  // the device on and a draw of 0.93 ends it. As the check comes once per interval, a shorter
  // interval makes an early end more likely.
  if (ship.energy < def.cost_in_force(capacitor.capacity) || random_unit() >= def.chance) {
    switch_off_cloak(ship);
  }
}

// Null means there is nothing to keep up, either because the device is off or because its slot
// can't be found. keep_toggles then leaves its timer alone.
const SpecialDef* running_device(const DefRegistry& registry, bool active,
                                 const SpecialSlot* slot) {
  return active && slot != nullptr ? &registry.get_special(slot->def_id) : nullptr;
}

}  // namespace

std::optional<DroneLaunch> activate_special(const ShipStepContext& context, Ship& ship,
                                            const ShipDefs& defs) {
  const auto index = ship.input.activate_special;
  // The index comes from the input and may be absent or past the end of the list; both count as no
  // press. Past this check the slot can be indexed directly.
  if (!index || *index >= ship.specials.size()) return std::nullopt;
  SpecialSlot& slot = ship.specials[*index];
  const SpecialDef& def = context.registry.get_special(slot.def_id);
  const float cost = def.cost_in_force(defs.capacitor.capacity);
  switch (slot.kind) {
    case SpecialKind::Flare:
    case SpecialKind::Pulsar:
    case SpecialKind::Mines: drop_projectile(context, ship, slot, def, cost); break;
    case SpecialKind::Cloak:
    case SpecialKind::Stealth: toggle_cloak(context, ship, *index, slot, def); break;
    case SpecialKind::Detector: toggle_detector(context, ship, *index, slot, def); break;
    case SpecialKind::RapidMissile: toggle_rapid_missile(context, ship, *index, def); break;
    case SpecialKind::HardShield:
      // Refused while either a hard shield or an invulnerability timer still runs, so a second
      // press can't extend the first shield or waste energy on it.
      if (ship.hardshield_timer <= 0.0f && ship.invuln_timer <= 0.0f && !cooling_down(slot) &&
          ship.energy >= cost) {
        ship.energy -= cost;
        restart_cooldown(slot, def);
        ship.hardshield_timer = def.duration;
        announce(context, ship, def, 0.0f);
      }
      break;
    case SpecialKind::JumpDrive:
      // The jump takes all the energy, not just the cost: at a cost of 100, a ship with 95 may
      // jump, and one with 300 also ends at 0.
      if (!cooling_down(slot) && ship.energy >= kJumpDriveEnergyShare * cost) {
        ship.energy = 0.0f;
        restart_cooldown(slot, def);
        announce(context, ship, def, 0.0f);
      }
      break;
    case SpecialKind::Drone:
      // Needs a charge but looks at no energy. The drones_launched flag refuses another launch for
      // as long as it stays set, even with charges left.
      if (!ship.drones_launched && slot.charges > 0 && !cooling_down(slot)) {
        slot.charges -= 1;
        restart_cooldown(slot, def);
        ship.drones_launched = true;
        announce(context, ship, def, 0.0f);
        // The ships are not created here. The caller gets the launch data to hand to
        // launch_drones, which needs a context it can change.
        return drone_launch_of(ship, def);
      }
      break;
    case SpecialKind::RechargeShield:
    case SpecialKind::RechargeStructure:
      recharge_from_energy(context, ship, slot, def, defs);
      break;
    case SpecialKind::DroneComputer: break;
  }
  return std::nullopt;
}

void keep_toggles(const ShipStepContext& context, Ship& ship, const CapacitorDef& capacitor,
                  bool fired) {
  keep_cloak(context, ship, capacitor);
  const float capacity = capacitor.capacity;
  if (const SpecialDef* detector =
          running_device(context.registry, ship.detector_active, ship.detector_special())) {
    keep_upkeep_device(ship, ship.detector_upkeep_timer, ship.detector_upkeep_interval,
                       detector->cost_in_force(capacity), context.dt, switch_off_detector);
  }
  if (const SpecialDef* rapid = running_device(context.registry, ship.rapid_missile_active,
                                               ship.rapid_missile_special())) {
    keep_upkeep_device(ship, ship.rapid_missile_upkeep_timer, ship.rapid_missile_upkeep_interval,
                       rapid->cost_in_force(capacity), context.dt, switch_off_rapid_missile);
  }
  // Firing ends stealth or cloak whatever the upkeep decided, and comes last so that it also
  // covers a device that has just passed its check. Detector and rapid missiles are not affected.
  if (fired && (ship.stealth_active || ship.cloak_active)) switch_off_cloak(ship);
}

void launch_drones(ShipStepContext& context, const DroneLaunch& launch) {
  const DefRegistry& registry = context.registry;
  const ShipLoadout loadout = ShipLoadout::best_for_ship(registry, kDroneShipDef);
  // Measured from centre to centre: a launcher of radius 20 and drones of radius 10 give 20 + 14 +
  // 10 = 44, which leaves a gap of 14 between the hulls.
  const float ring = registry.get_ship(launch.ship_def_id).radius + kDroneRingSpacing +
                     registry.get_ship(kDroneShipDef).radius;

  // Drones take the lowest free ids from kFirstDroneId on; the ship list
  // does not change during the ship step, so its index tells which are
  // taken, beside the drones launched so far in this tick.
  const auto taken = [&](std::uint64_t id) {
    return context.ship_ids.contains(id) ||
           std::any_of(context.new_ships.begin(), context.new_ships.end(),
                       [id](const Ship& drone) { return drone.id == id; });
  };
  // The search never steps back, and a used id is passed over because its drone is already in
  // new_ships. With 50000 and 50002 in use, three drones get 50001, 50003 and 50004.
  std::uint64_t next_id = kFirstDroneId;

  for (std::uint32_t i = 0; i < launch.count; ++i) {
    while (taken(next_id)) ++next_id;
    // Spreads the drones evenly, starting straight ahead of the launcher: four of them stand at
    // the heading plus 0, a quarter, a half and three quarters of a turn. The same angle is stored
    // below as the drone's orbit.
    const float angle =
        launch.heading + (static_cast<float>(i) / static_cast<float>(launch.count)) * kTwoPi;
    Ship drone = Ship::from_loadout(
        next_id, ShipOrigin::Ai, launch.name + " Drone " + std::to_string(i + 1), launch.team,
        loadout, registry, launch.x + ring * std::cos(angle), launch.y + ring * std::sin(angle));
    drone.controller = ShipController::Drone{launch.id};
    drone.heading = launch.heading;
    drone.speed = launch.speed;
    drone.drone_owner = launch.launcher;
    drone.drone_mode = DroneMode::Escort;
    drone.drone_orbit = angle;
    drone.drone_slot = static_cast<std::uint8_t>(i);
    drone.drone_count = static_cast<std::uint8_t>(launch.count);
    drone.gun_overdrive = launch.drone_computer;
    // Must happen before the next round, as the id search finds this drone's id taken only once it
    // is in the list.
    context.new_ships.push_back(std::move(drone));
  }
}

}  // namespace kest::core
