/*
 * Checks the basics of Node in a started tree: deferred freeing, child names, path lookup, owners
 * with unique names, internal children, metadata and the main-thread rule. The helpers build small
 * trees of plain nodes, which the parents own once added. Tests then look nodes up by path or by
 * instance id, and the captured log tells a silent failure from a reported one. Queued nodes are
 * freed by processing a frame, so a test that queues one must run a frame before it checks that
 * the node is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scene/scene_tree.h"

using namespace godot;

namespace {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    tree = std::make_unique<SceneTree>();
    tree->start();
    root = tree->get_root();
  }
  // Without a parent the node is detached and the test has to add, queue or free it. With one, the
  // name may come back changed if a sibling already has it.
  Node* named(const char* name, Node* parent = nullptr) {
    Node* node = memnew(Node);
    node->set_name(name);
    if (parent != nullptr) parent->add_child(node);
    return node;
  }
  std::vector<std::string> child_names(const Node* parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent->get_child_count(); ++i) names.push_back(parent->get_child(i)->get_name().str());
    return names;
  }

  LogCapture log;
  std::unique_ptr<SceneTree> tree;
  Window* root = nullptr;
};

TEST_F(NodeTest, QueueFreeKeepsTheNodeUntilTheFlush) {
  Node* list = named("ZoneList", root);
  Node* row = named("Row", list);
  Node* grandchild = named("Label", row);
  const ObjectID row_id = row->get_instance_id();
  const ObjectID label_id = grandchild->get_instance_id();
  Node* outside = named("Outside");
  const ObjectID outside_id = outside->get_instance_id();

  row->queue_free();
  row->queue_free();  // twice is harmless
  // This node was never in the tree, and the same flush still frees it.
  outside->queue_free();
  EXPECT_TRUE(row->is_queued_for_deletion());
  EXPECT_EQ(list->get_child_count(), 1);
  EXPECT_EQ(list->get_node_or_null("Row"), row);
  // The lookup by id still finds the row, so it is a live object and not merely a leftover child
  // entry.
  EXPECT_EQ(ObjectDB::get_instance(row_id), row);

  tree->process_frame(0.016);
  EXPECT_EQ(list->get_child_count(), 0);
  EXPECT_EQ(ObjectDB::get_instance(row_id), nullptr);
  EXPECT_EQ(ObjectDB::get_instance(label_id), nullptr);  // freed with its parent
  EXPECT_EQ(ObjectDB::get_instance(outside_id), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(NodeTest, ClashingNamesAreRenamed) {
  Node* parent = named("Parent", root);
  Node* first = named("ShipCards", parent);
  Node* clash = named("ShipCards", parent);
  const std::string generated = clash->get_name().str();
  EXPECT_TRUE(generated.starts_with("@ShipCards@")) << generated;
  Node* readable = named("ShipCards");
  // The second argument asks for a readable name: the clash gives "ShipCards2" instead of the
  // generated form with @ signs.
  parent->add_child(readable, true);
  EXPECT_EQ(readable->get_name(), StringName("ShipCards2"));
  Node* nameless = memnew(Node);
  parent->add_child(nameless);
  EXPECT_TRUE(nameless->get_name().str().starts_with("@Node@"));

  // A queued child still holds its name.
  first->queue_free();
  Node* after_queue = named("ShipCards", parent);
  EXPECT_NE(after_queue->get_name(), StringName("ShipCards"));

  // remove_child frees the name at once.
  parent->remove_child(first);
  Node* after_remove = named("ShipCards", parent);
  EXPECT_EQ(after_remove->get_name(), StringName("ShipCards"));

  // set_name to a sibling's name takes the readable form.
  Node* renamed = named("Other", parent);
  renamed->set_name("ShipCards");
  // "ShipCards" and "ShipCards2" are both taken by now, so the count goes on to 3.
  EXPECT_EQ(renamed->get_name(), StringName("ShipCards3"));
  renamed->set_name("bad/name:x");
  // Characters that have a meaning in paths, the slash and the colon, are replaced by underscores.
  EXPECT_EQ(renamed->get_name(), StringName("bad_name_x"));
  tree->process_frame(0);  // frees `first`
}

TEST_F(NodeTest, RelativeAndAbsolutePathsResolveFromTheNode) {
  Node* undocked = named("Undocked", root);
  Node* top = named("TopUI", undocked);
  // The nested calls run from the inside out, so each node is already in the tree when its child
  // is added.
  Node* bar = named("ShieldUI", named("StatusBarList", named("TopCenter", top)));
  EXPECT_EQ(undocked->get_node_or_null("TopUI/TopCenter/StatusBarList/ShieldUI"), bar);
  // Three steps up from ShieldUI: StatusBarList, TopCenter, TopUI.
  EXPECT_EQ(bar->get_node_or_null("../../.."), top);
  EXPECT_EQ(bar->get_node_or_null("/root/Undocked/TopUI"), top);
  EXPECT_EQ(bar->get_node_or_null("/wrong/Undocked"), nullptr);
  EXPECT_EQ(undocked->get_node_or_null("TopUI/Missing"), nullptr);
  EXPECT_EQ(undocked->get_node_or_null(""), nullptr);
  EXPECT_EQ(String(bar->get_path()), String("/root/Undocked/TopUI/TopCenter/StatusBarList/ShieldUI"));
  // The failed lookups above leave no message. get_node, used below, logs one error and also gives
  // null.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(undocked->get_node<Node>("Nope"), nullptr);
  EXPECT_EQ(log.count(LogKind::ERROR, "Node not found: \"Nope\""), 1u);
}

// A scene built like an instanced one: its root owns every node of it.
Node* build_scene(const char* root_name, const char* unique_child, Node* under = nullptr) {
  Node* scene = memnew(Node);
  scene->set_name(root_name);
  Node* holder = memnew(Node);
  holder->set_name("Holder");
  scene->add_child(holder);
  Node* unique = memnew(Node);
  unique->set_name(unique_child);
  holder->add_child(unique);
  // Owners are set after the nodes have been added, because a node can only be owned by one of its
  // ancestors. The scene root gets no owner here; a caller nesting it in another scene sets that.
  holder->set_owner(scene);
  unique->set_owner(scene);
  unique->set_unique_name_in_owner(true);
  if (under != nullptr) under->add_child(scene);
  return scene;
}

TEST_F(NodeTest, UniqueNamesResolveAmongTheOwnersNodesOnly) {
  Node* game_ui = build_scene("GameUI", "Panel", root);
  Node* holder = game_ui->get_node_or_null("Holder");
  // A nested sub-scene: its root is owned by the outer scene and owns its own nodes.
  Node* status_bar = build_scene("ShieldUI", "Field", holder);
  // From here the nested root belongs to two scopes: it is a unique name of the outer scene and
  // the owner of its own inner nodes.
  status_bar->set_owner(game_ui);
  status_bar->set_unique_name_in_owner(true);
  Node* code_built = named("CodeBuilt", holder);

  struct Case {
    Node* from;
    const char* path;
    Node* expected;
  };
  // A lookup tries the names the node itself owns, then those of its owner. That is why the
  // sub-scene finds both %Field and %Panel while the outer scene cannot see %Field. The last row
  // shows a path going on below a unique name.
  const Case cases[] = {
      {game_ui, "%Panel", game_ui->get_node_or_null("Holder/Panel")},
      {game_ui, "%ShieldUI", status_bar},
      {game_ui, "%Field", nullptr},  // belongs to the sub-scene
      {status_bar, "%Field", status_bar->get_node_or_null("Holder/Field")},
      {status_bar, "%Panel", game_ui->get_node_or_null("Holder/Panel")},  // through its owner
      {holder, "%Panel", game_ui->get_node_or_null("Holder/Panel")},
      {code_built, "%Panel", nullptr},  // no owner
      {game_ui, "%ShieldUI/Holder/Field", status_bar->get_node_or_null("Holder/Field")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from->get_node_or_null(c.path), c.expected) << c.from->get_name().str() << " " << c.path;
  }

  // Removing a subtree drops owners outside it; renaming re-registers.
  Node* panel = game_ui->get_node_or_null("%Panel");
  panel->set_name("Renamed");
  EXPECT_EQ(game_ui->get_node_or_null("%Renamed"), panel);
  EXPECT_EQ(game_ui->get_node_or_null("%Panel"), nullptr);
  holder->remove_child(status_bar);
  EXPECT_EQ(status_bar->get_owner(), nullptr);
  EXPECT_EQ(game_ui->get_node_or_null("%ShieldUI"), nullptr);
  // The names inside the removed part survive, since their owner was removed along with them.
  EXPECT_NE(status_bar->get_node_or_null("%Field"), nullptr);
  // Detached above, so the test has to free it.
  memdelete(status_bar);

  Node* stranger = named("Stranger");
  stranger->set_owner(game_ui);  // not a descendant
  EXPECT_EQ(log.count(LogKind::ERROR, "Invalid owner"), 1u);
  memdelete(stranger);
}

TEST_F(NodeTest, InternalChildrenAreLeftOut) {
  Node* parent = named("Parent", root);
  Node* regular = named("Regular", parent);
  Node* front = named("Front");
  parent->add_child(front, false, Node::INTERNAL_MODE_FRONT);
  Node* back = named("Back");
  parent->add_child(back, false, Node::INTERNAL_MODE_BACK);
  EXPECT_EQ(parent->get_child_count(), 1);
  // Internal children count only when asked for: the order is then front, regular, back, at
  // indices 0 to 2. Without them Regular is the sole child, so 0 and -1 both reach it and 1 is out
  // of bounds.
  EXPECT_EQ(parent->get_child_count(true), 3);
  EXPECT_EQ(parent->get_child(0), regular);
  EXPECT_EQ(parent->get_child(-1), regular);
  EXPECT_EQ(parent->get_child(0, true), front);
  EXPECT_EQ(parent->get_child(2, true), back);
  EXPECT_EQ(parent->get_children().size(), 1);
  EXPECT_EQ(parent->get_child(1), nullptr);
  EXPECT_EQ(log.count(LogKind::ERROR, "out of bounds"), 1u);
}

TEST_F(NodeTest, MetadataIsKeptByNameAndADirectFreeLeavesTheParent) {
  Node* node = named("Ring", root);
  node->set_meta("rot_speed", 1.5);
  EXPECT_TRUE(node->has_meta("rot_speed"));
  EXPECT_EQ(node->get_meta("rot_speed", 0.0), Variant(1.5));
  node->remove_meta("rot_speed");
  // With a default given, a missing key is no error. The call below has none, so it returns nil
  // and logs the one message counted.
  EXPECT_EQ(node->get_meta("rot_speed", 2.0), Variant(2.0));
  EXPECT_EQ(node->get_meta("rot_speed"), Variant());
  EXPECT_EQ(log.count(LogKind::ERROR, "'rot_speed'"), 1u);
  // No queue and no frame: freeing the node directly takes it out of its parent at once.
  memdelete(node);
  EXPECT_EQ(root->get_child_count(), 0);
}

TEST_F(NodeTest, EngineCallOffTheMainThreadIsFatal) {
  Node* node = named("Main", root);
  bool raised = false;
  std::thread other([&] {
    // Caught inside the thread, because an exception that leaves a thread's function ends the
    // whole program.
    try {
      node->get_name();
    } catch (const FatalError& error) {
      raised = std::string(error.what()) == "engine call off the main thread";
    }
  });
  // Joined before `raised` is read and before the node is used again, so the two threads do not
  // touch either at the same time.
  other.join();
  EXPECT_TRUE(raised);
  EXPECT_EQ(node->get_name(), StringName("Main"));
  // Value types stay usable anywhere.
  bool values_ok = false;
  // The array and the Variant are built on the other thread as well, not just turned into text
  // there.
  std::thread values([&] { values_ok = Variant(Array{1, "a"}).stringify() == String("[1, \"a\"]"); });
  values.join();
  EXPECT_TRUE(values_ok);
}

}  // namespace
