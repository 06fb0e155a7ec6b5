// The Engine singleton: the main loop, frame counters and frame rate.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/object/object.h"
#include "engine/variant/dictionary.h"

namespace godot {

class SceneTree;

class Engine : public Object {
  GDCLASS(Engine, Object)

 public:
  static Engine* get_singleton();

  // The running scene tree, or null.
  SceneTree* get_main_loop() const;
  // Measured over the last second of frames, unless tests set it.
  double get_frames_per_second() const;
  void set_frames_per_second_override(std::optional<double> fps);
  uint64_t get_process_frames() const;
  uint64_t get_physics_frames() const;
  bool is_in_physics_frame() const;
  // "major", "minor", "patch", "string".
  Dictionary get_version_info() const;

  // Called by the scene tree once per frame with the real time elapsed.
  void record_frame(double delta);

 protected:
  static void _bind_methods();

 private:
  std::optional<double> fps_override_;
  double measured_fps_ = 0;
  double window_time_ = 0;
  int64_t window_frames_ = 0;
};

}  // namespace godot
