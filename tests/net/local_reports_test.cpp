// The local player's reports as a session sends them: the world, the game
// bridge, the clock node and the socket of the shipped library, a flying
// player joined to the stand-in zone server, and the messages that server
// decodes from the bytes it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "pump_fixture.h"

namespace kest::client::net::testing {
namespace {

namespace cm = protocol::client_msg;
using core::BaseId;
using core::BaseOwner;
using core::CombatId;

constexpr double kStep = 1.0 / 60.0;  // one physics step per frame

class LocalReportsTest : public PumpTest {
 protected:
  void SetUp() override {
    PumpTest::SetUp();
    input().reset_state();
    testbed.accounts().add(
        testbed::AccountProfile{.username = "flyer", .password = "secret", .arrival = testbed::Arrival::Flying});
    const std::string token = testbed.accounts().issue_token("flyer", 1);
    with([&](world::WorldRecord& w) { w.zone_token = token; });
    connect_zone();
    ASSERT_TRUE(frames_until([&] { return record().client_state.local_player_id.has_value(); }));
    local = *record().client_state.local_player_id;
    // The zone echoes chat after the join's messages, the snapshot among them.
    game_bridge->send(cm::Chat{protocol::chat_channel::Team{}, "joined"});
    ASSERT_TRUE(frames_until([&] { return !record().chat_lines.empty(); }));
    // The ship stands still, facing +x, with room in front of it.
    with([&](world::WorldRecord& w) { w.game_state.ships.clear(); });
    world->call("add_ship", static_cast<int64_t>(local), "flyer", 1000.0, 1000.0, 1, "human_hornet", 0.0);
  }
  void TearDown() override {
    input().reset_state();
    PumpTest::TearDown();
  }
  static godot::Input& input() { return *godot::Input::get_singleton(); }
  static std::uint64_t ticks() { return godot::Time::get_singleton()->get_ticks_msec(); }

  core::Ship& local_ship(world::WorldRecord& w) const { return *w.game_state.ship_by_id(local); }

  // Waits for the zone server's clock reply to reach the clock node.
  std::int64_t clock_offset() {
    EXPECT_TRUE(frames_until([&] { return clock_sync->samples().count() > 0; })) << "no clock reply arrived";
    return clock_sync->median_offset_ms();
  }

  // Every message the zone server has decoded up to a marker sent after
  // them: what the bridge queued before it has all arrived.
  std::vector<protocol::ClientMsg> received_so_far() {
    game_bridge->send(cm::PositionInactive{});
    std::vector<protocol::ClientMsg> received;
    const bool marked = eventually([&] {
      received = testbed.zone().messages();
      return !received.empty() && std::holds_alternative<cm::PositionInactive>(received.back());
    });
    EXPECT_TRUE(marked) << "the marker never reached the zone server";
    if (marked) received.pop_back();
    return received;
  }
  template <class Message>
  std::vector<Message> received_of() {
    std::vector<Message> found;
    for (const protocol::ClientMsg& message : received_so_far()) {
      if (const auto* typed = std::get_if<Message>(&message)) found.push_back(*typed);
    }
    return found;
  }
  // Frames run until the zone server has decoded a message of that kind.
  template <class Message>
  std::vector<Message> frames_until_received() {
    std::vector<Message> found;
    EXPECT_TRUE(frames_until([&] {
      for (const protocol::ClientMsg& message : testbed.zone().messages()) {
        if (const auto* typed = std::get_if<Message>(&message)) found.push_back(*typed);
      }
      return !found.empty();
    })) << "the zone server received no such message";
    return found;
  }

  std::uint64_t local = 0;
};

TEST_F(LocalReportsTest, PositionsReachTheZoneServerEveryFiftyMillisecondsInTheZonesTime) {
  const std::int64_t offset = clock_offset();
  ASSERT_NE(offset, 0);  // the stand-in server's clock counts from the epoch
  const float marked_x = 1234.5f;
  with([&](world::WorldRecord& w) { local_ship(w).x = marked_x; });
  const std::uint64_t before = ticks();
  for (int i = 0; i < 60; ++i) frame(kStep);  // 1.0 s of physics steps
  const std::uint64_t after = ticks();
  ASSERT_EQ(clock_sync->median_offset_ms(), offset);

  std::vector<cm::Position> reports;
  for (const cm::Position& report : received_of<cm::Position>()) {
    if (report.x == marked_x) reports.push_back(report);
  }
  EXPECT_EQ(reports.size(), 20u);
  for (const cm::Position& report : reports) {
    EXPECT_EQ(report.player_id, local);
    EXPECT_GE(report.timestamp, before + static_cast<std::uint64_t>(offset));
    EXPECT_LE(report.timestamp, after + static_cast<std::uint64_t>(offset));
    EXPECT_FLOAT_EQ(report.y, 1000.0f);
    EXPECT_EQ(report.keys, "S");  // shield up, no keys held
    EXPECT_EQ(report.cloak, "");
    EXPECT_EQ(report.old_sector_x, 0.0f);
    EXPECT_EQ(report.old_sector_y, 0.0f);
    EXPECT_EQ(report.error_check, 0u);
    EXPECT_TRUE(report.drones.empty());
  }
  EXPECT_TRUE(std::holds_alternative<cm::ZoneLogin>(zone_received(1).front()));
}

TEST_F(LocalReportsTest, AGunShotOfTheLocalShipReachesTheZoneServerWithTheZoneTime) {
  const std::int64_t offset = clock_offset();
  const std::string gun = record().game_state.ship_by_id(local)->guns.at(0).def_id;
  const std::uint64_t before = ticks();
  input().action_press("fire_gun");
  frame(kStep);
  const std::uint64_t after = ticks();
  input().action_release("fire_gun");
  const auto shots = received_of<cm::GunFired>();
  ASSERT_FALSE(shots.empty());
  const cm::GunFired& shot = shots.front();
  EXPECT_EQ(shot.player_id, local);
  EXPECT_EQ(shot.gun_type, gun);
  EXPECT_FALSE(shot.is_turret);
  EXPECT_GE(shot.timestamp, before + static_cast<std::uint64_t>(offset));
  EXPECT_LE(shot.timestamp, after + static_cast<std::uint64_t>(offset));
}

TEST_F(LocalReportsTest, AMissileLaunchOfTheLocalShipReachesTheZoneServer) {
  with([&](world::WorldRecord& w) { local_ship(w).missile_banks = {core::MissileBank{"seek2", 5}}; });
  input().action_press("fire_missile");
  frame(kStep);
  input().action_release("fire_missile");
  const auto launches = received_of<cm::MissileFired>();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches.front().player_id, local);
  EXPECT_EQ(launches.front().missile_type, "seek2");
  EXPECT_FLOAT_EQ(launches.front().rotation, 0.0f);
}

TEST_F(LocalReportsTest, ASpecialActivationOfTheLocalShipReachesTheZoneServer) {
  with([&](world::WorldRecord& w) {
    core::Ship& ship = local_ship(w);
    ship.specials = {core::SpecialSlot{"jump_drive", core::SpecialKind::JumpDrive, 999, 999, 999.0f, 0.0f}};
    ship.energy = w.defs.get_capacitor(ship.capacitor_id).capacity;
  });
  input().set_key_pressed(godot::KEY_1, true);
  frame(kStep);
  input().set_key_pressed(godot::KEY_1, false);
  const auto activations = received_of<cm::SpecialActivation>();
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations.front().shooter, CombatId(CombatId::Player{local}));
  EXPECT_EQ(activations.front().special_type, "jump_drive");
}

// A ship id above the 18 bits a packed id keeps: a ship target goes out whole.
TEST_F(LocalReportsTest, AHitOfTheLocalShotOnAShipReachesTheZoneServer) {
  constexpr int64_t kTarget = 300000;
  world->call("add_ship", kTarget, "them", 1050.0, 1000.0, 2, "human_hornet", 0.0);
  input().action_press("fire_gun");
  const auto hits = frames_until_received<cm::ProjectileHit>();
  input().action_release("fire_gun");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().target, CombatId(CombatId::Player{kTarget}));
  const auto shots = received_of<cm::GunFired>();
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(
      std::ranges::any_of(shots, [&](const cm::GunFired& shot) { return shot.fire_id == hits.front().fire_id; }));
}

// A station owned by player 300000 goes out with the 18 owner-id bits its
// packed id holds: 300000 & 0x3ffff = 37856.
TEST_F(LocalReportsTest, AHitOfTheLocalShotOnAStationReachesTheZoneServerWithTheOwnerBitsOfItsPackedId) {
  with([](world::WorldRecord& w) {
    core::Station station;
    station.id = BaseId{BaseOwner::Player{300000}, 9};
    station.squad_base_id = "starbase";
    station.shield_id = w.defs.get_squad_base("starbase").shield_id;
    station.name = "Target";
    station.team = 2;
    station.x = 1100.0f;
    station.y = 1000.0f;
    w.game_state.stations.push_back(station);
  });
  input().action_press("fire_gun");
  const auto hits = frames_until_received<cm::ProjectileHit>();
  input().action_release("fire_gun");
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().target, CombatId(CombatId::Station{BaseId{BaseOwner::Player{37856}, 9}}));
}

// A shot of another player's that the local simulation sees strike the local
// ship is reported too.
TEST_F(LocalReportsTest, AHitSufferedByTheLocalShipReachesTheZoneServer) {
  constexpr int64_t kShooter = 200007;  // within the 18 owner-id bits a packed fire id keeps
  world->call("add_ship", kShooter, "them", 1300.0, 1000.0, 2, "human_hornet", 0.0);
  const BaseId shot{BaseOwner::Player{kShooter}, 5};
  world->call("add_projectile", static_cast<int64_t>(core::pack_entity_id(shot)), 1, kShooter, 1040.0, 1000.0, 100.0,
              3.14159265, "laser", 0, false, false);
  const auto hits = frames_until_received<cm::ProjectileHit>();
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().fire_id, shot);
  EXPECT_EQ(hits.front().target, CombatId(CombatId::Player{local}));
}

}  // namespace
}  // namespace kest::client::net::testing
