#pragma once

// What one tick produces besides its changes to the state, and the shots of
// ships and stations: each adds its projectile to the tick's new-projectile
// list and its event to the event list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/def/defs.h"
#include "core/state/projectile.h"
#include "core/state/tick/tick_event.h"

namespace kest::core {

struct TickOutput {
  std::vector<TickEvent> events;
  // Created in this tick; they join the state's projectiles near its end.
  std::vector<Projectile> new_projectiles;
};

// Where and how a shot leaves its shooter.
struct Launch {
  FireId fire_id;
  CombatId shooter;  // also the projectile's owner
  std::uint8_t team = 0;
  WorldPoint at;
  float heading = 0.0f;
  float speed = 0.0f;
};

// A projectile of `def_id` leaving as `launch` says, carrying the damage
// record of `effect` (zeros for any effect but Damage).
Projectile launched_projectile(const Launch& launch, const std::string& def_id, float lifetime,
                               float radius, const Effect& effect, ProjectileKind kind);

void fire_gun_shot(TickOutput& output, const GunDef& gun, const Launch& launch, bool is_turret);

// A missile homing on `target` (or flying straight without one). The event
// names the target ship's id when the target is a ship.
void fire_missile_shot(TickOutput& output, const MissileDef& missile, const Launch& launch,
                       std::optional<CombatId> target);

// GunHit or MissileHit (by the projectile's kind) of a projectile that struck
// `target`, leaving it with `shield` and `structure`.
void report_hit(std::vector<TickEvent>& events, const Projectile& projectile,
                const CombatId& target, float shield, float structure, bool hit_shield);

}  // namespace kest::core
