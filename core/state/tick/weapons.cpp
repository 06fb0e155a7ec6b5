// A ship's forward guns, turrets and missile banks.

#include <algorithm>

#include "core/state/tick/combat_rules.h"
#include "core/state/tick/ship_steps.h"

namespace kest::core {
namespace {

// Drones of a launcher with a drone computer reload their forward guns this
// many times faster (and fire them for free).
constexpr float kOverdriveReloadDivisor = 3.0f;

bool gun_ready(const GunSlot& slot, float energy, float cost) {
  return std::max(slot.timer, 0.0f) >= slot.reload && energy >= cost;
}

// Pays for the shot and restarts the slot's reload; the launch leaves from
// the slot's mount, rotated with the ship.
Launch take_gun_shot(Ship& ship, GunSlot& slot, float cost, float new_reload, const GunDef& gun,
                     float heading) {
  ship.energy -= cost;
  slot.timer = 0.0f;
  slot.reload = new_reload;
  const WorldPoint at =
      MountPoint{slot.mount_x, slot.mount_y}.to_world(ship.x, ship.y, ship.heading);
  return Launch{ship.take_fire_id(),   ship.combat_id(), ship.team, at, heading,
                gun.speed + ship.speed};
}

bool fire_forward_guns(const ShipStepContext& context, Ship& ship) {
  bool fired = false;
  for (GunSlot& slot : ship.guns) {
    const GunDef& gun = context.registry.get_gun(slot.def_id);
    const float cost = ship.gun_overdrive ? 0.0f : gun.energy_per_shot;
    const float new_reload = ship.gun_overdrive ? gun.reload / kOverdriveReloadDivisor : gun.reload;
    if (!gun_ready(slot, ship.energy, cost)) continue;
    fire_gun_shot(context.output, gun,
                  take_gun_shot(ship, slot, cost, new_reload, gun, ship.heading), false);
    fired = true;
  }
  return fired;
}

// Each turret leads the found target with its own shot speed; without one
// every turret takes the input's aim angle, and without that none fires.
bool fire_turrets(const ShipStepContext& context, Ship& ship,
                  const std::optional<TargetCandidate>& target) {
  if (ship.turrets.empty() || (!target && !ship.input.aim)) return false;
  bool fired = false;
  for (GunSlot& slot : ship.turrets) {
    const GunDef& gun = context.registry.get_gun(slot.def_id);
    if (!gun_ready(slot, ship.energy, gun.energy_per_shot)) continue;
    const float angle = target ? lead_angle({ship.x, ship.y}, {target->x, target->y}, target->vx,
                                            target->vy, gun.speed)
                               : *ship.input.aim;
    fire_gun_shot(context.output, gun,
                  take_gun_shot(ship, slot, gun.energy_per_shot, gun.reload, gun, angle), true);
    fired = true;
  }
  return fired;
}

bool bank_ready(const MissileBank& bank) {
  return bank.ammo > 0 && (bank.reload <= 0.0f || bank.timer >= bank.reload);
}

// One round over the banks from next_missile_bank: the first ready bank
// fires, or with rapid missile every ready bank of the round.
bool fire_missiles(const ShipStepContext& context, Ship& ship, const ShipDef& hull,
                   const ShipAppearance& self) {
  const std::size_t count = ship.missile_banks.size();
  if (count == 0) return false;
  const std::size_t start = ship.next_missile_bank % count;
  std::optional<std::size_t> last_fired;
  for (std::size_t step = 0; step < count; ++step) {
    const std::size_t index = (start + step) % count;
    MissileBank& bank = ship.missile_banks[index];
    if (!bank_ready(bank)) continue;
    const MissileDef& missile = context.registry.get_missile(bank.def_id);
    bank.timer = 0.0f;
    bank.reload = missile.reload;
    bank.ammo -= 1;

    std::optional<CombatId> target;
    if (missile.homing != 0 && ship.target_id)
      target = context.targets.resolve(self, *ship.target_id);
    const FireId fire_id = ship.take_fire_id();
    const auto& mounts = hull.missile_mounts;
    const WorldPoint at =
        mounts.empty() ? WorldPoint{ship.x, ship.y}
                       : mounts[index % mounts.size()].to_world(ship.x, ship.y, ship.heading);
    fire_missile_shot(
        context.output, missile,
        Launch{fire_id, ship.combat_id(), ship.team, at, ship.heading, missile.speed + ship.speed},
        std::move(target));
    last_fired = index;
    if (!ship.rapid_missile_active) break;
  }
  if (!last_fired) return false;
  ship.next_missile_bank = static_cast<std::uint8_t>((*last_fired + 1) % count);
  return true;
}

}  // namespace

bool fire_weapons(const ShipStepContext& context, Ship& ship, const ShipDefs& defs,
                  const ShipAppearance& self, const std::optional<TargetCandidate>& target) {
  bool fired = false;
  if (ship.input.fire_gun) fired = fire_forward_guns(context, ship);
  fired = fire_turrets(context, ship, target) || fired;
  if (ship.input.fire_missile && !ship.prev_fire_missile) {
    fired = fire_missiles(context, ship, defs.hull, self) || fired;
  }
  return fired;
}

}  // namespace kest::core
