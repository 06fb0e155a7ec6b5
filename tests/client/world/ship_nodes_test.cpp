/*
 * Checks that the ship nodes in the scene follow the ship records, using a world node that is
 * called by method name as scripts do. Adding, docking, undocking and removing a ship go through
 * those calls, while movement is tested by handing values straight to sync_ship_node. State and
 * nodes live apart: a docked ship leaves the state but keeps its node. Freed nodes vanish only
 * when a frame ends, so tests about freeing must run frame() first.
 */
#include "client/world/ship_nodes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "world_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;
using world::ShipNodeSync;

// An id that add_ship takes for another player, neither the local one nor an AI ship.
constexpr int64_t kRemote = 200000;

// Each test starts with one remote human_scout on team 2 at the origin.
class ShipNodeTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    call("add_ship", kRemote, "remote", 0.0, 0.0, int64_t{2}, "human_scout", 0.0);
  }
  // Skips the game state and gives the node its values directly, so a test can choose the time
  // step and the target exactly.
  void sync(int64_t id, ShipNodeSync values, double dt) {
    world->with_record("test", [&](world::WorldRecord& w) {
      world::sync_ship_node(w.ship_nodes, static_cast<uint64_t>(id), values, dt);
    });
  }
  // Sets full structure and leaves the fields not named here at their defaults.
  static ShipNodeSync at(float x, float y, float heading = 0.0f) {
    ShipNodeSync values;
    values.x = x;
    values.y = y;
    values.heading = heading;
    values.structure_fraction = 1.0f;
    return values;
  }
};

TEST_F(ShipNodeTest, ASpawnedShipHasOneNodeUnderShipsWithItsDefinitionValues) {
  KestShipVisual* node = ship_node(kRemote);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->get_parent()->get_name().str(), "Ships");
  const core::ShipDef& def = record().defs.get_ship("human_scout");
  EXPECT_EQ(node->get_player_name().str(), "remote");
  EXPECT_EQ(node->get_team(), 2);
  EXPECT_EQ(node->get_max_structure(), def.max_structure);
  EXPECT_EQ(node->get_turret_slots(), def.turret_slots);
  EXPECT_FALSE(node->get_is_local());
  EXPECT_EQ(call("ship_node_count"), Variant(1));
  // A remote ship gets a position buffer; the local ship has none.
  EXPECT_EQ(record().game_state.position_buffers.count(kRemote), 1u);
}

TEST_F(ShipNodeTest, RespawningTheSameShipRefreshesItsNodeInPlace) {
  KestShipVisual* node = ship_node(kRemote);
  // Leftovers set by hand; adding the ship again has to clear both on the same node.
  node->set_is_docked(true);
  node->set_current_velocity(30.0f);
  call("add_ship", kRemote, "renamed", 50.0, 60.0, int64_t{3}, "human_scout", 0.0);
  EXPECT_EQ(ship_node(kRemote), node);
  EXPECT_EQ(node->get_player_name().str(), "renamed");
  EXPECT_EQ(node->get_position(), godot::Vector2(50.0f, 60.0f));
  EXPECT_FALSE(node->get_is_docked());
  EXPECT_EQ(node->get_current_velocity(), 0.0f);
  EXPECT_EQ(call("ship_count"), Variant(1));
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(ShipNodeTest, RemoteNodesMovePartOfTheWayAndJumpWhenFarOrClose) {
  struct Case {
    double dt;
    float target_x;
    float expected_x;
  };
  // Each step covers 1 - e^(-15 * dt) of the distance. At 1/60 s that is 0.2212, so 50 units move
  // the node 11.06; at 1/30 s it is 0.3935, or 19.67. At 150 units away, or 0.005, the node goes
  // straight to the target.
  const Case cases[] = {{1.0 / 60.0, 50.0f, 50.0f * (1.0f - std::exp(-15.0f / 60.0f))},
                        {1.0 / 30.0, 50.0f, 50.0f * (1.0f - std::exp(-15.0f / 30.0f))},
                        {1.0 / 60.0, 150.0f, 150.0f},
                        {1.0 / 60.0, 0.005f, 0.005f}};
  for (const Case& c : cases) {
    // Each case has to start from the origin, since the one before has moved the node.
    ship_node(kRemote)->set_position(godot::Vector2(0, 0));
    sync(kRemote, at(c.target_x, 0.0f), c.dt);
    EXPECT_NEAR(ship_node(kRemote)->get_position().x, c.expected_x, 1e-4f) << c.target_x;
    // The full target is stored even when the node has covered only part of the way.
    EXPECT_EQ(ship_node(kRemote)->get_server_position(), godot::Vector2(c.target_x, 0.0f));
  }
  EXPECT_NEAR(50.0f * (1.0f - std::exp(-15.0f / 60.0f)) / 50.0f, 0.2212f, 1e-4f);
}

TEST_F(ShipNodeTest, RemoteHeadingsTurnTheShortWay) {
  KestShipVisual* node = ship_node(kRemote);
  node->set_rotation(3.0f);
  // Going from 3 to -3 directly would be a turn of 6 radians; across the half turn it is 2 * pi -
  // 6 = 0.2832. One step adds 0.2212 of that, giving about 3.0626.
  sync(kRemote, at(0.0f, 0.0f, -3.0f), 1.0 / 60.0);
  const float t = 1.0f - std::exp(-15.0f / 60.0f);
  EXPECT_NEAR(node->get_rotation(), 3.0f + 0.2832f * t, 1e-3f);
}

TEST_F(ShipNodeTest, TheLocalNodeIsPlacedExactlyAndGetsNoMarker) {
  // Comes before add_ship, so that the new node is set up as the local one.
  call("set_local_player", int64_t{300000});
  call("add_ship", int64_t{300000}, "me", 0.0, 0.0, int64_t{1}, "human_scout", 0.0);
  KestShipVisual* local = ship_node(300000);
  ASSERT_TRUE(local->get_is_local());
  EXPECT_EQ(local->get_z_index(), 15);
  // A remote node would cover only part of these 80 units in one step; the local node takes
  // position and heading whole and stores no server position.
  sync(300000, at(80.0f, 0.0f, 1.0f), 1.0 / 60.0);
  EXPECT_EQ(local->get_position(), godot::Vector2(80.0f, 0.0f));
  EXPECT_EQ(local->get_rotation(), 1.0f);
  EXPECT_EQ(local->get_server_position(), godot::Vector2());
  EXPECT_EQ(record().game_state.position_buffers.count(300000), 0u);
  // The remote node existed first, so it has to be given the reference once the local ship
  // appears.
  EXPECT_EQ(ship_node(kRemote)->get__local_ship_ref(), local);
  EXPECT_EQ(local->get__local_ship_ref(), local);
}

TEST_F(ShipNodeTest, ADeadShipCarriesTheDockedMarkUntilItLivesAgain) {
  ShipNodeSync dead = at(0.0f, 0.0f);
  // Being dead is shown through the docked mark, and the next sync with a living ship takes it off
  // again.
  dead.alive = false;
  sync(kRemote, dead, 1.0 / 60.0);
  EXPECT_TRUE(ship_node(kRemote)->get_is_docked());
  ShipNodeSync alive = at(0.0f, 0.0f);
  // The value 1 switches the cloak on and sets the status text to "C".
  alive.status_flags = 1;
  sync(kRemote, alive, 1.0 / 60.0);
  EXPECT_FALSE(ship_node(kRemote)->get_is_docked());
  EXPECT_TRUE(ship_node(kRemote)->get_cloak_active());
  EXPECT_EQ(ship_node(kRemote)->get__remote_cloak_status().str(), "C");
}

TEST_F(ShipNodeTest, PlayerLeftFreesTheNodeAtTheEndOfTheFrame) {
  // Taken while the node is alive, so that its end can be seen after the registry has let it go.
  InstanceHandle<KestShipVisual> handle(ship_node(kRemote));
  call("player_left", kRemote);
  EXPECT_EQ(call("ship_node_count"), Variant(0));
  EXPECT_EQ(call("ship_count"), Variant(0));
  // Unlike remove_ship, leaving also drops the player entry, so the name is empty.
  EXPECT_EQ(call("player_name", kRemote), Variant(""));
  EXPECT_EQ(record().notices.back().text, "remote has left");
  frame();
  EXPECT_FALSE(handle.is_valid());
  // Late calls for a ship that is gone must pass without an error.
  call("mark_ship_docked", kRemote);
  call("mark_ship_undocked", kRemote, 1.0, 2.0, 0.0, 0.0);
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(ShipNodeTest, ANodeReplacedUnderItsKeyIsFreedAndItsHandleReadsAsGone) {
  auto* stray = memnew(KestShipVisual);
  InstanceHandle<KestShipVisual> old_handle(ship_node(kRemote));
  world->with_record("test", [&](world::WorldRecord& w) {
    w.ship_nodes.place(stray);
    // The key is already in use, so the earlier node is queued for deletion and is gone after the
    // next frame.
    w.ship_nodes.put(kRemote, stray);
  });
  frame();
  EXPECT_FALSE(old_handle.is_valid());
  EXPECT_EQ(ship_node(kRemote), stray);
  // This time the node is freed without telling the registry, whose entry must then read as null.
  stray->queue_free();
  frame();
  EXPECT_EQ(ship_node(kRemote), nullptr);
  call("update_ship_team", kRemote, int64_t{4});  // the dead handle is skipped
  EXPECT_EQ(call("ship_team_id", kRemote), Variant(4));
}

TEST_F(ShipNodeTest, DockingHidesTheNodeAndUndockingShowsItAgain) {
  call("mark_ship_docked", kRemote);
  // The ship is out of the state while docked, but its node is only hidden and is used again on
  // undocking.
  EXPECT_EQ(call("ship_exists", kRemote), Variant(false));
  EXPECT_EQ(call("ship_node_count"), Variant(1));
  EXPECT_FALSE(ship_node(kRemote)->is_visible());
  EXPECT_TRUE(ship_node(kRemote)->get_is_docked());
  call("mark_ship_undocked", kRemote, 5.0, 6.0, 0.5, 12.0);
  EXPECT_FALSE(ship_node(kRemote)->get_is_docked());
  EXPECT_EQ(ship_node(kRemote)->get_position(), godot::Vector2(5.0f, 6.0f));
  EXPECT_EQ(ship_node(kRemote)->get_current_velocity(), 12.0f);
}

TEST_F(ShipNodeTest, ADefinitionChangeRefitsTheShipAndItsNode) {
  call("update_ship_def", kRemote, "human_hornet");
  const core::ShipDef& hornet = record().defs.get_ship("human_hornet");
  EXPECT_EQ(record().game_state.ships[0].ship_def_id, "human_hornet");
  EXPECT_EQ(ship_node(kRemote)->get_ship_def_id().str(), "human_hornet");
  // The refit fills the structure to the new definition's maximum instead of keeping the old
  // value.
  EXPECT_EQ(ship_node(kRemote)->get_structure_hp(), hornet.max_structure);
  EXPECT_EQ(call("ship_structure_hp", kRemote), Variant(hornet.max_structure));
}

TEST_F(ShipNodeTest, ADefinitionAndTeamChangedWhileDockedComeBackWithTheUndockedShip) {
  call("mark_ship_docked", kRemote);
  // No ship is in the state at this point, so both changes must be remembered until it undocks.
  call("update_ship_def", kRemote, "human_hornet");
  call("update_ship_team", kRemote, int64_t{4});
  call("mark_ship_undocked", kRemote, 5.0, 6.0, 0.5, 12.0);
  const core::Ship* ship = record().game_state.ship_by_id(kRemote);
  ASSERT_NE(ship, nullptr);
  // A changed definition brings its best loadout, not the starter one a remote ship gets when it
  // is added.
  const core::ShipLoadout best = core::ShipLoadout::best_for_ship(record().defs, "human_hornet");
  EXPECT_EQ(ship->ship_def_id, "human_hornet");
  EXPECT_EQ(ship->shield_id, best.shield_id);
  EXPECT_EQ(ship->capacitor_id, best.capacitor_id);
  EXPECT_EQ(ship->generator_id, best.generator_id);
  EXPECT_EQ(ship->structure, record().defs.get_ship("human_hornet").max_structure);
  EXPECT_EQ(ship->team, 4);
  EXPECT_EQ(ship->x, 5.0f);
  EXPECT_EQ(ship_node(kRemote)->get_ship_def_id().str(), "human_hornet");
  EXPECT_EQ(ship_node(kRemote)->get_team(), 4);
}

}  // namespace
}  // namespace kest::client::testing
