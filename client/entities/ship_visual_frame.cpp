// The ship visual's physics-frame update and its debug marker.
#include <algorithm>
#include <cmath>

#include "client/entities/scene_loading.h"
#include "client/entities/ship_visual.h"
#include "client/entities/target_reticule.h"
#include "client/entities/team_colors.h"
#include "client/entities/turret_visuals.h"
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

// A docked or destroyed ship skips everything here, so its timers pause rather than run out.
void KestShipVisual::_physics_process(double delta) {
  if (is_docked_) return;
  const float step = static_cast<float>(delta);
  count_down_turret_show(turret_show_timer_, turret_visuals_, step);
  if (!is_local_) update_reticule_tint();
  update_thrusters();
  update_shield_flash(step);
  update_damage_sparks(step);
  // The marker follows the ship every frame; with no marker now or on
  // screen, a redraw would draw nothing.
  if (!is_local_ && (debug_server_pos_ || marker_drawn_)) queue_redraw();
}

// Recolours on every tenth call only; the counter advances even when the reticule is gone.
void KestShipVisual::update_reticule_tint() {
  ++reticule_tint_counter_;
  if (reticule_tint_counter_ % 10 != 0) return;
  KestTargetReticule* reticule = target_reticule_.get_or_null();
  if (reticule == nullptr) return;
  reticule->set_reticule_color(team_color(team_));
  reticule->queue_redraw();
}

// The last frame is reserved for speeds above the maximum. With 10 frames and a maximum of 200,
// speed 100 gives frame 4, 200 gives 8 and 201 gives 9. The first two checks also leave a positive
// maximum for the division.
int64_t KestShipVisual::thruster_frame(int64_t frames) const {
  if (current_velocity_ > max_velocity_) return frames - 1;
  if (current_velocity_ <= 0.0f) return 0;
  const float ratio = std::clamp(current_velocity_ / max_velocity_, 0.0f, 1.0f);
  return static_cast<int64_t>(ratio * static_cast<float>(frames - 2));
}

void KestShipVisual::update_thrusters() {
  // Looked up again for each sprite: a handler of "frame_changed" may change
  // the scene.
  for (int i = 0;; ++i) {
    const Node2D* thrusters = thrusters_node_.get_or_null();
    if (thrusters == nullptr || i >= thrusters->get_child_count()) return;
    auto* thruster = as_class<AnimatedSprite2D>(thrusters->get_child(i));
    if (thruster == nullptr) continue;
    const godot::Ref<godot::SpriteFrames>& sprite_frames = thruster->get_sprite_frames();
    if (sprite_frames.is_null()) continue;
    const int64_t frames = sprite_frames->get_frame_count(default_animation());
    if (frames < 2) continue;
    thruster->set_frame(thruster_frame(frames));
  }
}

void KestShipVisual::update_shield_flash(float delta) {
  AnimatedSprite2D* shield = shield_sprite_.get_or_null();
  if (shield == nullptr) return;
  // The value before the subtraction decides visibility, so the frame in which the timer runs out
  // still shows the shield and the next one hides it.
  const float left = shield_flash_timer_;
  if (left > 0.0f) shield_flash_timer_ -= delta;
  shield->set_visible(left > 0.0f);
}

void KestShipVisual::update_damage_sparks(float delta) {
  if (sparks_alive_ > 0) {
    const std::size_t slots = spark_slots();
    for (std::size_t i = 0; i < slots; ++i) {
      float& timer = damage_spark_timers_[i];
      if (timer <= 0.0f) continue;
      timer -= delta;
      // Happens once per spark, as expired timers are skipped above. It comes before the null
      // check so that a freed spark still leaves the count.
      if (timer <= 0.0f) --sparks_alive_;
      Node2D* spark = damage_sparks_[i].get_or_null();
      if (spark == nullptr) continue;
      if (timer > 0.0f) {
        // Flips the tilt every 0.05 seconds: a timer of 0.32 leaves 0.02 and gives -0.4, while
        // 0.27 leaves 0.07 and gives 0.4.
        spark->set_rotation(std::fmod(timer, 0.1f) < 0.05f ? -0.4f : 0.4f);
      } else {
        spark->set_visible(false);
      }
    }
  }
  // The lower bound of 1 prevents a division by zero.
  const float fraction = structure_hp_ / std::max(max_structure_, 1.0f);
  if (fraction <= 0.0f || fraction >= 0.5f) return;
  damage_spark_cooldown_ -= delta;
  if (damage_spark_cooldown_ > 0.0f) return;
  // Heavier damage shortens the wait: 0.75 seconds at a quarter of the structure, nearing 1.2 at
  // half and 0.3 at zero.
  damage_spark_cooldown_ = 1.2f - 0.9f * (1.0f - 2.0f * fraction);
  spawn_damage_spark();
}

std::size_t KestShipVisual::spark_slots() const {
  return std::min({damage_sparks_.size(), max_damage_sparks, damage_spark_timers_.size()});
}

// Takes the first idle slot; when all are busy, nothing appears and the next try waits for the new
// cooldown.
void KestShipVisual::spawn_damage_spark() {
  const std::size_t slots = spark_slots();
  for (std::size_t i = 0; i < slots; ++i) {
    if (damage_spark_timers_[i] > 0.0f) continue;
    damage_spark_timers_[i] = 0.4f;
    ++sparks_alive_;
    Node2D* spark = damage_sparks_[i].get_or_null();
    const float angle = static_cast<float>(UtilityFunctions::randf()) * 6.2831855f;
    // Keeps the spark within 80 percent of the radius, so at most 8 units out for a radius of 10.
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
  // Remembering the last result lets _physics_process() request one more redraw after the marker
  // is switched off, which wipes it from the screen.
  marker_drawn_ = debug_server_pos_ && !is_local_;
  if (!marker_drawn_) return;
  // Drawing uses local coordinates, so the server position is converted from global ones first.
  draw_circle(to_local(server_position_), std::max(collider_radius_, 8.0f), godot::Color(0.0f, 1.0f, 0.0f, 0.4f), true,
              -1.0f, false);
}

}  // namespace kest::client
