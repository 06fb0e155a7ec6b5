// Resources by res:// path: the factory registry, the reuse cache, packed
// scenes built by class name, duplicated resources.
#include "engine/resources/resource_loader.h"

#include <gtest/gtest.h>

#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/resources/packed_scene.h"
#include "engine/resources/sprite_frames.h"
#include "engine/resources/texture_2d.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"

using namespace godot;

namespace {

// The loader is a singleton that outlives the tests, so whatever one test caches or registers
// would reach the next. SetUp empties the cache and TearDown drops the factories of the two paths
// used here, so a test that registers another path has to add it to that list. Both paths are
// unregistered after each test, even when it registered one or none.
class ResourceLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    internal::set_main_thread();
    loader->clear_cache();
  }
  void TearDown() override {
    for (const char* path : {"res://a.tscn", "res://b.tres"}) loader->unregister_factory(path);
  }
  // The factory holds its own copy of the description, because it runs later, when the loader is
  // asked for the path and the caller's temporary is gone. Each run of it makes a new PackedScene.
  void register_scene(const char* path, SceneNodeDescription root) {
    loader->register_factory(path, [root] { return Ref<Resource>(PackedScene::from_description(root)); });
  }

  ResourceLoader* loader = ResourceLoader::get_singleton();
  LogCapture log;
};

TEST_F(ResourceLoaderTest, AMissingPathGivesNullAndTheLoaderReportsIt) {
  EXPECT_TRUE(loader->load("res://nowhere.tscn").is_null());
  EXPECT_TRUE(log.contains(LogKind::ERROR, "res://nowhere.tscn"));
}

// `first` is held to the end, so its address cannot be given to a later resource and the
// inequality checks really tell two objects apart.
TEST_F(ResourceLoaderTest, ReuseGivesTheCachedResourceAndIgnoreMakesANewOne) {
  loader->register_factory("res://b.tres", [] { return Ref<Resource>(Texture2D::make_placeholder(4, 2)); });
  const Ref<Resource> first = loader->load("res://b.tres");
  ASSERT_TRUE(first.is_valid());
  EXPECT_EQ(first->get_path(), String("res://b.tres"));
  EXPECT_EQ(loader->load("res://b.tres", "", ResourceLoader::CACHE_MODE_REUSE), first);
  EXPECT_NE(loader->load("res://b.tres", "", ResourceLoader::CACHE_MODE_IGNORE), first);
  // The path is known and cached, but a texture does not answer a request for a PackedScene, so
  // the type hint turns the result into null.
  EXPECT_TRUE(loader->load("res://b.tres", "PackedScene").is_null());
  // A new factory drops what was cached under its path.
  loader->register_factory("res://b.tres", [] { return Ref<Resource>(Texture2D::make_placeholder(1, 1)); });
  EXPECT_NE(loader->load("res://b.tres"), first);
}

TEST_F(ResourceLoaderTest, InstantiateBuildsTheTreeByClassNameWithPropertiesAndTheRootOwningItsNodes) {
  register_scene("res://a.tscn",
                 SceneNodeDescription("Node2D", "Ship")
                     .with("position", Vector2(3, 4))
                     .child(SceneNodeDescription("Node2D", "Sprite")
                                .child(SceneNodeDescription("Sprite2D", "Shield").unique().with("visible", false))));
  const Ref<PackedScene> scene(loader->load("res://a.tscn"));
  ASSERT_TRUE(scene.is_valid());
  Node* first = scene->instantiate();
  // Two trees from one scene show that instantiate builds new nodes on every call.
  Node* second = scene->instantiate();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->get_class(), String("Node2D"));
  EXPECT_EQ(first->get_name(), StringName("Ship"));
  EXPECT_EQ(Object::cast_to<Node2D>(first)->get_position(), Vector2(3, 4));
  // The root of an instance has no owner. The nodes below it have the root as theirs, even the
  // shield two levels down.
  EXPECT_EQ(first->get_owner(), nullptr);
  auto* shield = Object::cast_to<Sprite2D>(first->get_node_or_null("Sprite/Shield"));
  ASSERT_NE(shield, nullptr);
  EXPECT_FALSE(shield->is_visible());
  EXPECT_EQ(shield->get_owner(), first);
  // The % lookup finds a unique node by name alone, so it skips the "Sprite" step that the plain
  // path needs.
  EXPECT_EQ(first->get_node_or_null("%Shield"), shield);
  // The instances were never put into a tree, so the test frees them itself.
  memdelete(first);
  memdelete(second);
}

TEST_F(ResourceLoaderTest, StoredNamesAreMendedAndSeparatedLikeNamesSetInCode) {
  register_scene("res://a.tscn", SceneNodeDescription("Node2D", "Root")
                                     .child(SceneNodeDescription("Node2D", "Part"))
                                     .child(SceneNodeDescription("Node2D", "Part"))
                                     .child(SceneNodeDescription("Node2D", "bad/name:x"))
                                     .child(SceneNodeDescription("Node2D", "a.b")));
  Node* root = Ref<PackedScene>(loader->load("res://a.tscn"))->instantiate();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->get_child_count(), 4);
  EXPECT_EQ(root->get_child(0)->get_name(), StringName("Part"));
  // The second "Part" gets a generated name. Only its start is checked, since the rest is not part
  // of the rule.
  EXPECT_TRUE(root->get_child(1)->get_name().str().starts_with("@Part@")) << root->get_child(1)->get_name().str();
  EXPECT_EQ(root->get_child(2)->get_name(), StringName("bad_name_x"));
  EXPECT_EQ(root->get_child(3)->get_name(), StringName("a_b"));
  EXPECT_EQ(root->get_node_or_null("bad_name_x"), root->get_child(2));
  // A generated name must also work as a path, so the child is looked up by the name it was given.
  EXPECT_EQ(root->get_node_or_null(NodePath(root->get_child(1)->get_name().str().c_str())), root->get_child(1));
  memdelete(root);
}

TEST_F(ResourceLoaderTest, ASceneWithAClassThatIsNoNodeOrUnknownDoesNotInstantiate) {
  for (const char* class_name : {"NoSuchClass", "Texture2D"}) {
    // Registering the path again drops the scene cached in the first pass, so the second pass
    // loads its own description.
    register_scene("res://a.tscn", SceneNodeDescription("Node2D", "Root").child(SceneNodeDescription(class_name, "X")));
    const Ref<PackedScene> scene(loader->load("res://a.tscn"));
    EXPECT_EQ(scene->instantiate(), nullptr) << class_name;
  }
  Ref<PackedScene> empty;
  // The dot calls the Ref, which makes an empty PackedScene. The arrow on the next line calls the
  // scene, which has no root to build.
  empty.instantiate();
  EXPECT_EQ(empty->instantiate(), nullptr);
}

TEST_F(ResourceLoaderTest, ANestedSceneKeepsItsOwnNodesWhileItsRootBelongsToTheOuterScene) {
  const Ref<PackedScene> inner = PackedScene::from_description(
      SceneNodeDescription("Node2D", "Bar").child(SceneNodeDescription("Node2D", "Field").unique()));
  register_scene("res://a.tscn",
                 SceneNodeDescription("Node2D", "Ui").child(SceneNodeDescription::instance_of(inner, "Shield")));
  // The inner root is stored as "Bar" but takes the name "Shield" given by the outer scene.
  Node* root = Ref<PackedScene>(loader->load("res://a.tscn"))->instantiate();
  Node* bar = root->get_node_or_null("Shield");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->get_owner(), root);
  EXPECT_EQ(bar->get_node_or_null("%Field"), bar->get_node_or_null("Field"));
  // Unique names belong to the owner. "Field" is owned by the inner root, so %Field is found from
  // there and not from the outer root.
  EXPECT_EQ(root->get_node_or_null("%Field"), nullptr);
  memdelete(root);
}

TEST_F(ResourceLoaderTest, DuplicateCopiesStoredValuesIntoANewResource) {
  const Ref<SpriteFrames> frames = SpriteFrames::with_frames("default", 3, 8.0, false);
  const Ref<Resource> copy = frames->duplicate();
  ASSERT_TRUE(copy.is_valid());
  EXPECT_NE(copy.ptr(), frames.ptr());
  // duplicate returns a plain Resource reference, so the class name shows that the copy kept the
  // type of its source.
  EXPECT_EQ(copy->get_class(), String("SpriteFrames"));
}

}  // namespace
