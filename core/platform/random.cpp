#include "core/platform/random.h"

#include <chrono>
#include <functional>
#include <thread>

#include "core/util/seeded_hash.h"

namespace kest::core {
namespace {

// splitmix64: a full-period 64-bit generator with good statistical quality,
// small enough to live in a thread_local. Its output step is the hash
// finalizer.
std::uint64_t splitmix64_next(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  return mix_hash(state);
}

std::uint64_t fresh_seed() {
  const auto clock =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto thread =
      static_cast<std::uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  std::uint64_t mixed = clock ^ (thread * 0x9E3779B97F4A7C15ull);
  return splitmix64_next(mixed);
}

std::uint64_t& thread_state() {
  thread_local std::uint64_t state = fresh_seed();
  return state;
}

std::uint64_t& seed_source_state() {
  thread_local std::uint64_t state = fresh_seed() ^ 0xD1B54A32D192ED03ull;
  return state;
}

}  // namespace

std::uint64_t random_u64() { return splitmix64_next(thread_state()); }

float random_unit() {
  // The top 24 bits fill a float's mantissa exactly, so the result is a
  // multiple of 2^-24 below 1.
  return static_cast<float>(random_u64() >> 40) * 0x1.0p-24f;
}

void seed_thread_random(std::uint64_t seed) { thread_state() = seed; }

std::uint64_t unpredictable_seed() { return splitmix64_next(seed_source_state()); }

}  // namespace kest::core
