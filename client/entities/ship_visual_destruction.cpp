// The ship visual's destruction sequence: explosion, gone, and back intact.
#include "client/entities/scene_loading.h"
#include "client/entities/ship_visual.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/variant/callable.h"

namespace kest::client {

using godot::AnimatedSprite2D;
using godot::Callable;
using godot::Node2D;

namespace {
const char* const explosion_path = "res://scenes/vfx/ship_explosion.tscn";
// Built on first use, because a StringName cannot be constructed during static initialisation,
// before the engine interface is ready.
const godot::StringName& finished_signal() {
  static const godot::StringName name("animation_finished");
  return name;
}
const godot::StringName& finished_method() {
  static const godot::StringName name("_on_explosion_finished");
  return name;
}
}  // namespace

// The flag makes repeated calls do nothing until clear_destroyed_visual_state() resets it, so one
// death plays one explosion.
void KestShipVisual::on_destroyed(int64_t, int64_t) {
  if (destroyed_visual_active_) return;
  destroyed_visual_active_ = true;
  // The explosion becomes a child of this node, and a hidden parent would hide it too.
  set_visible(true);
  // Stops the per-frame update, so thrusters, sparks and tint stand still during the explosion.
  is_docked_ = true;
  if (Node2D* scene = ship_scene_.get_or_null()) scene->set_visible(false);
  free_explosion();
  Node2D* explosion = instantiate_scene_2d(explosion_path);
  if (explosion == nullptr) return;
  if (ship_def_id_ == godot::String("drone")) explosion->set_scale(godot::Vector2(0.5f, 0.5f));
  // Takes the z index as absolute, so the ship's own z index is not added to it.
  explosion->set_z_as_relative(false);
  explosion->set_z_index(0);
  add_child(explosion);
  if (auto* sprite = find_part<AnimatedSprite2D>(explosion, "Explosion")) {
    sprite->connect(finished_signal(), Callable(this, finished_method()));
  }
  explosion_node_ = explosion;
}

void KestShipVisual::free_explosion() {
  Node2D* explosion = explosion_node_.get_or_null();
  explosion_node_.reset();
  if (explosion == nullptr) return;
  // A queued explosion still plays until the end of the frame: its late
  // "animation_finished" must not hide the ship or take a newer explosion.
  if (auto* sprite = find_part<AnimatedSprite2D>(explosion, "Explosion")) {
    const Callable finished(this, finished_method());
    if (sprite->is_connected(finished_signal(), finished)) sprite->disconnect(finished_signal(), finished);
  }
  explosion->queue_free();
}

// Runs inside the explosion's own signal; the deletion is queued, so the emitting sprite outlives
// the call. The whole node then stays hidden until it is shown again.
void KestShipVisual::_on_explosion_finished() {
  free_explosion();
  set_visible(false);
}

void KestShipVisual::clear_destroyed_visual_state() {
  destroyed_visual_active_ = false;
  free_explosion();
  set_visible(true);
  if (Node2D* scene = ship_scene_.get_or_null()) {
    scene->set_visible(true);
    // White removes any tint put on the scene before or during the destruction.
    scene->set_modulate(godot::Color(1.0f, 1.0f, 1.0f, 1.0f));
  }
}

}  // namespace kest::client
