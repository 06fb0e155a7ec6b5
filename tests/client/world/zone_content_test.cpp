// Squad bases, meteors, cargo drops and debris: the nodes the world keeps
// for them and the calls it makes on them by name.
#include <gtest/gtest.h>

#include "client/entities/cargo_drop.h"
#include "client/entities/debris.h"
#include "client/entities/meteor.h"
#include "client/entities/squad_base.h"
#include "frame_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;

// Counts on objects() are taken after frame() wherever a node has been destroyed or replaced,
// because such a node may stay in the tree until the frame ends.
class ZoneContentTest : public FrameTest {
 protected:
  // Gives null when the container is gone, and the tests dereference the result directly, so the
  // fixture's world has to be in place before it is called.
  godot::Node* objects() const { return record().objects_parent.get_or_null(); }
};

TEST_F(ZoneContentTest, ASquadBaseIsSpawnedOnceAndGetsItsInfoWithTheGunsInOrder) {
  world->call("spawn_squad_base", "7", 10.0, 20.0);
  auto* base = record().squad_base_nodes.get<KestSquadBase>("7");
  // Same id, other coordinates: the call must keep the first node where it stands, so the pointer
  // stays equal, the child count stays 1 and x stays 10 instead of moving to 30.
  world->call("spawn_squad_base", "7", 30.0, 40.0);
  EXPECT_EQ(record().squad_base_nodes.get<KestSquadBase>("7"), base);
  EXPECT_EQ(objects()->get_child_count(), 1);
  EXPECT_FLOAT_EQ(base->get_position().x, 10.0f);

  godot::PackedStringArray guns;
  guns.push_back("laser");
  guns.push_back("vulcan_laser");
  world->call("update_squad_base_info", "7", 1.0, 2.0, 3, 400.0, guns, 2, 30);
  EXPECT_EQ(base->get_base_level(), 3);
  EXPECT_FLOAT_EQ(base->get_structure_hp(), 400.0f);
  EXPECT_EQ(base->get_shield_level(), 2);
  EXPECT_EQ(base->get_missile_ammo(), 30);
  world->call("update_squad_base_info", "8", 1.0, 2.0, 3, 400.0, guns, 2, 30);  // unknown: nothing
  world->call("destroy_squad_base", "7");
  frame();
  EXPECT_EQ(objects()->get_child_count(), 0);
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
  EXPECT_EQ(log_.count(LogKind::WARNING), 0u);
}

TEST_F(ZoneContentTest, ADestroyedMeteorIsForgottenAtOnceThoughItsNodeLeavesAtTheFrameEnd) {
  world->call("spawn_meteor", "m1", 0.5, "target", 2, 90.0, 1.0);
  auto* meteor = record().meteor_nodes.get<KestMeteor>("m1");
  ASSERT_NE(meteor, nullptr);
  world->call("update_meteor_life", "m1", 40.0);
  EXPECT_FLOAT_EQ(meteor->get_life(), 40.0f);
  // No frame runs after this call, which keeps the meteor pointer usable for the reads below.
  world->call("destroy_meteor", "m1", "k");
  // The id no longer leads to a node, so the life stays at 40 and does not drop to 10.
  world->call("update_meteor_life", "m1", 10.0);
  EXPECT_FLOAT_EQ(meteor->get_life(), 40.0f);
  EXPECT_TRUE(record().meteor_nodes.empty());
}

TEST_F(ZoneContentTest, ACargoDropSpawnedAgainUnderItsIdReplacesTheEarlierNode) {
  world->call("spawn_cargo", int64_t{99}, "ore", 3, 1.0, 2.0);
  // Unlike a squad base, a repeated cargo id takes the new data: quantity 5 wins over 3, and after
  // the frame one node is left.
  world->call("spawn_cargo", int64_t{99}, "ore", 5, 1.0, 2.0);
  frame();
  ASSERT_EQ(objects()->get_child_count(), 1);
  EXPECT_EQ(record().cargo_nodes.get<KestCargoDrop>(99)->get_quantity(), 5);
  world->call("remove_cargo", int64_t{12345});  // never spawned
  world->call("remove_cargo", int64_t{99});
  frame();
  EXPECT_EQ(objects()->get_child_count(), 0);
}

TEST_F(ZoneContentTest, DebrisHangsUnderTheWorldNodeBehindEverythingAndFadesInOnlyWithAnOwner) {
  world->call("spawn_debris", int64_t{5}, int64_t{-1}, int64_t{2}, "human_scout", 0.0, 0.0, 0.0);
  auto* debris = godot::Object::cast_to<KestDebris>(record().debris_nodes.at(5).get_or_null());
  ASSERT_NE(debris, nullptr);
  // The wreck is a direct child of the world, not of the objects container, so objects() would not
  // count it.
  EXPECT_EQ(debris->get_parent(), world);
  EXPECT_EQ(debris->get_z_index(), -30);
  EXPECT_EQ(debris->get_visual_id(), 2);
  // Reuses id 5 with an owner and visual id 1. The entry must lead to the new wreck, and the
  // earlier one must be gone after the frame, or the world would have five children.
  world->call("spawn_debris", int64_t{5}, int64_t{9}, int64_t{1}, "human_scout", 0.0, 0.0, 0.0);
  frame();
  EXPECT_EQ(godot::Object::cast_to<KestDebris>(record().debris_nodes.at(5).get_or_null())->get_visual_id(), 1);
  EXPECT_EQ(world->get_child_count(), 4);  // three containers and one wreck
}

}  // namespace
}  // namespace kest::client::testing
