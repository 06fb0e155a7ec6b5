/*
 * Turns a shot into two records of the tick's output: an event that tells of it and a projectile
 * that carries it on. Both fire functions append the event and then build the projectile through
 * launched_projectile, with the same fire id in both. When the projectile strikes later,
 * report_hit passes that id on, so the hit can be matched to its shot. Reload and ammunition are
 * not looked at here; a caller settles them itself.
 */
#include "core/state/tick/shots.h"

#include <utility>

namespace kest::core {
namespace {

// Only player and AI ships give an id. An absent target and a target of another kind, such as a
// station, both give nullopt.
std::optional<std::uint64_t> ship_id_of(const std::optional<CombatId>& target) {
  if (!target) return std::nullopt;
  if (const auto* player = std::get_if<CombatId::Player>(&*target)) return player->id;
  if (const auto* ai = std::get_if<CombatId::Ai>(&*target)) return ai->id;
  return std::nullopt;
}

}  // namespace

Projectile launched_projectile(const Launch& launch, const std::string& def_id, float lifetime,
                               float radius, const Effect& effect, ProjectileKind kind) {
  const Effect::Damage damage = effect.damage_or_zero();
  Projectile projectile;
  projectile.fire_id = launch.fire_id;
  projectile.def_id = def_id;
  projectile.owner = launch.shooter;
  projectile.team = launch.team;
  projectile.x = launch.at.x;
  projectile.y = launch.at.y;
  projectile.heading = launch.heading;
  projectile.speed = launch.speed;
  projectile.age = 0.0f;
  projectile.lifetime = lifetime;
  projectile.radius = radius;
  projectile.damage_a = damage.shield_damage;
  projectile.damage_b = damage.unshielded_damage;
  projectile.damage_c = damage.direct_damage;
  projectile.damage_d = damage.normal_damage;
  projectile.kind = std::move(kind);
  return projectile;
}

void fire_gun_shot(TickOutput& output, const GunDef& gun, const Launch& launch, bool is_turret) {
  output.events.emplace_back(TickEvent::GunFired{launch.fire_id, launch.shooter, gun.id,
                                                 launch.at.x, launch.at.y, launch.speed,
                                                 launch.heading, is_turret});
  output.new_projectiles.push_back(launched_projectile(launch, gun.id, gun.lifetime, gun.radius,
                                                       gun.effect, ProjectileKind::Gun{}));
}

void fire_missile_shot(TickOutput& output, const MissileDef& missile, const Launch& launch,
                       std::optional<CombatId> target) {
  output.events.emplace_back(TickEvent::MissileFired{ship_id_of(target), launch.fire_id,
                                                     launch.shooter, missile.id, launch.at.x,
                                                     launch.at.y, launch.speed, launch.heading});
  // The target is moved away here, so the event above must read its ship id first.
  output.new_projectiles.push_back(
      launched_projectile(launch, missile.id, missile.lifetime, missile.radius, missile.effect,
                          ProjectileKind::Missile{std::move(target), missile.turn_rate}));
}

void report_hit(std::vector<TickEvent>& events, const Projectile& projectile,
                const CombatId& target, float shield, float structure, bool hit_shield) {
  // Every kind but Missile is reported as a gun hit. Shield and structure are the values after the
  // damage, while hit_shield has to come from the caller, as it can't be told from them.
  if (std::holds_alternative<ProjectileKind::Missile>(projectile.kind)) {
    events.emplace_back(TickEvent::MissileHit{projectile.fire_id, target, projectile.owner, shield,
                                              structure, hit_shield});
  } else {
    events.emplace_back(TickEvent::GunHit{projectile.fire_id, target, projectile.owner, shield,
                                          structure, hit_shield});
  }
}

}  // namespace kest::core
