// Docking, undocking and the respawn of the local player: the ship record,
// its node and the requests queued for the zone server.
#include "client/world/docking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/entities/ship_visual.h"
#include "client/world/docking_flow.h"
#include "frame_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;
namespace request = world::world_request;

constexpr int64_t kLocal = 200001;

// The request queue is emptied at the end of the setup, so the sizes and indexes asserted in the
// tests count just what each test caused.
class DockingTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->call("set_local_player", kLocal);
    world->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
    with([](world::WorldRecord& w) { w.requests.clear(); });
  }
  // A starbase record and its node at (1000, 1000).
  int64_t add_station(std::uint32_t seq, const char* name) {
    const core::BaseId id{core::BaseOwner::Zone{3}, seq};
    const int64_t packed = static_cast<int64_t>(core::pack_entity_id(id));
    // The record gets no coordinates here. The point (1000, 1000) is given to the node alone, and
    // the undock test measures its launch distance from there.
    with([&](world::WorldRecord& w) {
      core::Station station;
      station.id = id;
      station.name = name;
      station.squad_base_id = "starbase";
      station.shield_id = w.defs.get_squad_base("starbase").shield_id;
      w.game_state.stations.push_back(station);
    });
    world->call("spawn_zone_object", packed, name, "Starbase", 1000.0, 1000.0, 1, "", 1);
    return packed;
  }
  std::vector<world::WorldRequest> requests() const { return record().requests; }
  KestShipVisual* local_node() const { return record().ship_nodes.get<KestShipVisual>(kLocal); }
};

// Docking removes the ship record but keeps the node, hidden and marked as docked. Undocking
// creates a new record and clears the mark on the node.
TEST_F(DockingTest, DockingHidesTheShipAndUndockingLaunchesItTwoHundredUnitsFromTheStation) {
  const int64_t station = add_station(4, "Haven");
  world->call("dock_at", station);
  EXPECT_TRUE(world->call("is_docked").operator bool());
  EXPECT_FALSE(world->call("ship_exists", kLocal).operator bool());
  ASSERT_NE(local_node(), nullptr);
  EXPECT_FALSE(local_node()->is_visible());
  EXPECT_TRUE(local_node()->get_is_docked());

  world->call("undock");
  const core::Ship* ship = record().game_state.ship_by_id(kLocal);
  ASSERT_NE(ship, nullptr);
  // Only the distance is checked, so the launch may go in any direction from the station.
  EXPECT_NEAR(std::hypot(ship->x - 1000.0f, ship->y - 1000.0f), 200.0f, 1e-2);
  EXPECT_FLOAT_EQ(ship->heading, 0.0f);
  EXPECT_FLOAT_EQ(ship->invuln_timer, 5.0f);
  EXPECT_EQ(ship->origin, core::ShipOrigin::Local);
  EXPECT_EQ(world->call("docked_at"), Variant(-1));
  EXPECT_EQ(
      log_.count(LogKind::PRINT, "[undock] request_undock: station_id=" + std::to_string(station) + " account_team=1"),
      1u);
  const auto queued = requests();
  // The order matters to the receiver: the docking is queued before the launch. The Undocked
  // request repeats the position of the new ship record, so both sides start from the same point.
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(std::get<request::Docked>(queued[0]), (request::Docked{kLocal, "Haven"}));
  EXPECT_EQ(std::get<request::Undocked>(queued[1]), (request::Undocked{kLocal, ship->x, ship->y, 0.0f, 0.0f}));
  EXPECT_FALSE(local_node()->get_is_docked());
}

// A non-negative id that names no station is still accepted by dock_at. The missing node is
// noticed at undock, which then warns once about the position and once about the ship and launches
// anyway.
TEST_F(DockingTest, UndockingWithoutAHangarShipOrStationNodeLaunchesTheFallbackAtTheFallbackPoint) {
  world->call("dock_at", int64_t{1} << 20);  // no such station: no node
  world->call("undock");
  const core::Ship* ship = record().game_state.ship_by_id(kLocal);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->ship_def_id, "human_hornet");
  EXPECT_FLOAT_EQ(ship->x, 7000.0f);
  EXPECT_FLOAT_EQ(ship->y, 7000.0f);
  EXPECT_EQ(log_.count(LogKind::WARNING, "not found, using fallback position (7000, 7000)"), 1u);
  EXPECT_EQ(log_.count(LogKind::WARNING, "falling back to 'human_hornet'"), 1u);
  // The ship is already out, so a second undock just warns and reports the -1 that stands for not
  // docked.
  world->call("undock");
  EXPECT_EQ(log_.count(LogKind::WARNING, "request_undock: not docked (station_id=-1)"), 1u);
}

// Negative ids mean not docked. Accepting one would remove the ship while is_docked still answered
// false, leaving the player with neither a ship nor a station.
TEST_F(DockingTest, ANegativeStationIdNeverTakesTheShipAway) {
  world->call("dock_at", int64_t{-5});
  EXPECT_FALSE(world->call("is_docked").operator bool());
  EXPECT_TRUE(world->call("ship_exists", kLocal).operator bool());
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(log_.count(LogKind::WARNING, "dock_at: station id -5"), 1u);
}

// Six ticks of 0.5 make 3.0 seconds: calls 1 to 5 report respawning and call 6 docks. The station
// added first is chosen, so the order of the list decides.
TEST_F(DockingTest, TheRespawnWaitRunsThreeSecondsThenDocksAtTheFirstStation) {
  const int64_t first = add_station(8, "First");
  add_station(9, "Second");
  // Structure is among the values set to zero, and that is what starts the wait on the next tick.
  world->call("update_ship_stats", kLocal, 0.0, 0.0, 0.0);
  for (int call = 1; call <= 6; ++call) {
    world->call("tick_respawn", 0.5);
    EXPECT_EQ(world->call("is_respawning").operator bool(), call < 6) << call;
  }
  EXPECT_FALSE(world->call("ship_exists", kLocal).operator bool());
  // Here the node goes away together with the record, unlike dock_at, which keeps a hidden node
  // for the launch.
  EXPECT_EQ(local_node(), nullptr);
  EXPECT_EQ(world->call("docked_at"), Variant(first));
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(std::get<request::Docked>(requests()[0]), (request::Docked{kLocal, "First"}));
}

// The refused respawn leaves nothing half done: no request is queued and the ship remains. The
// same call succeeds once a station is known.
TEST_F(DockingTest, ARespawnWithNoStationKnownKeepsTheShipUntilOneIs) {
  world->call("update_ship_stats", kLocal, 0.0, 0.0, 0.0);
  world->call("request_respawn");
  EXPECT_TRUE(world->call("ship_exists", kLocal).operator bool());
  EXPECT_FALSE(world->call("is_docked").operator bool());
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(log_.count(LogKind::WARNING, "request_respawn: no station known"), 1u);
  add_station(2, "Late");
  world->call("request_respawn");
  EXPECT_TRUE(world->call("is_docked").operator bool());
  EXPECT_FALSE(world->call("ship_exists", kLocal).operator bool());
}

// Owner 2^18 + 5 loses its top bit when packed and gives the same number as owner 5. The lookup
// must compare the full owner, or a request for owner 5 would return the name "Wide".
TEST_F(DockingTest, AStationNameNeedsTheWholeOwnerIdWithinItsEighteenBits) {
  with([](world::WorldRecord& w) {
    core::Station station;
    station.id = core::BaseId{core::BaseOwner::Player{(1u << 18) + 5}, 1};
    station.name = "Wide";
    w.game_state.stations.push_back(station);
  });
  const auto packed = static_cast<int64_t>(core::pack_entity_id(core::BaseId{core::BaseOwner::Player{5}, 1}));
  EXPECT_EQ(with([&](world::WorldRecord& w) { return world::station_name(w, packed); }), "");
}

}  // namespace
}  // namespace kest::client::testing
