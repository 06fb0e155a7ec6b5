/*
 * Turns elapsed time into frame changes and signals for one animation of a SpriteFrames. play()
 * switches on internal processing, and _internal_process then adds to frame_progress_, where 1.0
 * means the current frame's time is used up. Pausing, stopping or finishing switches the
 * processing off again. finished_ remembers that a non-looping animation ran out, so that the next
 * play() rewinds instead of resuming.
 */
#include "engine/scene/animated_sprite_2d.h"

#include <algorithm>

namespace godot {

namespace {
// Each signal name is built once and then shared by later emissions.
const StringName& finished_signal() {
  static const StringName name("animation_finished");
  return name;
}
const StringName& looped_signal() {
  static const StringName name("animation_looped");
  return name;
}
const StringName& frame_changed_signal() {
  static const StringName name("frame_changed");
  return name;
}
}  // namespace

int64_t AnimatedSprite2D::frame_count() const { return frames_.is_null() ? 0 : frames_->get_frame_count(animation_); }

void AnimatedSprite2D::set_sprite_frames(const Ref<SpriteFrames>& frames) {
  internal::ensure_main_thread();
  frames_ = frames;
  const int64_t count = frame_count();
  // The position is kept where possible: frame 5 becomes 2 when the new animation has 3 frames,
  // and 0 when it has none.
  frame_ = count == 0 ? 0 : std::clamp<int64_t>(frame_, 0, count - 1);
  frame_progress_ = 0.0;
}

void AnimatedSprite2D::set_animation(const StringName& animation) {
  internal::ensure_main_thread();
  // Naming the current animation again changes nothing, so play() with the same name resumes a
  // paused animation mid-frame.
  if (animation == animation_) return;
  animation_ = animation;
  finished_ = false;
  frame_ = 0;
  frame_progress_ = 0.0;
}

void AnimatedSprite2D::set_frame(int64_t frame) {
  internal::ensure_main_thread();
  // Reset before the early returns, so that setting the current frame again still restarts its
  // time.
  frame_progress_ = 0.0;
  if (frame == frame_) return;  // the current frame is always in range
  const int64_t count = frame_count();
  const int64_t clamped = count == 0 ? 0 : std::clamp<int64_t>(frame, 0, count - 1);
  // Clamping can lead back to the current frame: on frame 3 of 4, a request for 9 gives 3 and
  // emits nothing.
  if (clamped == frame_) return;
  frame_ = clamped;
  queue_redraw();
  emit_signal(frame_changed_signal());
}

void AnimatedSprite2D::play(const StringName& animation) {
  internal::ensure_main_thread();
  if (!animation.is_empty()) set_animation(animation);
  // Still set only if the same animation is replayed after its end, since set_animation clears it
  // on a change of name.
  if (finished_) {
    finished_ = false;
    set_frame(0);
  }
  playing_ = true;
  set_process_internal(true);
}

void AnimatedSprite2D::pause() {
  internal::ensure_main_thread();
  playing_ = false;
  set_process_internal(false);
}

void AnimatedSprite2D::stop() {
  internal::ensure_main_thread();
  playing_ = false;
  finished_ = false;
  set_process_internal(false);
  set_frame(0);
}

void AnimatedSprite2D::_notify_entered_tree() {
  Node2D::_notify_entered_tree();
  if (autoplay_done_) return;
  // Marked even when autoplay is empty, so a name set after the first entry starts nothing on a
  // later one.
  autoplay_done_ = true;
  if (!autoplay_.is_empty()) play(StringName(autoplay_));
}

void AnimatedSprite2D::_internal_process(double delta) {
  if (!playing_) return;
  const int64_t count = frame_count();
  const double fps = (frames_.is_null() ? 0.0 : frames_->get_animation_speed(animation_)) * speed_scale_;
  if (count == 0 || fps <= 0.0) return;
  // At 5 fps, a delta of 0.1 and a duration of 2 add 0.25, so the frame lasts 0.4 seconds. The
  // lower bound prevents a division by zero.
  frame_progress_ += delta * fps / std::max(1e-6f, frames_->get_frame_duration(animation_, frame_));
  // One long step can pass several frames: progress 2.5 on frame 0 of 4 emits frame_changed for
  // frames 1 and 2 and leaves 0.5. playing_ is tested again because a signal handler may pause or
  // stop the sprite.
  while (frame_progress_ >= 1.0 && playing_) {
    frame_progress_ -= 1.0;
    if (frame_ + 1 < count) {
      frame_ += 1;
      emit_signal(frame_changed_signal());
    } else if (frames_->get_animation_loop(animation_)) {
      frame_ = 0;
      emit_signal(looped_signal());
    } else {
      // The state is final before the signal goes out, so a handler can call play() and restart.
      // The return follows at once to leave that new state alone.
      playing_ = false;
      finished_ = true;
      frame_progress_ = 1.0;
      set_process_internal(false);
      emit_signal(finished_signal());
      return;
    }
  }
}

void AnimatedSprite2D::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_sprite_frames", "sprite_frames"), &AnimatedSprite2D::set_sprite_frames);
  ClassDB::bind_method(D_METHOD("get_sprite_frames"), &AnimatedSprite2D::get_sprite_frames);
  ClassDB::bind_method(D_METHOD("set_animation", "name"), &AnimatedSprite2D::set_animation);
  ClassDB::bind_method(D_METHOD("get_animation"), &AnimatedSprite2D::get_animation);
  ClassDB::bind_method(D_METHOD("set_autoplay", "name"), &AnimatedSprite2D::set_autoplay);
  ClassDB::bind_method(D_METHOD("get_autoplay"), &AnimatedSprite2D::get_autoplay);
  ClassDB::bind_method(D_METHOD("set_frame", "frame"), &AnimatedSprite2D::set_frame);
  ClassDB::bind_method(D_METHOD("get_frame"), &AnimatedSprite2D::get_frame);
  ClassDB::bind_method(D_METHOD("set_speed_scale", "speed_scale"), &AnimatedSprite2D::set_speed_scale);
  ClassDB::bind_method(D_METHOD("get_speed_scale"), &AnimatedSprite2D::get_speed_scale);
  ClassDB::bind_method(D_METHOD("play", "name"), &AnimatedSprite2D::play, DEFVAL(StringName()));
  ClassDB::bind_method(D_METHOD("pause"), &AnimatedSprite2D::pause);
  ClassDB::bind_method(D_METHOD("stop"), &AnimatedSprite2D::stop);
  ClassDB::bind_method(D_METHOD("is_playing"), &AnimatedSprite2D::is_playing);
  // Properties name their accessors by string, so these must match the names bound above.
  ADD_PROPERTY(PropertyInfo(Variant::OBJECT, "sprite_frames", PROPERTY_HINT_RESOURCE_TYPE, "SpriteFrames",
                            PROPERTY_USAGE_DEFAULT, "SpriteFrames"),
               "set_sprite_frames", "get_sprite_frames");
  ADD_PROPERTY(PropertyInfo(Variant::STRING_NAME, "animation"), "set_animation", "get_animation");
  ADD_PROPERTY(PropertyInfo(Variant::STRING, "autoplay"), "set_autoplay", "get_autoplay");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "frame"), "set_frame", "get_frame");
  ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "speed_scale"), "set_speed_scale", "get_speed_scale");
  ADD_SIGNAL(MethodInfo("animation_finished"));
  ADD_SIGNAL(MethodInfo("animation_looped"));
  ADD_SIGNAL(MethodInfo("frame_changed"));
}

}  // namespace godot
