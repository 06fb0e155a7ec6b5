#pragma once

// Hints that bring memory into the cache ahead of the code that reads it. A
// pass over a zone's ships or projectiles does enough work per record that
// the processor does not run ahead into the next one by itself, and the
// records it reaches through pointers lie far apart; fetching a record or two
// ahead lets those misses overlap the work on the current one. A hint never
// changes what the code computes.

#include <cstddef>
#include <span>
#include <utility>

namespace kest::core {

inline constexpr std::size_t kCacheLine = 64;

// The cache lines of the bytes [from, to), for reading.
inline void prefetch_bytes(const void* from, const void* to) {
  const char* at = static_cast<const char*>(from);
  const char* const end = static_cast<const char*>(to);
  for (; at < end; at += kCacheLine) __builtin_prefetch(at);
}

// Every cache line of `record`, one hint per line without a loop.
template <class T>
void prefetch_record(const T& record) {
  const char* const bytes = reinterpret_cast<const char*>(&record);
  [bytes]<std::size_t... Line>(std::index_sequence<Line...>) {
    (__builtin_prefetch(bytes + Line * kCacheLine), ...);
  }
  (std::make_index_sequence<(sizeof(T) + kCacheLine - 1) / kCacheLine>{});
}

// The record at `index` of `items`, when the list has one.
template <class T>
void prefetch_record_at(std::span<const T> items, std::size_t index) {
  if (index < items.size()) prefetch_record(items[index]);
}

// Every cache line of a list's storage.
template <class T>
void prefetch_storage(std::span<const T> items) {
  prefetch_bytes(items.data(), items.data() + items.size());
}

}  // namespace kest::core
