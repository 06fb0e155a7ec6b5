/*
 * Puts a flare on screen as a child scene chosen by its definition id, and turns the whole node a
 * little each frame. Call setup once per node, since it adds a scene child every time; after that
 * sync_transform moves the node while _process alone owns its angle.
 */
#include "client/entities/flare_effect.h"

#include "client/class_binding.h"
#include "client/entities/scene_loading.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

ClassDocumentation KestFlareEffect::class_documentation() {
  return {KEST_CLASS_DOC(KestFlareEffect, "Flare countermeasure — spins, visual only. KestWorld frees on expiry."), {}};
}

void KestFlareEffect::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_special_def_id", "x", "y"), &KestFlareEffect::setup);
  ClassDB::bind_method(D_METHOD("sync_transform", "x", "y", "h", "v", "e1", "e2"), &KestFlareEffect::sync_transform);
  bind_property(get_class_static(), script_property(Variant::INT, "fire_id"), &KestFlareEffect::set_fire_id,
                &KestFlareEffect::get_fire_id);
}

void KestFlareEffect::setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y) {
  fire_id_ = p_fire_id;
  set_position(godot::Vector2(x, y));
  add_scene_instance(this, scene_path("projectiles", p_special_def_id));
}

// The unnamed third value is dropped so that an incoming heading never overwrites the spin.
void KestFlareEffect::sync_transform(float x, float y, float, float, float, float) {
  set_position(godot::Vector2(x, y));
}

// Scaling by delta keeps the rate free of the frame rate: a 0.02 s frame adds 0.03 rad.
void KestFlareEffect::_process(double delta) {
  // Never wrapped: the angle keeps growing.
  set_rotation(get_rotation() + 1.5f * static_cast<float>(delta));
}

}  // namespace kest::client
