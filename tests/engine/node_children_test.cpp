// Generated child names and the order of a node's children as children come
// and go in bulk (the deferred-free flush of a frame's many projectiles).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

// Records the order in which nodes leave the tree.
class ExitRecorder : public Node {
  GDCLASS(ExitRecorder, Node)

 public:
  // Must be set before the node leaves the tree, as _exit_tree uses it unchecked. The list has to
  // outlive the node.
  std::vector<std::string>* exits = nullptr;
  void _exit_tree() override { exits->push_back(get_name().str()); }

 protected:
  static void _bind_methods() {}
};

// Used as a member initializer, so the main thread is set here, before the tree is made, and not
// in a SetUp.
std::unique_ptr<SceneTree> started_tree() {
  internal::set_main_thread();
  auto tree = std::make_unique<SceneTree>();
  tree->start();
  return tree;
}

class NodeChildrenTest : public ::testing::Test {
 protected:
  // Makes a recorder and connects it to the list before it joins the parent. On a clash the parent
  // changes the name, so the node returned may not carry the one asked for.
  Node* named(const std::string& name, Node* parent) {
    Node* node = memnew(ExitRecorder);
    static_cast<ExitRecorder*>(node)->exits = &exits;
    node->set_name(name.c_str());
    parent->add_child(node);
    return node;
  }
  // Takes a snapshot through the public index calls. Internal children are left out unless asked
  // for, which also shifts the indices.
  static std::vector<Node*> children_of(const Node* parent, bool include_internal = false) {
    std::vector<Node*> children;
    for (int i = 0; i < parent->get_child_count(include_internal); ++i) {
      children.push_back(parent->get_child(i, include_internal));
    }
    return children;
  }

  LogCapture log;
  // Declared before the tree so that it is destroyed after it: nodes still in the tree at teardown
  // write their names here as they exit.
  std::vector<std::string> exits;
  std::unique_ptr<SceneTree> tree = started_tree();
  Window* root = tree->get_root();
};

TEST_F(NodeChildrenTest, GeneratedNamesAreFoundByPathAndGiveWayToASetName) {
  Node* container = named("Projectiles", root);
  Node* nameless = memnew(Node);
  container->add_child(nameless);
  Node* first = named("Shot", container);
  Node* clash = named("Shot", container);
  const std::string generated = nameless->get_name().str();
  const std::string clash_name = clash->get_name().str();
  ASSERT_TRUE(generated.starts_with("@Node@")) << generated;
  ASSERT_TRUE(clash_name.starts_with("@Shot@")) << clash_name;
  // "@Node@" and "@Shot@" are both six characters long, so this compares the numbers behind them.
  // They differ even though the base names do too.
  EXPECT_NE(generated.substr(6), clash_name.substr(6));

  EXPECT_EQ(container->get_node_or_null(NodePath(generated.c_str())), nameless);
  EXPECT_EQ(container->get_node_or_null(NodePath(clash_name.c_str())), clash);
  EXPECT_EQ(container->get_node_or_null("Shot"), first);
  EXPECT_EQ(String(clash->get_path()), String(("/root/Projectiles/" + clash_name).c_str()));
  EXPECT_EQ(root->get_node_or_null(NodePath(("Projectiles/" + generated).c_str())), nameless);

  // Names that only look generated find nothing.
  const std::string number = generated.substr(generated.rfind('@') + 1);
  // Each variant spoils one part: a missing or zero number, stray characters before or after it,
  // another base name, or an empty one. The lookup must match the whole name and not just the
  // number.
  for (const std::string& wrong : {std::string("@Node@"), "@Node@x" + number, "@Other@" + number, "@@" + number,
                                   "@Node@" + number + "x", std::string("@"), std::string("@Node@0")}) {
    EXPECT_EQ(container->get_node_or_null(NodePath(wrong.c_str())), nullptr) << wrong;
  }

  // Moved elsewhere, a generated name stays; renamed, it is gone.
  container->remove_child(clash);
  Node* other = named("Other", root);
  other->add_child(clash);
  EXPECT_EQ(clash->get_name().str(), clash_name);
  EXPECT_EQ(other->get_node_or_null(NodePath(clash_name.c_str())), clash);
  EXPECT_EQ(container->get_node_or_null(NodePath(clash_name.c_str())), nullptr);
  clash->set_name("Shot");
  EXPECT_EQ(clash->get_name(), StringName("Shot"));
  EXPECT_EQ(other->get_node_or_null("Shot"), clash);
  EXPECT_EQ(other->get_node_or_null(NodePath(clash_name.c_str())), nullptr);
  // The container still has its first "Shot", so the clash gives the readable form with a 2. The
  // other "Shot" has a different parent and does not count.
  nameless->set_name("Shot");
  EXPECT_EQ(nameless->get_name(), StringName("Shot2"));
  EXPECT_EQ(container->get_node_or_null("Shot2"), nameless);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(NodeChildrenTest, ChildrenKeepTheirOrderWhateverOrderTheyLeaveIn) {
  constexpr int kCount = 40;
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; kCount is a constant
    // and needs no capture.
    bool (*leaves)(int index);
    bool reversed;
  };
  const Case cases[] = {
      {"oldest first", [](int) { return true; }, false},
      {"newest first", [](int) { return true; }, true},
      {"every other", [](int i) { return i % 2 == 0; }, false},
      {"the middle block", [](int i) { return i >= 10 && i < 30; }, false},
      {"all but the last", [](int i) { return i < kCount - 1; }, true},
      {"one in five", [](int i) { return i % 5 == 3; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = named("Parent", root);
    Node* front = memnew(Node);
    parent->add_child(front, false, Node::INTERNAL_MODE_FRONT);
    Node* back = memnew(Node);
    parent->add_child(back, false, Node::INTERNAL_MODE_BACK);
    std::vector<Node*> expected;
    std::vector<Node*> leaving;
    for (int i = 0; i < kCount; ++i) {
      Node* child = named("Child" + std::to_string(i), parent);
      (c.leaves(i) ? leaving : expected).push_back(child);
    }
    // Reversing changes the order of removal only. Which children stay, and their order, is
    // already settled in `expected`.
    if (c.reversed) std::reverse(leaving.begin(), leaving.end());
    std::vector<Node*> remaining = children_of(parent);
    for (Node* child : leaving) {
      parent->remove_child(child);
      std::erase(remaining, child);
      // Compared after every removal and not just at the end, so an order that is wrong for a
      // while is caught too. The assertion ends the test at the first mismatch.
      ASSERT_EQ(children_of(parent), remaining);
      // remove_child only detaches, so the test owns the child and frees it.
      memdelete(child);
    }
    EXPECT_EQ(children_of(parent), expected);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i]->get_index(), static_cast<int>(i));
    EXPECT_EQ(parent->get_child(0, true), front);
    EXPECT_EQ(parent->get_child(-1, true), back);
    // One internal child stands in front and the regular ones follow: with "every other", 20 of 40
    // remain and `back` has index 21. When all have left, it is 1.
    EXPECT_EQ(back->get_index(true), static_cast<int>(expected.size()) + 1);

    // Later children join at the end of their group.
    Node* late = named("Late", parent);
    // Added last but to the front group, so it lands at index 1, behind `front` and ahead of the
    // regular children.
    Node* early = memnew(Node);
    parent->add_child(early, false, Node::INTERNAL_MODE_FRONT);
    expected.push_back(late);
    EXPECT_EQ(children_of(parent), expected);
    EXPECT_EQ(parent->get_child(0, true), front);
    EXPECT_EQ(parent->get_child(1, true), early);
    EXPECT_EQ(parent->get_child(-1, true), back);
    EXPECT_EQ(parent->get_node_or_null("Late"), late);
    // Frees the whole group, so the next case can use the name "Parent" again.
    memdelete(parent);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(NodeChildrenTest, TheFlushFreesQueuedChildrenInQueueOrderAndKeepsTheRestInPlace) {
  Node* container = named("Projectiles", root);
  std::vector<Node*> kept;
  std::vector<Node*> freed;
  std::vector<std::string> queue_order;
  for (int i = 0; i < 30; ++i) {
    Node* child = named("Shot" + std::to_string(i), container);
    // Keeps 1, 4, 7 and so on up to 28: ten stay and twenty go.
    if (i % 3 == 1) {
      kept.push_back(child);
    } else {
      freed.emplace_back(child);
    }
  }
  // Queued newest first, then the rest: the flush follows the queue.
  for (auto it = freed.rbegin(); it != freed.rend(); ++it) {
    // Nothing has been freed yet, so the index equals the shot's number. This pass queues the even
    // ones from 26 down to 0, and the next pass queues the odd ones from 3 up to 29, which gives
    // an order that matches neither age nor position.
    if ((*it)->get_index() % 2 == 0) {
      queue_order.push_back((*it)->get_name().str());
      (*it)->queue_free();
    }
  }
  std::vector<ObjectID> freed_ids;
  for (Node* child : freed) {
    // Ids are taken before the flush, after which the pointers in `freed` dangle.
    freed_ids.push_back(child->get_instance_id());
    if (!child->is_queued_for_deletion()) {
      queue_order.push_back(child->get_name().str());
      child->queue_free();
    }
  }
  exits.clear();
  tree->process_frame(0.016);
  EXPECT_EQ(exits, queue_order);
  EXPECT_EQ(children_of(container), kept);
  for (const ObjectID id : freed_ids) EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // kept[i] is the child made as number 3 * i + 1, so kept[2] must still be found as "Shot7".
    EXPECT_EQ(container->get_node_or_null(NodePath(("Shot" + std::to_string(3 * i + 1)).c_str())), kept[i]);
  }
}

}  // namespace
