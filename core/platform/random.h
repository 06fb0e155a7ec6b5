#pragma once

// The core's small pseudo-random generator: one state per thread, seeded
// from the clock and the thread at its first use; tests reseed the calling
// thread's state for repeatable draws.

#include <cstdint>

namespace kest::core {

// Uniform in [0, 1), from the calling thread's generator.
float random_unit();

// 64 uniform random bits, from the calling thread's generator.
std::uint64_t random_u64();

// Restarts the calling thread's generator from `seed`.
void seed_thread_random(std::uint64_t seed);

// 64 random bits from a second per-thread generator that is never reseeded:
// for hash seeds, so that making a map does not shift a seeded sequence.
std::uint64_t unpredictable_seed();

}  // namespace kest::core
