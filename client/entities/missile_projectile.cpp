/*
 * Shows one missile as a scene instance under a node that carries its position and angle. Setup is
 * the only step and is meant to run once, because each call adds another scene child. No motion is
 * computed here.
 */
#include "client/entities/missile_projectile.h"

#include "client/class_binding.h"
#include "client/entities/scene_loading.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

ClassDocumentation KestMissileProjectile::class_documentation() {
  return {
      KEST_CLASS_DOC(KestMissileProjectile, "Missile projectile — visual only. Homing/collision handled by KestWorld."),
      {}};
}

void KestMissileProjectile::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_missile_def_id", "p_target_id", "x", "y", "p_rotation"),
                       &KestMissileProjectile::setup);
  bind_property(get_class_static(), script_property(Variant::INT, "fire_id"), &KestMissileProjectile::set_fire_id,
                &KestMissileProjectile::get_fire_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "missile_def_id"),
                &KestMissileProjectile::set_missile_def_id, &KestMissileProjectile::get_missile_def_id);
}

// The target id stays unnamed because the picture does not depend on it, yet script callers must
// still pass it in third place.
void KestMissileProjectile::setup(int64_t p_fire_id, const godot::String& p_missile_def_id, int64_t, float x, float y,
                                  float p_rotation) {
  fire_id_ = p_fire_id;
  missile_def_id_ = p_missile_def_id;
  set_position(godot::Vector2(x, y));
  set_rotation(p_rotation);
  // Missile scenes have their own folder, apart from the one for gun shots, flares and mines.
  add_scene_instance(this, scene_path("missiles", p_missile_def_id));
}

}  // namespace kest::client
