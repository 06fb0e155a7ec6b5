// A 2D node playing an animation of its SpriteFrames. Playback runs in the
// engine's own per-node processing of the process phase, from the frame
// count and speed of the animation; a non-looping animation emits
// "animation_finished" once when it passes its last frame. With `autoplay`
// set, playback starts when the node first enters the tree.
#pragma once

#include <cstdint>

#include "engine/resources/sprite_frames.h"
#include "engine/scene/node_2d.h"

namespace godot {

class AnimatedSprite2D : public Node2D {
  GDCLASS(AnimatedSprite2D, Node2D)

 public:
  void set_sprite_frames(const Ref<SpriteFrames>& frames);
  const Ref<SpriteFrames>& get_sprite_frames() const { return frames_; }
  void set_animation(const StringName& animation);
  StringName get_animation() const { return animation_; }
  void set_autoplay(const String& animation) { autoplay_ = animation; }
  String get_autoplay() const { return autoplay_; }
  // Clamped to the animation's frames; restarts the frame's time.
  void set_frame(int64_t frame);
  int64_t get_frame() const { return frame_; }
  void set_speed_scale(float scale) { speed_scale_ = scale; }
  float get_speed_scale() const { return speed_scale_; }

  // An empty name plays the current animation. A finished animation restarts.
  void play(const StringName& animation = StringName());
  void pause();
  // Stops and rewinds to frame 0.
  void stop();
  bool is_playing() const { return playing_; }

 protected:
  static void _bind_methods();
  void _internal_process(double delta) override;
  void _notify_entered_tree() override;

 private:
  int64_t frame_count() const;

  // The playback state together.
  Ref<SpriteFrames> frames_;
  int64_t frame_ = 0;
  double frame_progress_ = 0.0;
  float speed_scale_ = 1.0f;
  bool playing_ = false;
  bool finished_ = false;
  bool autoplay_done_ = false;
  StringName animation_ = StringName("default");
  String autoplay_;
};

}  // namespace godot
