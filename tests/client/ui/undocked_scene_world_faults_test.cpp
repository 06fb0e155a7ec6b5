// What the flight screen relies on of the world: a remote player who docks
// and undocks again is back among the zone's ships, and the number keys
// reach every special slot the screen shows a row for.
#include <gtest/gtest.h>

#include "client/entities/ship_visual.h"
#include "client/net/zone_dispatch.h"
#include "client/ui/ui_controller/undocked_hud.h"
#include "client/world/player_input.h"
#include "docked_scene_fixture.h"

namespace kest::client::testing {
namespace {

namespace sm = protocol::server_msg;
// Unsigned here, as the server messages and the record lookups are given these ids directly; calls
// through world->call need the cast to int64_t.
constexpr std::uint64_t kLocal = 200001;
constexpr std::uint64_t kRemote = 300007;

class UndockedSceneWorld : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    world->call("set_local_player", static_cast<int64_t>(kLocal));
    world->call("add_ship", static_cast<int64_t>(kLocal), "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
    world->call("add_ship", static_cast<int64_t>(kRemote), "them", 1200.0, 1000.0, 2, "human_frigate", 0.0);
  }
  // Null while the remote player is not among the zone's ships, which is how the tests recognise a
  // docked or departed one.
  const core::Ship* remote() const { return record().game_state.ship_by_id(kRemote); }
  KestShipVisual* remote_node() const { return record().ship_nodes.get<KestShipVisual>(kRemote); }
};

TEST_F(UndockedSceneWorld, ARemotePlayerReportedUndockedAfterDockingIsBackInTheZonesShipsWithItsFitting) {
  // Noted before docking, because the ship record is gone afterwards and the undock report carries
  // no fitting to compare with.
  const std::size_t guns = remote()->guns.size();
  ASSERT_GT(guns, 0u);
  net::dispatch_server_msg(world, sm::TrackerDocked{kRemote});
  EXPECT_EQ(remote(), nullptr);
  step(1.0 / 60.0);
  net::dispatch_server_msg(world, sm::TrackerUndocked{kRemote, 3000.0f, 2500.0f, 1.5f, 40.0f});
  ASSERT_NE(remote(), nullptr);
  EXPECT_EQ(remote()->ship_def_id, "human_frigate");
  EXPECT_EQ(remote()->guns.size(), guns);
  EXPECT_EQ(remote()->x, 3000.0f);
  EXPECT_EQ(remote()->y, 2500.0f);
  EXPECT_TRUE(world->call("ship_exists", static_cast<int64_t>(kRemote)).operator bool());
  // A frame has to pass before the ship's node is checked, so that it can follow the restored
  // record.
  step(1.0 / 60.0);
  ASSERT_NE(remote_node(), nullptr);
  EXPECT_TRUE(remote_node()->is_visible());
  EXPECT_FALSE(remote_node()->get_is_docked());
  EXPECT_NEAR(remote_node()->get_position().x, remote()->x, 1.0f);

  // The report repeated, or one for a player who never docked, adds nothing.
  net::dispatch_server_msg(world, sm::TrackerUndocked{kRemote, 3000.0f, 2500.0f, 1.5f, 40.0f});
  // An id that never docked has no kept ship to restore, so the count stays at the local and the
  // remote ship.
  net::dispatch_server_msg(world, sm::TrackerUndocked{kRemote + 1, 0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(world->call("ship_count"), godot::Variant(int64_t{2}));
}

TEST_F(UndockedSceneWorld, ADockedPlayerWhoLeavesOrAClearedZoneBringsNoShipBackOnUndock) {
  world->call("mark_ship_docked", static_cast<int64_t>(kRemote));
  // Leaving while docked must also discard what was kept for the return; otherwise the undock
  // below would bring back a player who is gone.
  world->call("player_left", static_cast<int64_t>(kRemote));
  world->call("mark_ship_undocked", static_cast<int64_t>(kRemote), 0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(remote(), nullptr);

  // Put back into the zone for the second half, in which clearing the world has to discard the
  // docked ship.
  world->call("add_ship", static_cast<int64_t>(kRemote), "them", 1200.0, 1000.0, 2, "human_frigate", 0.0);
  world->call("mark_ship_docked", static_cast<int64_t>(kRemote));
  world->call("clear");
  world->call("mark_ship_undocked", static_cast<int64_t>(kRemote), 0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(remote(), nullptr);
}

TEST_F(UndockedSceneWorld, TheLocalPlayersOwnUndockReportDoesNotAddASecondShip) {
  net::dispatch_server_msg(world, sm::TrackerDocked{kLocal});
  // The local ship is already back through add_ship when its undock report arrives, so the report
  // finds it present and the total stays at two.
  world->call("add_ship", static_cast<int64_t>(kLocal), "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
  net::dispatch_server_msg(world, sm::TrackerUndocked{kLocal, 10.0f, 10.0f, 0.0f, 0.0f});
  EXPECT_EQ(world->call("ship_count"), godot::Variant(int64_t{2}));
}

TEST_F(UndockedSceneWorld, EveryNumberKeyOfASpecialRowTriggersItsSlot) {
  // The loop forms its keys as KEY_1 + slot, so nine rows run exactly from KEY_1 to KEY_9.
  ASSERT_EQ(ui::kSpecialRows, 9u);
  for (std::size_t slot = 0; slot < ui::kSpecialRows; ++slot) {
    input().reset_state();
    // Key state and latches are both reset for every slot, so each key counts as a fresh press and
    // the previous one cannot supply the answer.
    with([](world::WorldRecord& w) { w.special_key_latches.fill(false); });
    input().set_key_pressed(static_cast<godot::Key>(godot::KEY_1 + slot), true);
    const auto sampled = with([](world::WorldRecord& w) { return world::sample_player_input(w); });
    // Slots count from zero: key 1 gives slot 0 and key 9 gives slot 8.
    EXPECT_EQ(sampled.activate_special, std::optional<std::uint32_t>(slot)) << slot;
  }
}

}  // namespace
}  // namespace kest::client::testing
