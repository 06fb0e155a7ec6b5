/*
 * Reads time from two clocks. Ticks count from a steady clock sampled during static
 * initialization, unless a replacement source is set; Unix time comes from the system clock, which
 * can jump when the host adjusts it. Milliseconds are derived from the microsecond reading, so a
 * replacement source drives both.
 */
#include "engine/core/time.h"

#include <chrono>

#include "engine/object/class_db.h"

namespace godot {

namespace {

// The engine starts when its library loads.
const auto engine_start = std::chrono::steady_clock::now();

uint64_t monotonic_usec_since_start() {
  const auto start = engine_start;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

Time* Time::get_singleton() {
  // Allocated once on first call and not deleted, so the pointer stays usable during static
  // destruction.
  static Time* time = new Time();
  return time;
}

uint64_t Time::get_ticks_usec() const {
  internal::ensure_main_thread();
  return source_ ? source_() : monotonic_usec_since_start();
}

// Truncates: 1999 microseconds read as 1 millisecond.
uint64_t Time::get_ticks_msec() const { return get_ticks_usec() / 1000; }

double Time::get_unix_time_from_system() const {
  internal::ensure_main_thread();
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since_epoch).count();
}

void Time::set_tick_source(TickSource source) {
  internal::ensure_main_thread();
  source_ = std::move(source);
}

void Time::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_ticks_msec"), &Time::get_ticks_msec);
  ClassDB::bind_method(D_METHOD("get_ticks_usec"), &Time::get_ticks_usec);
  ClassDB::bind_method(D_METHOD("get_unix_time_from_system"), &Time::get_unix_time_from_system);
}

}  // namespace godot
