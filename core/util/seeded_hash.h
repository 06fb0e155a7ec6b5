#pragma once

// Hash maps of the game state draw a fresh hash seed when they are made, so
// their iteration order differs between maps and runs; nothing may depend on
// it. The hashers are noexcept so that the standard maps do not cache hash
// codes: a cached code is only valid for its own map's seed, and equality of
// two maps with different seeds must rehash with the other map's hasher.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/platform/random.h"

namespace kest::core {

// The 64-bit finalizer that spreads a seeded value over every bucket (the
// output step of splitmix64).
inline std::uint64_t mix_hash(std::uint64_t z) noexcept {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

struct SeededHash {
  std::uint64_t seed = unpredictable_seed();

  std::size_t operator()(std::uint64_t key) const noexcept { return mix_hash(key ^ seed); }
};

// String keys (definition ids): FNV-1a from the seed, then the finalizer.
// Transparent, so a lookup by string_view copies nothing.
struct SeededStringHash {
  using is_transparent = void;
  std::uint64_t seed = unpredictable_seed();

  std::size_t operator()(std::string_view text) const noexcept {
    std::uint64_t h = seed ^ 0xCBF29CE484222325ull;
    for (const char c : text) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001B3ull;
    }
    return mix_hash(h);
  }
};

template <class Key, class Value>
using SeededMap = std::unordered_map<Key, Value, SeededHash>;

template <class Value>
using SeededStringMap = std::unordered_map<std::string, Value, SeededStringHash, std::equal_to<>>;

template <class Key>
using SeededSet = std::unordered_set<Key, SeededHash>;

}  // namespace kest::core
