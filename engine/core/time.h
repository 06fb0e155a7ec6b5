// The Time singleton: monotonic ticks since the engine started and the wall
// clock. Tests can replace the tick source.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/object/object.h"

namespace godot {

class Time : public Object {
  GDCLASS(Time, Object)

 public:
  static Time* get_singleton();

  uint64_t get_ticks_msec() const;
  uint64_t get_ticks_usec() const;
  // Seconds since the Unix epoch.
  double get_unix_time_from_system() const;

  // Microseconds since start; an empty source restores the monotonic clock.
  using TickSource = std::function<uint64_t()>;
  void set_tick_source(TickSource source);

 protected:
  static void _bind_methods();

 private:
  TickSource source_;
};

}  // namespace godot
