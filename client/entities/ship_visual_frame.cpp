// The ship visual's physics-frame update and its debug marker.
#include <algorithm>
#include <cmath>

#include "client/entities/scene_loading.h"
#include "client/entities/ship_visual.h"
#include "client/entities/target_reticule.h"
#include "client/entities/team_colors.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/animated_sprite_2d.h"

namespace kest::client {

using godot::AnimatedSprite2D;
using godot::Node2D;
using godot::UtilityFunctions;

namespace {
const godot::StringName& default_animation() {
  static const godot::StringName name("default");
  return name;
}
}  // namespace

void KestShipVisual::_physics_process(double delta) {
  if (is_docked_) return;
  const float step = static_cast<float>(delta);
  update_turret_timer(step);
  if (!is_local_) update_reticle_tint();
  update_thrusters();
  update_shield_flash(step);
  update_damage_sparks(step);
  // The marker follows the ship every frame; with no marker now or on
  // screen, a redraw would draw nothing.
  if (!is_local_ && (debug_server_pos_ || marker_drawn_)) queue_redraw();
}

void KestShipVisual::_prefetch_frame_parts() const {
  const FrameParts& parts = frame_parts_;
  if (!parts.stamp.holds(*this)) return;  // parts not gathered or not known alive
  if (parts.shield != nullptr) parts.shield->prefetch_canvas_state();
  for (std::size_t i = 0; i < parts.thruster_count; ++i) parts.thrusters[i]->prefetch_playback();
  if (sparks_alive_ == 0) return;
  __builtin_prefetch(damage_spark_timers_.data());
  for (std::size_t i = 0; i < parts.spark_count; ++i) {
    if (parts.sparks[i] != nullptr) parts.sparks[i]->prefetch_transform();
  }
}

void KestShipVisual::update_turret_timer(float delta) {
  if (turret_show_timer_ <= 0.0f) return;
  turret_show_timer_ -= delta;
  if (turret_show_timer_ > 0.0f) return;
  for (const auto& turret : turret_visuals_) {
    if (Node2D* node = turret.get_or_null()) node->set_visible(false);
  }
}

const KestShipVisual::FrameParts& KestShipVisual::frame_parts() {
  if (!frame_parts_.stamp.holds(*this)) gather_frame_parts();
  return frame_parts_;
}

void KestShipVisual::gather_frame_parts() {
  FrameParts& parts = frame_parts_;
  bool all_below = true;
  parts.shield = gather_part(*this, shield_sprite_, all_below);
  parts.reticle = gather_part(*this, target_reticle_, all_below);
  parts.thruster_count = 0;
  parts.more_thrusters.clear();
  if (const Node2D* thrusters = gather_part(*this, thrusters_node_, all_below)) {
    const int count = thrusters->get_child_count();
    for (int i = 0; i < count; ++i) {
      auto* thruster = as_class<AnimatedSprite2D>(thrusters->get_child(i));
      if (thruster == nullptr) continue;
      if (parts.thruster_count < kept_thrusters) {
        parts.thrusters[parts.thruster_count++] = thruster;
      } else {
        parts.more_thrusters.push_back(thruster);
      }
    }
  }
  parts.spark_count = static_cast<uint8_t>(std::min(damage_sparks_.size(), max_damage_sparks));
  for (std::size_t i = 0; i < parts.spark_count; ++i)
    parts.sparks[i] = gather_part(*this, damage_sparks_[i], all_below);
  parts.stamp.gathered(*this, all_below);
}

void KestShipVisual::update_reticle_tint() {
  ++reticle_tint_counter_;
  if (reticle_tint_counter_ % 10 != 0) return;
  KestTargetReticule* reticle = frame_parts().reticle;
  if (reticle == nullptr) return;
  reticle->set_reticule_color(team_color(team_));
  reticle->queue_redraw();
}

int64_t KestShipVisual::thruster_frame(int64_t frames) const {
  if (current_velocity_ > max_velocity_) return frames - 1;
  if (current_velocity_ <= 0.0f) return 0;
  const float ratio = std::clamp(current_velocity_ / max_velocity_, 0.0f, 1.0f);
  return static_cast<int64_t>(ratio * static_cast<float>(frames - 2));
}

void KestShipVisual::update_thrusters() {
  frame_parts();
  // Indexed: a handler of "frame_changed" may change the scene, and the
  // parts are then gathered again before the next sprite.
  for (std::size_t i = 0; i < frame_parts_.thruster_count + frame_parts_.more_thrusters.size(); ++i) {
    AnimatedSprite2D* thruster = frame_parts_.thruster(i);
    const godot::Ref<godot::SpriteFrames>& sprite_frames = thruster->get_sprite_frames();
    if (sprite_frames.is_null()) continue;
    const int64_t frames = sprite_frames->get_frame_count(default_animation());
    if (frames < 2) continue;
    const int64_t frame = thruster_frame(frames);
    const bool changes = thruster->get_frame() != frame;
    thruster->set_frame(frame);
    if (changes) frame_parts();
  }
}

void KestShipVisual::update_shield_flash(float delta) {
  AnimatedSprite2D* shield = frame_parts().shield;
  if (shield == nullptr) return;
  const float left = shield_flash_timer_;
  if (left > 0.0f) shield_flash_timer_ -= delta;
  shield->set_visible(left > 0.0f);
}

void KestShipVisual::update_damage_sparks(float delta) {
  if (sparks_alive_ > 0) {
    const FrameParts& parts = frame_parts();
    const std::size_t slots = std::min<std::size_t>(parts.spark_count, damage_spark_timers_.size());
    for (std::size_t i = 0; i < slots; ++i) {
      float& timer = damage_spark_timers_[i];
      if (timer <= 0.0f) continue;
      timer -= delta;
      if (timer <= 0.0f) --sparks_alive_;
      Node2D* spark = parts.sparks[i];
      if (spark == nullptr) continue;
      if (timer > 0.0f) {
        spark->set_rotation(std::fmod(timer, 0.1f) < 0.05f ? -0.4f : 0.4f);
      } else {
        spark->set_visible(false);
      }
    }
  }
  const float fraction = structure_hp_ / std::max(max_structure_, 1.0f);
  if (fraction <= 0.0f || fraction >= 0.5f) return;
  damage_spark_cooldown_ -= delta;
  if (damage_spark_cooldown_ > 0.0f) return;
  damage_spark_cooldown_ = 1.2f - 0.9f * (1.0f - 2.0f * fraction);
  spawn_damage_spark();
}

void KestShipVisual::spawn_damage_spark() {
  const FrameParts& parts = frame_parts();
  const std::size_t slots = std::min<std::size_t>(parts.spark_count, damage_spark_timers_.size());
  for (std::size_t i = 0; i < slots; ++i) {
    if (damage_spark_timers_[i] > 0.0f) continue;
    damage_spark_timers_[i] = 0.4f;
    ++sparks_alive_;
    Node2D* spark = parts.sparks[i];
    const float angle = static_cast<float>(UtilityFunctions::randf()) * 6.2831855f;
    const float distance = collider_radius_ * static_cast<float>(UtilityFunctions::randf()) * 0.8f;
    const float flip = static_cast<float>(UtilityFunctions::randf());
    if (spark == nullptr) return;
    spark->set_position(godot::Vector2(std::cos(angle) * distance, std::sin(angle) * distance));
    spark->set_rotation(flip < 0.5f ? -0.4f : 0.4f);
    spark->set_visible(true);
    return;
  }
}

void KestShipVisual::_draw() {
  marker_drawn_ = debug_server_pos_ && !is_local_;
  if (!marker_drawn_) return;
  draw_circle(to_local(server_position_), std::max(collider_radius_, 8.0f), godot::Color(0.0f, 1.0f, 0.0f, 0.4f), true,
              -1.0f, false);
}

}  // namespace kest::client
