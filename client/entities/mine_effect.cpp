/*
 * Shows a mine, spins it and sets its opacity each frame from its team and deploying state, then
 * swaps it for a brief explosion. Setup loads the picture, set_teams decides friendliness, and
 * detonate hands the explosion to the mine's parent before the mine goes.
 */
#include "client/entities/mine_effect.h"

#include <cmath>

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/entities/scene_loading.h"
#include "engine/scene/tween.h"
#include "engine/variant/callable.h"

namespace kest::client {

using godot::ClassDB;
using godot::Node2D;
using godot::Variant;

ClassDocumentation KestMineEffect::class_documentation() {
  return {KEST_CLASS_DOC(KestMineEffect, "Proximity mine — visual only. Collision/damage handled by KestWorld."), {}};
}

void KestMineEffect::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_special_def_id", "x", "y"), &KestMineEffect::setup);
  ClassDB::bind_method(D_METHOD("set_teams", "p_team", "p_local_team"), &KestMineEffect::set_teams);
  ClassDB::bind_method(D_METHOD("sync_transform", "x", "y", "h", "v", "e1", "e2"), &KestMineEffect::sync_transform);
  ClassDB::bind_method(D_METHOD("set_deploying", "deploying"), &KestMineEffect::set_deploying);
  ClassDB::bind_method(D_METHOD("detonate"), &KestMineEffect::detonate);
  bind_property(get_class_static(), script_property(Variant::INT, "fire_id"), &KestMineEffect::set_fire_id,
                &KestMineEffect::get_fire_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "special_def_id"),
                &KestMineEffect::set_special_def_id, &KestMineEffect::get_special_def_id);
  bind_property(get_class_static(), script_property(Variant::INT, "team"), &KestMineEffect::set_team,
                &KestMineEffect::get_team);
  bind_property(get_class_static(), script_property(Variant::INT, "local_team"), &KestMineEffect::set_local_team,
                &KestMineEffect::get_local_team);
}

void KestMineEffect::setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y) {
  fire_id_ = p_fire_id;
  special_def_id_ = p_special_def_id;
  set_position(godot::Vector2(x, y));
  Node2D* mine = instantiate_scene_2d(scene_path("projectiles", p_special_def_id));
  // The mine lives on without a picture, which the frame update and detonate both allow for.
  if (mine == nullptr) return;
  add_child(mine);
  visual_ = mine;
}

void KestMineEffect::set_teams(int64_t p_team, int64_t p_local_team) {
  team_ = p_team;
  local_team_ = p_local_team;
  // The check above zero keeps two unset teams from matching: 0 and 0 is not friendly, 2 and 2 is.
  // The single team setters do not recompute this flag.
  is_friendly_ = p_team > 0 && p_team == p_local_team;
}

void KestMineEffect::sync_transform(float x, float y, float, float, float, float) {
  set_position(godot::Vector2(x, y));
}

void KestMineEffect::detonate() {
  if (Node2D* explosion = instantiate_scene_2d("res://scenes/projectiles/pulsar3.tscn")) show_explosion(explosion);
  queue_free();
}

void KestMineEffect::show_explosion(Node2D* explosion) {
  godot::Node* parent = get_parent();
  if (parent == nullptr) {
    // Nothing owns the explosion yet, so it must be deleted here or it would leak.
    godot::memdelete(explosion);
    return;
  }
  // Both nodes share one parent, so the local position carries over unchanged.
  explosion->set_position(get_position());
  parent->add_child(explosion);
  auto* bullet = godot::Object::cast_to<Node2D>(explosion->get_node_or_null("Bullet"));
  if (bullet == nullptr) {
    explosion->queue_free();
    return;
  }
  bullet->set_scale(godot::Vector2(0.03f, 0.03f));
  // Created on the explosion, not the mine, so the animation outlives the mine. The explosion has
  // to be added to the parent first, because a node outside the tree cannot create a tween.
  const godot::Ref<godot::Tween> tween = explosion->create_tween();
  if (tween.is_null()) engine_adapter::fatal("no tween for the mine's explosion");
  // Growth starts from the scale set above, 0.03, and reaches 0.1 after 0.3 seconds.
  tween->tween_property(bullet, "scale", godot::Vector2(0.1f, 0.1f), 0.3);
  // Tween steps run one after another, so this frees the explosion only once the growth is done.
  tween->tween_callback(godot::Callable(explosion, "queue_free"));
}

void KestMineEffect::_process(double delta) {
  const float step = static_cast<float>(delta);
  pulse_time_ += step;
  Node2D* spun = visual_.get_or_null();
  // Without a loaded picture the mine node itself turns.
  if (spun == nullptr) spun = this;
  spun->set_rotation(spun->get_rotation() + spin_speed_ * step);
  float alpha = 1.0f;
  // Friendliness wins over deploying, so a friendly mine stays at 0.2 and does not pulse.
  if (is_friendly_) {
    alpha = 0.2f;
  } else if (deploying_) {
    // Swings between 0.4 and 0.8, one cycle in about 0.79 seconds.
    alpha = 0.6f + 0.2f * std::sin(8.0f * pulse_time_);
  }
  set_modulate(godot::Color(1.0f, 1.0f, 1.0f, alpha));
}

}  // namespace kest::client
