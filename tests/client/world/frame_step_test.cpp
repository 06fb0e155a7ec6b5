// The world's physics frame on a running scene tree: the local ship's shots
// and position reports through the recording bridge, the keys, and a tick
// that fails on a record naming an unknown definition.
#include <gtest/gtest.h>

#include <cmath>

#include "client/entities/ship_visual.h"
#include "client/world/player_input.h"
#include "frame_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Object;
using godot::Variant;
namespace msg = protocol::client_msg;

constexpr int64_t kLocal = 200001;
constexpr int64_t kRemote = 300007;
constexpr double kFrame = 1.0 / 60.0;

// Adds the local player's hornet at (1000, 1000) on team 1. Tests that need a world without a
// local player use FrameTest directly.
class LocalShipTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->call("set_local_player", kLocal);
    world->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
  }
  godot::Input& input() { return *godot::Input::get_singleton(); }
};

// The report carries the zone's time and not the local clock: 100000 from the stopped engine clock
// plus the offset of 250 gives 100250.
TEST_F(LocalShipTest, AGunShotOfTheLocalShipMakesItsNodeAndIsReportedOnceWithTheZoneTime) {
  clock->offset_ms = 250;
  input().action_press("fire_gun");
  step(kFrame);
  const auto shots = bridge->sent_of<msg::GunFired>();
  ASSERT_FALSE(shots.empty());
  const msg::GunFired& shot = shots.front();
  EXPECT_EQ(shot.player_id, static_cast<std::uint64_t>(kLocal));
  EXPECT_EQ(shot.timestamp, now_ms + 250);
  EXPECT_FALSE(shot.is_turret);
  const std::uint64_t fire_id = core::pack_entity_id(shot.fire_id);
  // The projectile node and the local fire id use the same packed key as the report, which is how
  // a later echo is recognised.
  EXPECT_NE(record().projectile_nodes.get(fire_id), nullptr);
  EXPECT_TRUE(record().client_state.local_fire_ids.contains(fire_id));

  // The server's echo of the shot is absorbed once; a second copy is a new shot.
  const auto echo = [&] {
    world->call("add_projectile", static_cast<int64_t>(fire_id), 1, kLocal, shot.x, shot.y, shot.velocity,
                shot.rotation, shot.gun_type.c_str(), 0, false, false);
  };
  // The count is taken after the frame, so the player's own shot is already in it. The first echo
  // uses up the remembered fire id and adds nothing; the second finds no id and is added as a new
  // projectile.
  const int64_t projectiles = world->call("projectile_count");
  echo();
  EXPECT_EQ(world->call("projectile_count"), Variant(projectiles));
  EXPECT_FALSE(record().client_state.local_fire_ids.contains(fire_id));
  echo();
  EXPECT_EQ(world->call("projectile_count"), Variant(projectiles + 1));
}

// The core never moves a ship for a jump drive: the world shows the jump at
// the ship's place, reports the activation once and leaves the ship where the
// core has it (where it lands is the zone server's answer).
TEST_F(LocalShipTest, AJumpDriveOfTheLocalShipIsShownAtTheShipAndReportedOnce) {
  with([](world::WorldRecord& w) {
    core::Ship& ship = *w.game_state.ship_by_id(kLocal);
    ship.specials = {core::SpecialSlot{"jump_drive", core::SpecialKind::JumpDrive, 999, 999, 999.0f, 0.0f}};
    // The capacitor is filled first because the activation spends energy. The full charge is gone
    // afterwards, as the check for 0 below shows.
    ship.energy = w.defs.get_capacitor(ship.capacitor_id).capacity;
  });
  auto* node = Object::cast_to<KestShipVisual>(static_cast<Object*>(world->call("get_local_ship_node")));
  ASSERT_NE(node, nullptr);
  const int64_t nodes_before = world->call("projectile_count");
  // Key 1 stands for special slot 0, the single slot set above.
  input().set_key_pressed(godot::KEY_1, true);
  step(kFrame);

  const auto sent = bridge->sent_of<msg::SpecialActivation>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().special_type, "jump_drive");
  EXPECT_TRUE(record().client_state.local_fire_ids.contains(core::pack_entity_id(sent.front().fire_id)));
  // The jump is remembered as a local fire id but creates no projectile, so neither the projectile
  // nodes nor the count may change.
  EXPECT_EQ(record().projectile_nodes.size(), 0u);
  EXPECT_EQ(world->call("projectile_count"), Variant(nodes_before));
  const core::Ship& ship = *record().game_state.ship_by_id(kLocal);
  EXPECT_FLOAT_EQ(ship.energy, 0.0f);
  EXPECT_EQ(node->get_position(), godot::Vector2(ship.x, ship.y));
  std::vector<godot::Vector2> pings;
  // The effect nodes are siblings of the ship node. Leaving out ship visuals collects the
  // remaining Node2D children, and two are expected, both at the reported position.
  for (int i = 0; i < node->get_parent()->get_child_count(); ++i) {
    auto* child = Object::cast_to<godot::Node2D>(node->get_parent()->get_child(i));
    if (child != nullptr && Object::cast_to<KestShipVisual>(child) == nullptr) pings.push_back(child->get_position());
  }
  EXPECT_EQ(pings, (std::vector<godot::Vector2>{{sent.front().x, sent.front().y}, {sent.front().x, sent.front().y}}));

  step(kFrame);  // the key is held, not pressed again
  EXPECT_EQ(bridge->sent_of<msg::SpecialActivation>().size(), 1u);
}

// Frame time is collected and each report takes 0.05 from it. A long frame sends one report and
// keeps the rest: 0.12 leaves 0.07, then 0.02, which is too little for a third.
TEST_F(LocalShipTest, TheLocalShipsPositionGoesOutAtMostOncePerFrameEveryFiftyMilliseconds) {
  input().action_press("accelerate");
  step(0.12);  // 0.12: one report, 0.07 left
  EXPECT_EQ(bridge->sent_of<msg::Position>().size(), 1u);
  // A delta of zero adds no time, so this report comes entirely from what the first frame left
  // over.
  step(0.0);  // 0.07: one more, 0.02 left
  EXPECT_EQ(bridge->sent_of<msg::Position>().size(), 2u);
  step(0.0);
  EXPECT_EQ(bridge->sent_of<msg::Position>().size(), 2u);
  const msg::Position report = bridge->sent_of<msg::Position>().back();
  EXPECT_EQ(report.player_id, static_cast<std::uint64_t>(kLocal));
  EXPECT_EQ(report.keys, "SU");  // shield up, accelerating
  EXPECT_EQ(report.cloak, "");
  EXPECT_TRUE(report.drones.empty());
  EXPECT_FLOAT_EQ(report.x, world->call("local_ship_x").operator double());
}

// The accelerate key is held, but without a local player the input has no ship to go to. The
// remote ship must keep the default input and not pick up the keyboard.
TEST_F(FrameTest, WithoutALocalPlayerNothingIsReportedAndEveryShipCoasts) {
  world->call("add_ship", kRemote, "them", 500.0, 500.0, 2, "human_hornet", 0.0);
  godot::Input::get_singleton()->action_press("accelerate");
  step(0.2);
  EXPECT_TRUE(bridge->sent.empty());
  EXPECT_EQ(record().game_state.ship_by_id(kRemote)->input, core::PlayerInput{});
}

// A "GameBridge" node of a class without the senders: said once, loudly; the
// frames go on and nothing is sent.
TEST_F(FrameTest, ABridgeNodeThatCannotSendIsOneErrorAndTheFramesGoOn) {
  // Renaming frees the name "GameBridge" for the plain node, because siblings in a Godot tree need
  // different names.
  bridge->set_name("RecordingBridge");
  auto* plain = memnew(godot::Node);
  plain->set_name("GameBridge");
  root()->add_child(plain);
  // A second world is used so that it meets the plain node as its bridge from its first frame.
  auto* other = memnew(KestWorld);
  other->set_name("OtherWorld");
  root()->add_child(other);
  other->call("set_local_player", kLocal);
  other->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
  godot::Input::get_singleton()->action_press("fire_gun");
  // Ten frames show that the error is not repeated each time. Local shots must still appear, since
  // firing does not depend on the bridge.
  for (int i = 0; i < 10; ++i) other->_physics_process(kFrame);
  EXPECT_EQ(log_.count(LogKind::ERROR, "GameBridge is a Node, which cannot send the local player's reports"), 1u);
  EXPECT_TRUE(bridge->sent.empty());
  EXPECT_GT(other->call("projectile_count").operator int64_t(), 0);
}

// Both keys go down before the first sample, and one input can hold a single slot. Key 1 gives
// slot 0, then key 3 gives slot 2, and the third sample is empty because held keys do not count as
// new presses.
TEST_F(LocalShipTest, DigitKeysTriggerOneSpecialSlotPerFrameLowestNewlyPressedFirst) {
  input().set_key_pressed(godot::KEY_1, true);
  input().set_key_pressed(godot::KEY_3, true);
  const auto first = with([](world::WorldRecord& w) { return world::sample_player_input(w); });
  const auto second = with([](world::WorldRecord& w) { return world::sample_player_input(w); });
  const auto third = with([](world::WorldRecord& w) { return world::sample_player_input(w); });
  EXPECT_EQ(first.activate_special, std::optional<std::uint32_t>(0));
  EXPECT_EQ(second.activate_special, std::optional<std::uint32_t>(2));
  EXPECT_EQ(third.activate_special, std::nullopt);
}

// The target id is cut to its low 32 bits: (1 << 32) + 9 becomes 9. Sampling clears both the
// target and the aim, so one click or aim is not applied again in the next frame.
TEST_F(LocalShipTest, SamplingTakesThePendingTargetAndTheAimOnce) {
  world->call("set_pending_target", int64_t{(int64_t{1} << 32) + 9});
  with([](world::WorldRecord& w) { w.aim_angle = 1.5f; });
  const auto first = with([](world::WorldRecord& w) { return world::sample_player_input(w); });
  const auto second = with([](world::WorldRecord& w) { return world::sample_player_input(w); });
  EXPECT_EQ(first.select_target, std::optional<std::uint32_t>(9));
  EXPECT_EQ(first.aim, std::optional<float>(1.5f));
  EXPECT_EQ(second.select_target, std::nullopt);
  EXPECT_EQ(second.aim, std::nullopt);
}

// The canvas transform has to be undone to get a world point: mouse (500, 1500) minus the offset
// (-500, -500) gives (1000, 2000).
TEST_F(LocalShipTest, TheRightMouseButtonAimsAtTheWorldPointUnderTheMouse) {
  godot::Viewport* viewport = root()->get_viewport();
  viewport->set_canvas_transform(godot::Transform2D(0.0f, godot::Vector2(-500, -500)));  // camera at (500, 500)
  viewport->warp_mouse(godot::Vector2(500, 1500));                                       // world (1000, 2000)
  input().set_mouse_button_pressed(godot::MOUSE_BUTTON_RIGHT, true);
  with([&](world::WorldRecord& w) { w.aim_angle.reset(); });
  // Without a ship there is no origin to aim from. The button is down during this step too, so the
  // unset aim results from the missing ship.
  world->call("remove_ship", kLocal);
  step(kFrame);
  EXPECT_EQ(record().aim_angle, std::nullopt);  // no local ship: no aim
  world->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
  step(kFrame);
  // Sampled into the ship's input in the same frame.
  const auto aim = record().game_state.ship_by_id(kLocal)->input.aim;
  ASSERT_TRUE(aim.has_value());
  // The ship is at (1000, 1000) and the point at (1000, 2000), so the difference is (0, 1000) and
  // the angle is atan2(1000, 0), a quarter turn.
  EXPECT_NEAR(*aim, std::atan2(1000.0f, 0.0f), 1e-5);
}

// The ship is at (1000, 1000): station 1 is 3000 away, while 2 and 3 are both 100 away. The tie
// goes to station 2, which comes earlier in the list.
TEST_F(LocalShipTest, TheDockKeyDocksAtTheNearestStationInRangeAndUndocksWhenDocked) {
  with([](world::WorldRecord& w) {
    for (std::uint32_t seq : {1u, 2u, 3u}) {
      core::Station station;
      station.id = core::BaseId{core::BaseOwner::Zone{7}, seq};
      station.squad_base_id = "starbase";
      station.shield_id = w.defs.get_squad_base("starbase").shield_id;
      station.name = "Base " + std::to_string(seq);
      station.x = seq == 1 ? 4000.0f : 1100.0f;  // 1 far away; 2 and 3 equally near
      station.y = 1000.0f;
      w.game_state.stations.push_back(station);
    }
  });
  input().action_press("dock");
  frame(kFrame);  // a key press counts in the tree's next physics step
  const int64_t second = core::pack_entity_id(core::BaseId{core::BaseOwner::Zone{7}, 2});
  EXPECT_EQ(world->call("docked_at"), Variant(second));
  EXPECT_FALSE(world->call("ship_exists", kLocal).operator bool());
  // The key must be released and a frame must pass before it can count as pressed again; a key
  // that stays down does not undock.
  input().action_release("dock");
  frame(kFrame);
  input().action_press("dock");
  frame(kFrame);
  EXPECT_EQ(world->call("docked_at"), Variant(-1));
  EXPECT_TRUE(world->call("ship_exists", kLocal).operator bool());
}

// The setting is kept in the record as well as on the nodes, so a ship added after the key press
// starts with its marker shown.
TEST_F(LocalShipTest, TheDebugKeyTogglesTheServerMarkerOfEveryShipNodeAndOfLaterOnes) {
  input().action_press("debug_server_pos");
  frame(kFrame);
  EXPECT_TRUE(record().show_server_pos);
  EXPECT_TRUE(record().ship_nodes.get<KestShipVisual>(kLocal)->get_debug_server_pos());
  world->call("add_ship", kRemote, "them", 500.0, 500.0, 2, "human_hornet", 0.0);
  EXPECT_TRUE(record().ship_nodes.get<KestShipVisual>(kRemote)->get_debug_server_pos());
}

// The broken ship is a copy of the local one, with its own id and a hull name that has no
// definition. Dropping it after the failure is what lets the world recover; if it stayed, each
// later frame would fail in the same way.
TEST_F(LocalShipTest, AShipNamingAnUnknownDefinitionFailsOneFrameAndIsDroppedSoTheNextFrameRuns) {
  with([](world::WorldRecord& w) {
    core::Ship broken = *w.game_state.ship_by_id(kLocal);
    broken.id = 77;
    broken.ship_def_id = "no_such_hull";
    w.game_state.ships.push_back(broken);
  });
  frame(kFrame);  // the engine reports the failed callback
  EXPECT_EQ(log_.count(LogKind::ERROR, "Invalid definition ID."), 1u);
  EXPECT_EQ(log_.count(LogKind::WARNING, "ship 77"), 1u);
  EXPECT_FALSE(world->call("ship_exists", int64_t{77}).operator bool());
  frame(kFrame);
  frame(kFrame);
  // Two more frames have run and the error count is still 1, so the failure was not repeated. The
  // healthy local ship must not be dropped along with the broken one.
  EXPECT_EQ(log_.count(LogKind::ERROR), 1u);
  EXPECT_TRUE(world->call("ship_exists", kLocal).operator bool());
}

// The samples are stamped 99700 and 99900, and the drawing time is 100000 - 200 = 99800, halfway
// between them. That puts x at 120, between 100 and 140. The node starts at the origin, about 156
// away, so a single step is enough to bring it there.
TEST_F(FrameTest, ARemoteShipsNodeIsDrawnWhereItsServerSamplesPutItTwoHundredMillisecondsAgo) {
  world->call("add_ship", kRemote, "them", 0.0, 0.0, 2, "human_hornet", 0.0);
  world->call("update_position", kRemote, 100.0, 100.0, 0.0, 0.0, 0, static_cast<int64_t>(now_ms - 300), "");
  world->call("update_position", kRemote, 140.0, 100.0, 0.0, 0.0, 0, static_cast<int64_t>(now_ms - 100), "");
  step(kFrame);
  auto* node = record().ship_nodes.get<KestShipVisual>(kRemote);
  // The delayed sample lies halfway, at (120, 100); a node further than 100 away jumps there.
  EXPECT_NEAR(node->get_position().x, 120.0f, 1e-3);
  EXPECT_NEAR(node->get_position().y, 100.0f, 1e-3);
}

}  // namespace
}  // namespace kest::client::testing
