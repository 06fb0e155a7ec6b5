// The entity node registry's mark walk: a fetch finds the live node under a
// key with one lookup, and keep_marked takes out exactly the entries the walk
// with that mark did not reach, freeing their nodes at the end of the frame.
#include "client/world/node_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/scene_tree.h"

namespace kest::client::world {
namespace {

class NodeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { tree_.start(); }

  godot::Node* add(std::uint64_t key) {
    auto* node = memnew(godot::Node);
    tree_.get_root()->add_child(node);
    registry_.put(key, node);
    return node;
  }

  godot::SceneTree tree_;
  NodeRegistry<std::uint64_t> registry_;
};

TEST_F(NodeRegistryTest, AFetchGivesTheLiveNodeUnderItsKeyAndNullForAbsentOrFreedOnes) {
  godot::Node* kept = add(1);
  add(2)->queue_free();
  tree_.flush_deletions();
  EXPECT_EQ(registry_.fetch(1), kept);
  EXPECT_EQ(registry_.fetch(2), nullptr);
  EXPECT_EQ(registry_.fetch(3), nullptr);
}

TEST_F(NodeRegistryTest, KeepMarkedTakesOutAndFreesExactlyTheEntriesTheMarkedWalkMissed) {
  godot::Node* fetched = add(1);
  godot::Node* earlier_mark = add(2);
  godot::Node* unmarked_fetch = add(3);
  godot::Node* never_fetched = add(4);
  add(5)->queue_free();
  tree_.flush_deletions();

  registry_.fetch(2, registry_.new_mark());
  const std::uint32_t mark = registry_.new_mark();
  registry_.fetch(1, mark);
  registry_.fetch(3);
  registry_.fetch(5, mark);  // its node is gone, the entry was reached
  registry_.keep_marked(mark);

  EXPECT_EQ(registry_.get(1), fetched);
  EXPECT_FALSE(fetched->is_queued_for_deletion());
  for (godot::Node* node : {earlier_mark, unmarked_fetch, never_fetched}) {
    EXPECT_TRUE(node->is_queued_for_deletion());
  }
  std::vector<std::uint64_t> keys = registry_.keys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::uint64_t>{1, 5}));
}

}  // namespace
}  // namespace kest::client::world
