/*
 * Produces random numbers from one shared PCG32 state and passes located warnings and errors on to
 * the log. Every draw advances that state, so mixing calls changes what later calls return. The
 * state is seeded from the clock and thread id on first use; seed makes the sequence repeatable.
 */
#include "engine/core/utility_functions.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace godot {

namespace {

// PCG32 (XSH RR): the engine's one global generator.
class Pcg32 {
 public:
  // The first step moves the state off zero, and the second mixes the added seed in before any
  // output is used.
  void seed(uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed;
    next();
  }
  uint32_t next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // Uniform in [0, bound) without modulo bias.
  uint64_t below(uint64_t bound) {
    if (bound <= 1) return 0;
    if (bound <= (1ULL << 32)) {
      const uint32_t b = static_cast<uint32_t>(bound - 1) + 1;  // 2^32 wraps to 0
      if (b == 0) return next();
      // Equals 2^32 mod b. For b = 6 it is 4, so draws 0 to 3 are rejected and the remaining count
      // divides evenly by 6.
      const uint32_t threshold = static_cast<uint32_t>(-b) % b;
      for (;;) {
        const uint32_t r = next();
        if (r >= threshold) return r % b;
      }
    }
    for (;;) {
      const uint64_t r = (static_cast<uint64_t>(next()) << 32) | next();
      const uint64_t threshold = (0 - bound) % bound;
      if (r >= threshold) return r % bound;
    }
  }

 private:
  static constexpr uint64_t increment = 1442695040888963407ULL;
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

Pcg32& generator() {
  static Pcg32* pcg = [] {
    auto* created = new Pcg32();
    created->seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                  std::hash<std::thread::id>{}(std::this_thread::get_id()));
    return created;
  }();
  return *pcg;
}

}  // namespace

double UtilityFunctions::randf() {
  internal::ensure_main_thread();
  // 32 random bits scaled into [0, 1).
  return static_cast<double>(generator().next()) / 4294967296.0;
}

double UtilityFunctions::randf_range(double from, double to) { return from + randf() * (to - from); }

int64_t UtilityFunctions::randi_range(int64_t from, int64_t to) {
  internal::ensure_main_thread();
  if (from > to) std::swap(from, to);
  // Unsigned subtraction avoids signed overflow: -2 to 3 gives 5, then below(6) adds 0 to 5.
  const uint64_t span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
  // Here span + 1 would wrap to 0, and below(0) returns only 0.
  if (span == UINT64_MAX) {
    return static_cast<int64_t>((static_cast<uint64_t>(generator().next()) << 32) | generator().next());
  }
  return static_cast<int64_t>(static_cast<uint64_t>(from) + generator().below(span + 1));
}

int64_t UtilityFunctions::randi() {
  internal::ensure_main_thread();
  return generator().next();
}

void UtilityFunctions::seed(int64_t seed) {
  internal::ensure_main_thread();
  generator().seed(static_cast<uint64_t>(seed));
}

void UtilityFunctions::randomize() {
  internal::ensure_main_thread();
  generator().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void UtilityFunctions::push(LogKind kind, const LocatedVariant& first, const String& text) {
  internal::log_line(kind, text.view(), first.where.function_name(), first.where.file_name(),
                     static_cast<int32_t>(first.where.line()));
}

}  // namespace godot
