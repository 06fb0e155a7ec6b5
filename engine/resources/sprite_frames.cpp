/*
 * Keeps named animations in a hash map and answers questions about them for playback and scripts.
 * Readers that take an animation name go through find(), which remembers its last result, hit or
 * miss, so repeated questions about one name skip the map. Mutators go to the map directly and
 * change the stored element in place, so a remembered pointer sees new frames, speed and loop
 * values. Adding or removing an animation must drop the remembered result. An unknown name is
 * never an error: setters ignore it and getters return a neutral value.
 */
#include "engine/resources/sprite_frames.h"

#include <algorithm>
#include <string>

#include "engine/object/class_db.h"

namespace godot {

SpriteFrames::SpriteFrames() { animations_[StringName("default")] = Animation{}; }

// The remembered pointer survives later insertions because unordered_map keeps its elements in
// place even when it rehashes; only erasing the element itself ends its life. A miss is remembered
// too, as a null pointer, which is why last_kept_ is needed beside last_found_ to tell "known
// missing" from "nothing kept".
const SpriteFrames::Animation* SpriteFrames::find(const StringName& animation) const {
  if (last_kept_ && animation == last_name_) return last_found_;
  const auto found = animations_.find(animation);
  last_name_ = animation;
  last_found_ = found == animations_.end() ? nullptr : &found->second;
  last_kept_ = true;
  return last_found_;
}

void SpriteFrames::add_animation(const StringName& animation) {
  internal::ensure_main_thread();
  // An existing animation keeps its frames, speed and loop flag; try_emplace adds only under a new
  // name.
  animations_.try_emplace(animation);
  last_kept_ = false;  // a name kept as missing may exist now
}

bool SpriteFrames::has_animation(const StringName& animation) const { return find(animation) != nullptr; }

void SpriteFrames::remove_animation(const StringName& animation) {
  internal::ensure_main_thread();
  animations_.erase(animation);
  // The erased element may be the one last_found_ points to, so the next find() has to search
  // again.
  last_kept_ = false;
}

// The map has no stable order, so the names are sorted to give the same list each time: "walk",
// "default" and "idle" come back as "default", "idle", "walk".
PackedStringArray SpriteFrames::get_animation_names() const {
  std::vector<std::string> sorted;
  for (const auto& entry : animations_) sorted.push_back(entry.first.str());
  std::sort(sorted.begin(), sorted.end());
  PackedStringArray names;
  for (const std::string& name : sorted) names.push_back(String(name.c_str()));
  return names;
}

void SpriteFrames::add_frame(const StringName& animation, const Ref<Texture2D>& texture, float duration) {
  internal::ensure_main_thread();
  auto found = animations_.find(animation);
  // The animation must be added first; a frame for an unknown name is dropped.
  if (found == animations_.end()) return;
  found->second.frames.push_back(Frame{texture, duration});
}

int64_t SpriteFrames::get_frame_count(const StringName& animation) const {
  const Animation* found = find(animation);
  return found == nullptr ? 0 : static_cast<int64_t>(found->frames.size());
}

Ref<Texture2D> SpriteFrames::get_frame_texture(const StringName& animation, int64_t index) const {
  const Animation* found = find(animation);
  // The sign is tested before the cast, since -1 as size_t would be a huge index. With 4 frames, 0
  // to 3 are valid and 4 gives a null texture.
  if (found == nullptr || index < 0 || index >= static_cast<int64_t>(found->frames.size())) return Ref<Texture2D>();
  return found->frames[static_cast<std::size_t>(index)].texture;
}

float SpriteFrames::get_frame_duration(const StringName& animation, int64_t index) const {
  const Animation* found = find(animation);
  if (found == nullptr || index < 0 || index >= static_cast<int64_t>(found->frames.size())) return 1.0f;
  return found->frames[static_cast<std::size_t>(index)].duration;
}

void SpriteFrames::set_animation_speed(const StringName& animation, double fps) {
  internal::ensure_main_thread();
  if (auto found = animations_.find(animation); found != animations_.end()) found->second.speed = fps;
}

double SpriteFrames::get_animation_speed(const StringName& animation) const {
  const Animation* found = find(animation);
  return found == nullptr ? 0.0 : found->speed;
}

void SpriteFrames::set_animation_loop(const StringName& animation, bool loop) {
  internal::ensure_main_thread();
  if (auto found = animations_.find(animation); found != animations_.end()) found->second.loop = loop;
}

bool SpriteFrames::get_animation_loop(const StringName& animation) const {
  const Animation* found = find(animation);
  return found != nullptr && found->loop;
}

// The animation is added first because the setters and add_frame ignore unknown names. The result
// also holds the constructor's "default". For example, 3 frames at 10 fps, each of duration 1.0,
// play for about 0.3 seconds at normal speed; a count of 0 or less adds no frames.
Ref<SpriteFrames> SpriteFrames::with_frames(const StringName& animation, int64_t count, double fps, bool loop) {
  Ref<SpriteFrames> frames;
  frames.instantiate();
  frames->add_animation(animation);
  frames->set_animation_speed(animation, fps);
  frames->set_animation_loop(animation, loop);
  for (int64_t i = 0; i < count; ++i) frames->add_frame(animation, Ref<Texture2D>());
  return frames;
}

void SpriteFrames::_bind_methods() {
  ClassDB::bind_method(D_METHOD("add_animation", "anim"), &SpriteFrames::add_animation);
  ClassDB::bind_method(D_METHOD("has_animation", "anim"), &SpriteFrames::has_animation);
  ClassDB::bind_method(D_METHOD("remove_animation", "anim"), &SpriteFrames::remove_animation);
  ClassDB::bind_method(D_METHOD("get_animation_names"), &SpriteFrames::get_animation_names);
  // The default duration repeats the one in the header, so the two must change together.
  ClassDB::bind_method(D_METHOD("add_frame", "anim", "texture", "duration"), &SpriteFrames::add_frame, DEFVAL(1.0));
  ClassDB::bind_method(D_METHOD("get_frame_count", "anim"), &SpriteFrames::get_frame_count);
  ClassDB::bind_method(D_METHOD("get_frame_texture", "anim", "idx"), &SpriteFrames::get_frame_texture);
  ClassDB::bind_method(D_METHOD("get_frame_duration", "anim", "idx"), &SpriteFrames::get_frame_duration);
  ClassDB::bind_method(D_METHOD("set_animation_speed", "anim", "fps"), &SpriteFrames::set_animation_speed);
  ClassDB::bind_method(D_METHOD("get_animation_speed", "anim"), &SpriteFrames::get_animation_speed);
  ClassDB::bind_method(D_METHOD("set_animation_loop", "anim", "loop"), &SpriteFrames::set_animation_loop);
  ClassDB::bind_method(D_METHOD("get_animation_loop", "anim"), &SpriteFrames::get_animation_loop);
}

}  // namespace godot
