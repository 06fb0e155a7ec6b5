/*
 * Shows one special-device effect: it places a node, hangs the device's scene under it and lets a
 * tween enlarge the "Bullet" inside. The node itself carries the position and the child carries
 * the scale, so sync_transform can move the effect without disturbing its growth. setup must run
 * before there is anything to see, since it alone loads the scene.
 */
#include "client/entities/special_effect.h"

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "client/entities/scene_loading.h"
#include "engine/scene/tween.h"

namespace kest::client {

using godot::ClassDB;
using godot::Node2D;
using godot::Variant;

ClassDocumentation KestSpecialEffect::class_documentation() {
  return {KEST_CLASS_DOC(KestSpecialEffect, "Pulsar / expanding ring special effect. Visual only."), {}};
}

void KestSpecialEffect::_bind_methods() {
  ClassDB::bind_method(
      D_METHOD("setup", "p_fire_id", "p_special_def_id", "x", "y", "start_scale", "final_scale", "life_time"),
      &KestSpecialEffect::setup);
  ClassDB::bind_method(D_METHOD("sync_transform", "x", "y", "h", "v", "e1", "e2"), &KestSpecialEffect::sync_transform);
  bind_property(get_class_static(), script_property(Variant::INT, "fire_id"), &KestSpecialEffect::set_fire_id,
                &KestSpecialEffect::get_fire_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "special_def_id"),
                &KestSpecialEffect::set_special_def_id, &KestSpecialEffect::get_special_def_id);
}

void KestSpecialEffect::setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y,
                              float start_scale, float final_scale, float life_time) {
  fire_id_ = p_fire_id;
  special_def_id_ = p_special_def_id;
  set_position(godot::Vector2(x, y));
  // The id names the scene within the "projectiles" group. Without a scene the node stays empty
  // but keeps its ids and position.
  Node2D* effect = instantiate_scene_2d(scene_path("projectiles", p_special_def_id));
  if (effect == nullptr) return;
  add_child(effect);
  auto* bullet = godot::Object::cast_to<Node2D>(effect->get_node_or_null("Bullet"));
  if (bullet == nullptr) return;
  // Set before the tween is made, because the tween starts from the scale it finds.
  bullet->set_scale(godot::Vector2(start_scale, start_scale));
  const godot::Ref<godot::Tween> tween = create_tween();
  // The next line dereferences the tween, so this path counts on fatal not returning.
  if (tween.is_null()) engine_adapter::fatal("no tween for the special effect " + to_text(p_special_def_id));
  // With start 0.2, final 3 and a life of 1.5 s, the default linear curve passes 1.6 at 0.75 s.
  tween->tween_property(bullet, "scale", godot::Vector2(final_scale, final_scale), life_time);
}

void KestSpecialEffect::sync_transform(float x, float y, float, float, float, float) {
  set_position(godot::Vector2(x, y));
}

}  // namespace kest::client
