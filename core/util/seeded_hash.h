#pragma once

// Hash maps of the game state draw a fresh hash seed when they are made, so
// their iteration order differs between maps and runs; nothing may depend on
// it. The hashers are noexcept so that the standard maps do not cache hash
// codes: a cached code is only valid for its own map's seed, and equality of
// two maps with different seeds must rehash with the other map's hasher.

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// String keys (definition ids): eight bytes at a time, each word mixed into
// the seeded state by the finalizer, the length in the first; the last
// partial word is read as overlapping whole loads. Transparent, so a lookup
// by string_view copies nothing.
struct SeededStringHash {
  using is_transparent = void;
  std::uint64_t seed = unpredictable_seed();

  std::size_t operator()(std::string_view text) const noexcept {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t h = mix_hash(seed ^ size);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) h = mix_hash(h ^ load<std::uint64_t>(bytes + at));
    const std::size_t left = size - at;
    if (left == 0) return h;
    if (size >= 8) return mix_hash(h ^ load<std::uint64_t>(bytes + size - 8));
    std::uint64_t tail;
    if (left >= 4) {
      tail = load<std::uint32_t>(bytes) |
             static_cast<std::uint64_t>(load<std::uint32_t>(bytes + left - 4)) << 32;
    } else {
      tail = static_cast<unsigned char>(bytes[0]) |
             static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[left / 2])) << 8 |
             static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[left - 1])) << 16;
    }
    return mix_hash(h ^ tail);
  }

 private:
  template <class Word>
  static Word load(const char* from) noexcept {
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word;
  }
};

template <class Key, class Value>
using SeededMap = std::unordered_map<Key, Value, SeededHash>;

template <class Value>
using SeededStringMap = std::unordered_map<std::string, Value, SeededStringHash, std::equal_to<>>;

template <class Key>
using SeededSet = std::unordered_set<Key, SeededHash>;

}  // namespace kest::core
