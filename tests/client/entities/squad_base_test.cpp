// KestSquadBase: the scene of its level and the state the server reports.
#include "client/entities/squad_base.h"

#include <gtest/gtest.h>

#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::ObjectDB;

// Checks which scene a squad base shows for its level, and which writes leave that scene alone.
// base() builds a node and puts it in the tree, report() delivers a server report by method name,
// and shown() turns the visual back into a scene name. The stored level and the shown scene are
// separate state: setup shows the first scene whatever level is stored, and a report loads a scene
// only when its level differs from the stored one.
class SquadBaseTest : public testing::VisualTest {
 protected:
  KestSquadBase* base() {
    auto* made = memnew(KestSquadBase);
    made->setup("base-1", 10, 20);
    root()->add_child(made);
    return made;
  }
  // The scene shown; a new instance beside a queued old one is renamed "@Name@n".
  static std::string shown(const KestSquadBase* made) {
    std::string name = made->get_visual()->get_name().str();
    // "@SquadBase1@7" has its second "@" at index 11, so ten characters are taken from index 1:
    // "SquadBase1".
    if (name.starts_with("@")) name = name.substr(1, name.find('@', 1) - 1);
    return name;
  }
  void report(KestSquadBase* made, int64_t level) {
    made->call("on_base_info", 1.0, 2.0, level, 500.0, godot::PackedStringArray(), 2, 30);
  }
};

TEST_F(SquadBaseTest, SetupShowsTheFirstLevelAndKeepsTheStoredLevel) {
  KestSquadBase* made = base();
  EXPECT_EQ(made->get_base_id(), godot::String("base-1"));
  EXPECT_EQ(made->get_position(), godot::Vector2(10, 20));
  EXPECT_EQ(made->get_base_level(), 1);
  ASSERT_NE(made->get_visual(), nullptr);
  EXPECT_EQ(shown(made), "SquadBase1");
  made->set_base_level(3);
  // Kept as an ID because the pointer dangles once the frame below has freed the old visual.
  const godot::ObjectID first = made->get_visual()->get_instance_id();
  made->setup("base-1", 10, 20);
  frame(0.0);
  EXPECT_EQ(ObjectDB::get_instance(first), nullptr);
  EXPECT_EQ(shown(made), "SquadBase1");
  EXPECT_EQ(made->get_base_level(), 3);
  report(made, 3);  // the stored level: no switch
  EXPECT_EQ(shown(made), "SquadBase1");
}

TEST_F(SquadBaseTest, ALevelReportPicksTheSceneClampedAsASixtyFourBitValue) {
  // 4294967297 is 2^32 + 1: cut to 32 bits before clamping it would become 1 and pick SquadBase1.
  // For -4294967295 both ways end at SquadBase1, so only the stored level would reveal a cut.
  const struct {
    int64_t level;
    const char* scene;
  } cases[] = {{0, "SquadBase1"},    {-5, "SquadBase1"},         {2, "SquadBase2"},          {4, "SquadBase3"},
               {1000, "SquadBase3"}, {4294967297, "SquadBase3"}, {-4294967295, "SquadBase1"}};
  for (const auto& c : cases) {
    KestSquadBase* made = base();
    report(made, c.level);
    EXPECT_EQ(shown(made), c.scene) << c.level;
    EXPECT_EQ(made->get_base_level(), c.level);
    EXPECT_FLOAT_EQ(made->get_structure_hp(), 500.0f);
    EXPECT_EQ(made->get_shield_level(), 2);
    EXPECT_EQ(made->get_missile_ammo(), 30);
    EXPECT_EQ(made->get_position(), godot::Vector2(1, 2));
  }
}

TEST_F(SquadBaseTest, AChangeBetweenLevelsOfOneSceneStillMakesAFreshInstance) {
  KestSquadBase* made = base();
  report(made, 4);
  // Levels 4 and 5 both clamp to SquadBase3, so the name cannot show a reload; the instance ID
  // can.
  const godot::ObjectID four = made->get_visual()->get_instance_id();
  report(made, 5);
  EXPECT_NE(made->get_visual()->get_instance_id(), four);
}

TEST_F(SquadBaseTest, AnEqualLevelNeverReloadsEvenWithoutAVisual) {
  godot::ResourceLoader::get_singleton()->unregister_factory("res://scenes/stations/squad_base2.tscn");
  KestSquadBase* made = base();
  report(made, 2);
  EXPECT_EQ(made->get_visual(), nullptr);
  // With the scene loadable again, a visual that is still null proves that the repeated level 2
  // was not loaded at all.
  kest::project::register_project_scenes();
  report(made, 2);
  EXPECT_EQ(made->get_visual(), nullptr);
}

TEST_F(SquadBaseTest, ActionReportsAndPropertyWritesChangeNothingShown) {
  KestSquadBase* made = base();
  godot::Node2D* visual = made->get_visual();
  made->call("on_base_action_ok", "upgrade", 3.0);
  made->set_base_level(2);
  EXPECT_EQ(made->get_visual(), visual);
  EXPECT_EQ(made->get_position(), godot::Vector2(10, 20));
}

}  // namespace
}  // namespace kest::client
