// The populated zone of kest-testbed through the real client: a player who
// joins finds the station and the four AI ships, and the zone's beats move
// the ships and land hits on them.
#include "testbed/populated_zone.h"

#include <gtest/gtest.h>

#include "pump_fixture.h"

namespace kest::client::net::testing {
namespace {

namespace sm = protocol::server_msg;

// Brings a player into the populated zone over the login road, then plays the zone's numbered
// beats by hand. SetUp returns once the player has an id and ships are present. The helper beat()
// generates one beat's messages, pushes them through the zone server and runs frames until the
// positions show in the client's world. A shot and its hit fall in consecutive beats, so the tests
// play them in pairs. The last two tests call the generator directly and look only at its
// messages.
class PopulatedZoneTest : public PumpTest {
 protected:
  void SetUp() override {
    // The contents go in before the base SetUp starts the servers, so the zone is already filled
    // when the player joins.
    testbed.zone().set_contents(testbed::populated_zone_contents());
    PumpTest::SetUp();
    world->set_auth_credentials("visitor", "secret", 1, "127.0.0.1", testbed.zone().port());
    with([](world::WorldRecord& w) {
      w.scripted_auth = true;
      w.auto_zone_join = true;
    });
    socket->connect_auth("127.0.0.1", testbed.auth().port());
    ASSERT_TRUE(frames_until([&] {
      return record().client_state.local_player_id && !record().game_state.ships.empty();
    })) << "the road did not reach the populated zone";
  }
  // Sends the beat to every player and runs frames until the client has it.
  std::vector<protocol::ServerMsg> beat(std::uint64_t number) {
    auto messages = testbed::populated_zone_beat(testbed.zone().contents(), number, 5'000'000 + number);
    for (const auto& message : messages) testbed.zone().push(message);
    // A beat's messages begin with four positions, so index 3 is the last of them, and seeing it
    // in the world implies the earlier ones were handled. A shot or hit follows at index 4 and is
    // not covered by this wait.
    const auto& last = std::get<sm::Position>(messages[3]);
    EXPECT_TRUE(frames_until([&] {
      const core::Ship* ship = record().game_state.ship_by_id(last.player_id);
      return ship != nullptr && ship->x == last.x && ship->y == last.y;
    })) << "the beat's positions did not reach the world";
    return messages;
  }
};

TEST_F(PopulatedZoneTest, AJoiningPlayerFindsTheStationAndTheShips) {
  const auto& state = record().game_state;
  ASSERT_EQ(state.stations.size(), 1u);
  EXPECT_EQ(state.stations[0].name, "Kest Station");
  for (const std::uint64_t id : {9001u, 9002u, 9003u, 9004u}) {
    const core::Ship* ship = state.ship_by_id(id);
    ASSERT_NE(ship, nullptr) << id;
    EXPECT_GT(ship->shield, 0.0f) << id;
    EXPECT_GT(ship->structure, 0.0f) << id;
  }
  EXPECT_EQ(state.ship_by_id(9001)->name, "Patrol Alpha");
  EXPECT_EQ(state.ship_by_id(9003)->team, 2);
}

TEST_F(PopulatedZoneTest, BeatsMoveTheShipsAndAShotHitsItsTarget) {
  // Copied as a value, because the beat changes the ship's position in place.
  const float start_x = record().game_state.ship_by_id(9001)->x;
  const auto fired = beat(5);
  EXPECT_NE(record().game_state.ship_by_id(9001)->x, start_x);
  // Four positions and the shot.
  ASSERT_EQ(fired.size(), 5u);
  const auto& shot = std::get<sm::GunFired>(fired[4]);
  EXPECT_EQ(shot.shooter, core::CombatId(core::CombatId::Ai{9003}));

  // The shot of beat 5 lands in beat 6, and the shared fire_id ties the two messages together.
  const auto hit = beat(6);
  ASSERT_EQ(hit.size(), 5u);
  const auto& landed = std::get<sm::GunHit>(hit[4]);
  EXPECT_EQ(landed.fire_id, shot.fire_id);
  EXPECT_EQ(landed.hit.target, core::CombatId(core::CombatId::Ai{9001}));
  // Taken from the zone's contents, not from the client's ship, whose shield the hit may already
  // have lowered.
  const float full_shield = testbed.zone().contents().state.ships[0].shield;
  EXPECT_LT(landed.hit.shield_hp, full_shield);
  // The world's own step regenerates the shield from the hit's value on.
  EXPECT_TRUE(frames_until([&] { return record().game_state.ship_by_id(9001)->shield < full_shield; }))
      << "the hit did not lower the target's shield in the world";
}

TEST_F(PopulatedZoneTest, ShieldsFallFirstThenStructureWhichNeverReachesZero) {
  const auto& contents = testbed.zone().contents();
  float last_shield = contents.state.ships[0].shield;
  float last_structure = contents.state.ships[0].structure;
  // Ship 9001 is the target of every fourth shot, fired at beats 5, 25, 45...
  for (std::uint64_t fired = 5; fired < 5 + 20 * 400; fired += 20) {
    const auto& landed = std::get<sm::GunHit>(testbed::populated_zone_beat(contents, fired + 1, 0)[4]);
    ASSERT_EQ(landed.hit.target, core::CombatId(core::CombatId::Ai{9001}));
    EXPECT_LE(landed.hit.shield_hp, last_shield);
    EXPECT_LE(landed.hit.structure_hp, last_structure);
    // Structure below its starting value is allowed only once the shield is down to exactly zero.
    if (landed.hit.structure_hp < contents.state.ships[0].structure) {
      EXPECT_EQ(landed.hit.shield_hp, 0.0f);
    }
    EXPECT_GE(landed.hit.structure_hp, 1.0f);
    last_shield = landed.hit.shield_hp;
    last_structure = landed.hit.structure_hp;
  }
  // Shows that 400 rounds are enough to reach the floor of 1; without this the lower bound checked
  // in the loop might never have been put to the test.
  EXPECT_EQ(last_structure, 1.0f);
}

TEST(PopulatedZoneBeat, ContentsWithoutTheShipsGetThePositionsButNoHit) {
  // Beat 6 carries a hit when the ships exist, which makes five messages. With no ships in the
  // contents there is no target, so the four positions are left.
  EXPECT_EQ(testbed::populated_zone_beat(testbed::ZoneContents{}, 6, 0).size(), 4u);
}

}  // namespace
}  // namespace kest::client::net::testing
