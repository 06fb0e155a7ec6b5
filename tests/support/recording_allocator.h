#pragma once

// Replaces the global operator new of the test program that includes this
// header (once, in one file), plain and aligned, so a test can read the
// largest single request and the total of all requests made since it last
// reset the record.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace kest::protocol::test {

inline std::atomic<std::size_t> largest_request{0};
inline std::atomic<std::size_t> total_requested{0};

// Clears both records.
inline void reset_allocation_record() {
  largest_request = 0;
  total_requested = 0;
}

inline void note_request(std::size_t size) {
  total_requested.fetch_add(size, std::memory_order_relaxed);
  std::size_t seen = largest_request.load(std::memory_order_relaxed);
  while (size > seen && !largest_request.compare_exchange_weak(seen, size)) {
  }
}

inline void* recorded_allocate(std::size_t size) {
  note_request(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Records laid out on cache lines (ships, projectiles) come through here.
inline void* recorded_allocate_aligned(std::size_t size, std::align_val_t align) {
  note_request(size);
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc takes whole multiples of the alignment only.
  const std::size_t rounded = size == 0 ? alignment : (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace kest::protocol::test

// The replacements pair malloc with free themselves; the compiler only sees a
// new expression matched with free once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return kest::protocol::test::recorded_allocate(size); }
void* operator new[](std::size_t size) { return kest::protocol::test::recorded_allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t align) {
  return kest::protocol::test::recorded_allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return kest::protocol::test::recorded_allocate_aligned(size, align);
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
