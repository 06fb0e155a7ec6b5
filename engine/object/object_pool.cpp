/*
 * Serves object storage from free lists, one per block size in steps of 16 bytes up to 4096;
 * larger requests, and all requests under the address sanitizer, go to the global operator new. A
 * size picks its list by rounding up, and release must be given the same size as allocation to
 * reach the same list. Nothing here locks.
 */
#include "engine/object/object_pool.h"

#include <array>
#include <new>

namespace godot::internal {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own allocator is what finds uses of freed objects.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 4096;
constexpr std::size_t kChunkBytes = 64 * 1024;

// Blocks of one size, cut from chunks in address order; a freed block holds
// the link to the next free one.
class SizeClass {
 public:
  void* allocate(std::size_t block) {
    if (free_ != nullptr) {
      FreeBlock* reused = free_;
      free_ = reused->next;
      return reused;
    }
    if (next_ == end_) {
      // Whole blocks only, so next_ lands exactly on end_: 48-byte blocks give 65536 / 48 = 1365
      // blocks, or 65520 bytes.
      const std::size_t blocks = kChunkBytes / block;
      next_ = static_cast<std::byte*>(::operator new(blocks* block));
      end_ = next_ + blocks * block;
    }
    void* fresh = next_;
    next_ += block;
    return fresh;
  }

  // The link is written over the dead object's first bytes, so the list needs no memory of its
  // own.
  void release(void* block) noexcept { free_ = ::new (block) FreeBlock{free_}; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  FreeBlock* free_ = nullptr;
};

using SizeClasses = std::array<SizeClass, kLargestPooled / kGranule + 1>;

SizeClasses& size_classes() {
  static auto* classes = new SizeClasses();
  return *classes;
}

// Rounds up: 33 bytes give (33 + 15) / 16 = 3 granules, a 48-byte block.
std::size_t granules(std::size_t size) { return (size + kGranule - 1) / kGranule; }

bool pooled(std::size_t size) { return kPooled && size <= kLargestPooled; }

}  // namespace

void* allocate_object(std::size_t size) {
  if (!pooled(size)) return ::operator new(size);
  const std::size_t count = granules(size);
  return size_classes()[count].allocate(count * kGranule);
}

void release_object(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (pooled(size)) {
    size_classes()[granules(size)].release(block);
  } else {
    ::operator delete(block, size);
  }
}

}  // namespace godot::internal
