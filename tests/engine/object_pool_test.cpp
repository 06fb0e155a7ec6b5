// The storage of engine objects: blocks that never overlap whatever sizes
// come and go, aligned for any object, objects of one size made in a row side
// by side, and a freed block handed out again for its size.
#include "engine/object/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/scene/node.h"

namespace {

using godot::internal::allocate_object;
using godot::internal::release_object;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct Block {
  std::byte* data;
  std::size_t size;
  unsigned char fill;
};

bool intact(const Block& block) {
  for (std::size_t i = 0; i < block.size; ++i) {
    if (block.data[i] != std::byte{block.fill}) return false;
  }
  return true;
}

TEST(ObjectPool, BlocksOfMixedSizesNeverOverlapThroughAllocationsAndReleases) {
  std::mt19937 random(11);
  const std::vector<std::size_t> sizes = {8, 16, 17, 48, 320, 760, 4095, 4096, 4097, 9000};
  std::vector<Block> live;
  for (int step = 0; step < 4000; ++step) {
    if (!live.empty() && random() % 3 == 0) {
      const std::size_t index = random() % live.size();
      ASSERT_TRUE(intact(live[index])) << "block of " << live[index].size << " bytes was overwritten";
      release_object(live[index].data, live[index].size);
      live[index] = live.back();
      live.pop_back();
      continue;
    }
    const std::size_t size = sizes[random() % sizes.size()];
    auto* data = static_cast<std::byte*>(allocate_object(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0u) << size << " bytes";
    const auto fill = static_cast<unsigned char>(step);
    std::memset(data, fill, size);
    live.push_back(Block{data, size, fill});
  }
  for (const Block& block : live) {
    EXPECT_TRUE(intact(block)) << "block of " << block.size << " bytes was overwritten";
    release_object(block.data, block.size);
  }
}

TEST(ObjectPool, ObjectsOfOneSizeMadeInARowSitSideBySide) {
  if (!kPooled) GTEST_SKIP() << "the sanitizer build uses the plain allocator";
  // Fresh blocks of a size no other test uses, so no freed block comes first.
  constexpr std::size_t size = 2000;
  std::vector<std::byte*> blocks;
  for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<std::byte*>(allocate_object(size)));
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], 2000);
  for (std::byte* block : blocks) release_object(block, size);
}

TEST(ObjectPool, AFreedObjectsBlockIsTheNextOneMadeForItsSize) {
  if (!kPooled) GTEST_SKIP() << "the sanitizer build uses the plain allocator";
  godot::Node* first = memnew(godot::Node);
  godot::Node* second = memnew(godot::Node);
  void* freed = first;
  memdelete(first);
  godot::Node* third = memnew(godot::Node);
  EXPECT_EQ(static_cast<void*>(third), freed);
  EXPECT_NE(third->get_instance_id(), second->get_instance_id());
  memdelete(second);
  memdelete(third);
}

}  // namespace
