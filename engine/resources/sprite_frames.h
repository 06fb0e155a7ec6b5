// The animations of an AnimatedSprite2D: per name its frames (textures with
// relative durations), its speed in frames per second and whether it loops.
// A new SpriteFrames holds one empty animation "default".
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/resources/texture_2d.h"
#include "engine/variant/packed_arrays.h"

namespace godot {

class SpriteFrames : public Resource {
  GDCLASS(SpriteFrames, Resource)

 public:
  SpriteFrames();

  void add_animation(const StringName& animation);
  bool has_animation(const StringName& animation) const;
  void remove_animation(const StringName& animation);
  PackedStringArray get_animation_names() const;

  void add_frame(const StringName& animation, const Ref<Texture2D>& texture, float duration = 1.0f);
  // 0 when the animation is missing.
  int64_t get_frame_count(const StringName& animation) const;
  Ref<Texture2D> get_frame_texture(const StringName& animation, int64_t index) const;
  // 1.0 when missing.
  float get_frame_duration(const StringName& animation, int64_t index) const;

  void set_animation_speed(const StringName& animation, double fps);
  double get_animation_speed(const StringName& animation) const;
  void set_animation_loop(const StringName& animation, bool loop);
  bool get_animation_loop(const StringName& animation) const;

  // A texture-less animation of `count` frames (headless fixtures).
  static Ref<SpriteFrames> with_frames(const StringName& animation, int64_t count, double fps, bool loop);

 protected:
  static void _bind_methods();

 private:
  struct Frame {
    Ref<Texture2D> texture;
    float duration = 1.0f;
  };
  struct Animation {
    std::vector<Frame> frames;
    double speed = 5.0;
    bool loop = true;
  };
  // The last animation looked up is kept: sprites ask for the same one every frame.
  const Animation* find(const StringName& animation) const;

  std::unordered_map<StringName, Animation> animations_;
  mutable StringName last_name_;
  mutable const Animation* last_found_ = nullptr;  // null: not found (or nothing kept)
  mutable bool last_kept_ = false;
};

}  // namespace godot
