/*
 * Answers questions about the running main loop from one process-wide object. Frame counts and the
 * physics flag are read from the current SceneTree on each call, with 0 or false when there is no
 * tree. The frame rate is kept here instead, built up from the times passed to record_frame.
 */
#include "engine/core/engine.h"

#include "engine/extension/engine_interface.h"
#include "engine/object/class_db.h"
#include "engine/scene/scene_tree.h"

namespace godot {

// Held by pointer and not deleted here, so no static destructor takes it away from code that still
// runs at exit.
Engine* Engine::get_singleton() {
  static Engine* engine = new Engine();
  return engine;
}

SceneTree* Engine::get_main_loop() const {
  internal::ensure_main_thread();
  return SceneTree::get_singleton();
}

double Engine::get_frames_per_second() const {
  internal::ensure_main_thread();
  // An override of 0 still counts as set; only an empty optional falls back to the measured rate.
  return fps_override_.value_or(measured_fps_);
}

void Engine::set_frames_per_second_override(std::optional<double> fps) {
  internal::ensure_main_thread();
  fps_override_ = fps;
}

uint64_t Engine::get_process_frames() const {
  const SceneTree* tree = get_main_loop();
  return tree == nullptr ? 0 : tree->get_process_frames();
}

uint64_t Engine::get_physics_frames() const {
  const SceneTree* tree = get_main_loop();
  return tree == nullptr ? 0 : tree->get_physics_frames();
}

bool Engine::is_in_physics_frame() const {
  const SceneTree* tree = get_main_loop();
  return tree != nullptr && tree->is_in_physics_frame();
}

Dictionary Engine::get_version_info() const {
  internal::ensure_main_thread();
  Dictionary info;
  info["major"] = extension::engine_version_major;
  info["minor"] = extension::engine_version_minor;
  info["patch"] = extension::engine_version_patch;
  info["string"] = extension::engine_version_text;
  return info;
}

void Engine::record_frame(double delta) {
  internal::ensure_main_thread();
  window_time_ += delta;
  ++window_frames_;
  // Divides by the real window length, not by one second: four frames of 0.3 s close the window at
  // 1.2 s and give about 3.33. The rate stays 0 until the first window closes.
  if (window_time_ >= 1.0) {
    measured_fps_ = static_cast<double>(window_frames_) / window_time_;
    window_time_ = 0;
    window_frames_ = 0;
  }
}

void Engine::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_main_loop"), &Engine::get_main_loop);
  ClassDB::bind_method(D_METHOD("get_frames_per_second"), &Engine::get_frames_per_second);
  ClassDB::bind_method(D_METHOD("get_process_frames"), &Engine::get_process_frames);
  ClassDB::bind_method(D_METHOD("get_physics_frames"), &Engine::get_physics_frames);
  ClassDB::bind_method(D_METHOD("is_in_physics_frame"), &Engine::is_in_physics_frame);
  ClassDB::bind_method(D_METHOD("get_version_info"), &Engine::get_version_info);
}

}  // namespace godot
