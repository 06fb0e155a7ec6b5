/*
 * Runs the docking, hostility, equipment and zone-clearing functions directly on a plain
 * WorldRecord, with no scene tree or nodes. Each fixture test starts with one local ship at the
 * origin and then adds the stations, ships or projectiles it needs. The functions communicate
 * through that shared record: they change the game state, set the docked station and queue
 * requests, and the tests read those fields back. The local player has to be set before a server
 * loadout can be applied or a respawn can take effect.
 */
#include <gtest/gtest.h>

#include "client/world/docking.h"
#include "client/world/equip.h"
#include "client/world/player_registry.h"
#include "client/world/ship_queries.h"

namespace kest::client::world {
namespace {

constexpr std::uint64_t kLocal = 300000;

// The position is (11, default y) and the team is 3, which differs from the local ship's team 1.
// With owner 7 and sequence 3 the id packs to 3145757, which is 3 * 2^20 + 7 * 4 + 1.
core::Station station(std::uint64_t owner_id, std::uint32_t seq, std::string squad_base) {
  core::Station result;
  result.id = core::BaseId{core::BaseOwner::Player{owner_id}, seq};
  result.squad_base_id = std::move(squad_base);
  result.team = 3;
  result.x = 11.0f;
  return result;
}

class DockingLocalShipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_local_player(world, kLocal);
    add_ship(world, kLocal, "me", 1, "human_scout", 0, 0, 0);
  }
  WorldRecord world;
};

// The first tick finds structure left and starts no wait. After structure drops to zero, five
// ticks of 0.5 add up to 2.5 seconds and the wait is still running; the sixth reaches 3.0 and
// docks.
TEST_F(DockingLocalShipTest, TheRespawnWaitStartsAtZeroStructureAndDocksAtTheFirstStation) {
  world.game_state.stations.push_back(station(7, 3, "starbase"));
  world.game_state.stations.back().name = "Home";
  tick_respawn(world, 0.5f);
  EXPECT_FALSE(world.respawning);  // structure left
  world.game_state.ship_by_id(kLocal)->structure = 0.0f;
  for (int call = 1; call <= 5; ++call) {
    tick_respawn(world, 0.5f);
    EXPECT_TRUE(world.respawning) << call;
  }
  // Once started, the wait no longer depends on structure, so a stats update arriving in between
  // cannot cancel the respawn.
  world.game_state.ship_by_id(kLocal)->structure = 50.0f;  // healing does not stop it
  tick_respawn(world, 0.5f);
  EXPECT_FALSE(world.respawning);
  // Docking takes the ship out of the game state. Code running after a respawn tick must therefore
  // expect a null lookup for the local ship.
  EXPECT_EQ(world.game_state.ship_by_id(kLocal), nullptr);
  EXPECT_EQ(world.docked_station, 3145757);
  EXPECT_EQ(world.requests, (std::vector<WorldRequest>{world_request::Docked{kLocal, "Home"}}));
}

// With nowhere to dock, the ship must stay and docked_station must keep its -1, the value for not
// docked. A record without a local player is also accepted, even with a tick longer than the whole
// wait.
TEST_F(DockingLocalShipTest, ARespawnWithoutStationsKeepsTheShipAndQueuesNothing) {
  request_respawn(world);
  EXPECT_EQ(world.docked_station, -1);
  EXPECT_NE(world.game_state.ship_by_id(kLocal), nullptr);
  EXPECT_TRUE(world.requests.empty());
  WorldRecord nobody;
  request_respawn(nobody);
  tick_respawn(nobody, 5.0f);
  EXPECT_TRUE(nobody.requests.empty());
}

// Teams 255 and 0 count as hostile to a team 1 ship, while the same team and the local ship itself
// do not. The station has team 3 and is still not hostile until the local player's id is on its
// kill_on_sight list.
TEST_F(DockingLocalShipTest, HostilityFollowsTeamsForShipsAndKillOnSightListsForStations) {
  add_ship(world, 200001, "same", 1, "human_scout", 0, 0, 0);
  add_ship(world, 200002, "none", 255, "human_scout", 0, 0, 0);
  add_ship(world, 200003, "zero", 0, "human_scout", 0, 0, 0);
  world.game_state.stations.push_back(station(7, 3, "starbase"));
  EXPECT_FALSE(is_hostile_target(world, 200001));
  EXPECT_TRUE(is_hostile_target(world, 200002));
  EXPECT_TRUE(is_hostile_target(world, 200003));
  EXPECT_FALSE(is_hostile_target(world, kLocal));
  EXPECT_FALSE(is_hostile_target(world, 3));
  world.game_state.stations[0].kill_on_sight = {kLocal};
  EXPECT_TRUE(is_hostile_target(world, 3));
  // A station target is matched by sequence number in the low 32 bits: (1 << 32) + 3 cuts down to
  // 3 and names the same station.
  EXPECT_TRUE(is_hostile_target(world, (1ull << 32) + 3));
  // The local ship is at the origin, so the point (3, 4) is sqrt(9 + 16) = 5 away.
  EXPECT_EQ(distance_to_target(world, 3, 4), 5.0f);
  EXPECT_EQ(station_id_at(world, 0), 3145757);
  // A -1 index becomes the largest unsigned value, and the bounds check must answer -1 for it
  // instead of reading the list.
  EXPECT_EQ(station_id_at(world, static_cast<std::uint64_t>(-1)), -1);
  EXPECT_EQ(station_by_packed_id(world, 3145757)->x, 11.0f);
}

// The loadout stays stored while there is no local player and is consumed when it is applied. The
// second call on the same record then has nothing to apply and leaves the ship as it is.
TEST_F(DockingLocalShipTest, ApplyingTheServerLoadoutWaitsForTheLocalPlayerAndHappensOnce) {
  WorldRecord fresh;
  core::ShipLoadout loadout = core::ShipLoadout::best_for_ship(fresh.defs, "human_hornet");
  fresh.server_loadout = loadout;
  apply_server_loadout(fresh);
  EXPECT_TRUE(fresh.server_loadout.has_value());

  world.server_loadout = loadout;
  apply_server_loadout(world);
  EXPECT_FALSE(world.server_loadout.has_value());
  const core::Ship& ship = *world.game_state.ship_by_id(kLocal);
  EXPECT_EQ(ship.ship_def_id, "human_hornet");
  // The new hull starts with its shield filled to the capacity of the loadout's shield.
  EXPECT_EQ(ship.shield, world.defs.get_shield(loadout.shield_id).capacity);
  apply_server_loadout(world);
  EXPECT_EQ(world.game_state.ship_by_id(kLocal)->ship_def_id, "human_hornet");
}

TEST_F(DockingLocalShipTest, EquippingBuildsSlotsFromTheShipDefinition) {
  const core::ShipDef& scout = world.defs.get_ship("human_scout");
  std::string unlimited;
  // Searching the definitions avoids tying the test to one id. If several specials have zero
  // charges, the last one visited is used.
  for (const auto& [id, special] : world.defs.iter_specials()) {
    if (special.charges == 0) unlimited = id;
  }
  ASSERT_FALSE(unlimited.empty());
  const core::ShipLoadout best = core::ShipLoadout::best_for_ship(world.defs, "human_scout");
  ASSERT_TRUE(equip_ship(
      world, kLocal,
      ShipFitting{"human_scout", best.shield_id, best.capacitor_id, best.generator_id, "laser", "torp1", {unlimited}}));
  const core::Ship& ship = *world.game_state.ship_by_id(kLocal);
  EXPECT_EQ(ship.guns.size(), scout.gun_mounts.size());
  EXPECT_EQ(ship.turrets.size(), scout.turret_mounts.size());
  // This has to be an ASSERT because the bank at index 0 is read next.
  ASSERT_EQ(ship.missile_banks.size(), scout.missile_banks);
  if (scout.missile_banks > 0) {
    EXPECT_EQ(ship.missile_banks[0].ammo, scout.missile_capacity / scout.missile_banks);
  }
  ASSERT_EQ(ship.specials.size(), 1u);
  // A definition with zero charges means unlimited, and the slot shows that as 999 for both the
  // current and the maximum count.
  EXPECT_EQ(ship.specials[0].charges, 999u);
  EXPECT_EQ(ship.specials[0].max_charges, 999u);
  EXPECT_EQ(ship_special_cooldown_remaining(world, kLocal, 0), 0.0f);
  EXPECT_FALSE(equip_ship(
      world, 12345, ShipFitting{"human_scout", best.shield_id, best.capacitor_id, best.generator_id, "", "", {}}));
}

// The owner keeps 18 bits when packed, and 262151 is 2^18 + 7, so near and far share one packed
// key. One call must still remove near and leave far in place.
TEST_F(DockingLocalShipTest, RemovingAProjectileMatchesItsKeyAndKeepsTheOthers) {
  core::Projectile near;
  near.fire_id = core::BaseId{core::BaseOwner::Player{7}, 3};
  core::Projectile far = near;
  far.fire_id.owner = core::BaseOwner::Player{262151};  // packs like owner 7
  core::Projectile other = near;
  other.fire_id.seq = 4;
  world.game_state.projectiles = {near, far, other};
  remove_projectile(world, core::pack_entity_id(near.fire_id));
  ASSERT_EQ(world.game_state.projectiles.size(), 2u);
  EXPECT_EQ(world.game_state.projectiles[0].fire_id, far.fire_id);
  EXPECT_EQ(world.game_state.projectiles[1].fire_id, other.fire_id);
}

// Leaving a zone drops its ships and resets the counter to -1. Funds, queued requests, the local
// player id and the docked station must survive, since they outlive the zone.
TEST_F(DockingLocalShipTest, ClearingTheZoneKeepsTheAccountAndTheLocalPlayer) {
  world.funds = 99;
  world.requests.emplace_back(world_request::SwapSlot{1});
  world.docked_station = 5;
  clear_zone(world);
  EXPECT_TRUE(world.game_state.ships.empty());
  EXPECT_EQ(world.funds, 99);
  EXPECT_EQ(world.requests.size(), 1u);
  EXPECT_EQ(world.client_state.local_player_id, kLocal);
  EXPECT_EQ(world.docked_station, 5);
  EXPECT_EQ(world.client_state.counter, -1);
}

}  // namespace
}  // namespace kest::client::world
