/*
 * Shows one gun shot as a scene instance under a node that carries its position and angle. Setup
 * does all the work and there is no frame update, so the node stays where it was put until
 * something outside moves it.
 */
#include "client/entities/gun_projectile.h"

#include "client/class_binding.h"
#include "client/entities/scene_loading.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

ClassDocumentation KestGunProjectile::class_documentation() {
  return {KEST_CLASS_DOC(KestGunProjectile, "Gun projectile — visual only. Collision handled by KestWorld."), {}};
}

void KestGunProjectile::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_gun_def_id", "x", "y", "p_rotation"),
                       &KestGunProjectile::setup);
  bind_property(get_class_static(), script_property(Variant::INT, "fire_id"), &KestGunProjectile::set_fire_id,
                &KestGunProjectile::get_fire_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "gun_def_id"), &KestGunProjectile::set_gun_def_id,
                &KestGunProjectile::get_gun_def_id);
}

void KestGunProjectile::setup(int64_t p_fire_id, const godot::String& p_gun_def_id, float x, float y,
                              float p_rotation) {
  fire_id_ = p_fire_id;
  gun_def_id_ = p_gun_def_id;
  set_position(godot::Vector2(x, y));
  set_rotation(p_rotation);
  // The scene hangs below this node and so follows its transform; when nothing loads, the node
  // stays valid but has no picture.
  add_scene_instance(this, scene_path("projectiles", p_gun_def_id));
}

}  // namespace kest::client
