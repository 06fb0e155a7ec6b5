// The scripts' requests through KestGameBridge, called by name as scripts
// call them: the message each builds, its conversions, and the order in which
// they reach the zone server.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "engine/variant/array.h"

namespace kest::client::net::testing {
namespace {

using godot::Array;
using godot::LogKind;
using godot::String;
using godot::Variant;
namespace msg = protocol::client_msg;
namespace chat = protocol::chat_channel;
using core::BaseId;
using core::BaseOwner;
using core::CombatId;

// One row of the request table: a label for failure output, the call by method name, and the
// message the server must decode from it.
struct Request {
  const char* name;
  std::function<void(KestGameBridge&)> call;
  protocol::ClientMsg expected;
};

// A station's key as scripts hold it: squad 5's station number 9.
const BaseId station{BaseOwner::Squad{5}, 9};
// Scripts hold ids as signed 64-bit integers, so the packed id is cast once here and passed to the
// calls in that form.
const auto station_packed = static_cast<int64_t>(core::pack_entity_id(station));

// Besides plain calls, the rows pin down the narrowing of script integers, which wraps instead of
// failing: hangar slot 260 becomes 4, team 258 becomes 2, a quantity of -1 becomes 4294967295, and
// 2^32 + 5 becomes 5. A missile target is different: -5 means no target, while 0 is a real target
// id.
std::vector<Request> requests() {
  const BaseId zone_cargo{BaseOwner::Zone{1}, 3};
  // Packed by hand so that the layout is checked independently of pack_entity_id(): the owner's
  // kind in the low 2 bits (3 for a zone), the owner's id from bit 2, the number from bit 20. Zone
  // 1 with number 3 gives 3 + 4 + 3145728 = 3145735.
  const int64_t zone_cargo_packed = 3 | (1 << 2) | (int64_t{3} << 20);
  // Kind 0 has no owner, so the owner bits set here must be ignored: the expected id is ownerless
  // with number 4.
  const int64_t ownerless_with_bits = 0 | (0x3FF << 2) | (int64_t{4} << 20);
  // In the hit rows a combat id is passed as a kind and a value: 1 is a player, 2 a station whose
  // value is a packed id, 3 an AI. The missile hit's shooter of kind 7 becomes None, and the call
  // is still sent. A packed id of 0 stands for the default id, written {} in the messages.
  return {
      {"send_position",
       [](KestGameBridge& b) {
         // Of the three drone entries only the first becomes a pose, cut to its first four floats.
         // The array of two floats and the string are skipped without failing the call.
         b.call("send_position", 7, 1.5, 2.5, 0.25, 30.0, "SU", "C", 123456, 0.0, 0.0, 9,
                Array{Variant(Array{1.0, 2.0, 3.0, 4.0, 5.0}), Variant(Array{1.0, 2.0}), Variant("x")});
       },
       msg::Position{7, 1.5f, 2.5f, 0.25f, 30.0f, "SU", "C", 123456, 0.0f, 0.0f, 9, {{1.0f, 2.0f, 3.0f, 4.0f}}}},
      {"send_position_inactive", [](KestGameBridge& b) { b.call("send_position_inactive"); }, msg::PositionInactive{}},
      {"send_gun_fired",
       [=](KestGameBridge& b) { b.call("send_gun_fired", -1, 1.0, 2.0, 3.0, 4.0, "laser", station_packed, 55, true); },
       msg::GunFired{~std::uint64_t{0}, 1, 2, 3, 4, "laser", station, 55, true}},
      {"send_missile_fired with a target of -5",
       [](KestGameBridge& b) { b.call("send_missile_fired", 7, 1.0, 2.0, 3.0, 4.0, "seeker", 0, 55, -5); },
       msg::MissileFired{7, 1, 2, 3, 4, "seeker", {}, 55, std::nullopt}},
      {"send_missile_fired with target 0",
       [](KestGameBridge& b) { b.call("send_missile_fired", 7, 1.0, 2.0, 3.0, 4.0, "seeker", 0, 55, 0); },
       msg::MissileFired{7, 1, 2, 3, 4, "seeker", {}, 55, std::uint64_t{0}}},
      {"send_gun_hit",
       [=](KestGameBridge& b) { b.call("send_gun_hit", 1, 42, 0, 2, station_packed, true, 10.0, 50.0); },
       msg::GunHit{CombatId::Player{42}, {}, protocol::HitInfo{CombatId::Station{station}, true, 10.0f, 50.0f}}},
      {"send_missile_hit with a shooter of type 7",
       [](KestGameBridge& b) { b.call("send_missile_hit", 7, 42, 0, 3, 12, false, 0.0, 1.0); },
       msg::MissileHit{CombatId::None{}, {}, protocol::HitInfo{CombatId::Ai{12}, false, 0.0f, 1.0f}}},
      {"send_special_activation with a shooter of type 7",
       [](KestGameBridge& b) { b.call("send_special_activation", 7, 8, "flare", 0, 1.0, 2.0, 3.0, 4.0); },
       msg::SpecialActivation{CombatId::Ai{9}, "flare", {}, 1, 2, 3, 4}},
      {"send_mine_hit", [=](KestGameBridge& b) { b.call("send_mine_hit", station_packed); }, msg::MineHit{station}},
      {"send_flare_retarget",
       [=](KestGameBridge& b) {
         // The list of ids is unpacked element by element and keeps its order: the station first,
         // then the zone's cargo.
         b.call("send_flare_retarget", station_packed, godot::PackedInt64Array({station_packed, zone_cargo_packed}));
       },
       msg::FlareRetarget{station, {station, zone_cargo}}},
      {"send_flare_retarget with no missiles",
       [](KestGameBridge& b) { b.call("send_flare_retarget", 0, godot::PackedInt64Array()); }, msg::FlareRetarget{}},
      {"send_flare_expired", [=](KestGameBridge& b) { b.call("send_flare_expired", station_packed); },
       msg::FlareExpired{station}},
      {"send_buy_module", [](KestGameBridge& b) { b.call("send_buy_module", "gun", "laser"); },
       msg::BuyModule{"gun", "laser"}},
      {"send_sell_module", [](KestGameBridge& b) { b.call("send_sell_module", "shield", "s1"); },
       msg::SellModule{"shield", "s1"}},
      {"send_equip_module with hangar slot 260",
       [](KestGameBridge& b) { b.call("send_equip_module", 260, "gun", 2, "laser"); },
       msg::EquipModule{4, "gun", 2, "laser"}},
      {"send_unequip_module", [](KestGameBridge& b) { b.call("send_unequip_module", 1, "missile", -1); },
       msg::UnequipModule{1, "missile", 0xFFFFFFFFu}},
      {"send_chat_global", [](KestGameBridge& b) { b.call("send_chat_global", "hello all"); },
       msg::Chat{chat::Global{}, "hello all"}},
      {"send_chat_team with an empty text", [](KestGameBridge& b) { b.call("send_chat_team", ""); },
       msg::Chat{chat::Team{}, ""}},
      {"send_chat_squad", [](KestGameBridge& b) { b.call("send_chat_squad", "sq"); }, msg::Chat{chat::Squad{}, "sq"}},
      {"send_chat_private", [](KestGameBridge& b) { b.call("send_chat_private", 7, "psst"); },
       msg::Chat{chat::Private{7}, "psst"}},
      {"send_tracker_docked", [](KestGameBridge& b) { b.call("send_tracker_docked", 7); },
       msg::TrackerDocked{7, std::nullopt}},
      {"send_tracker_undocked", [](KestGameBridge& b) { b.call("send_tracker_undocked", 7, 0.1, 2.0, 3.0, 4.0); },
       msg::TrackerUndocked{7, 0.1f, 2, 3, 4}},
      {"send_tracker_ship_change", [](KestGameBridge& b) { b.call("send_tracker_ship_change", 7, "hornet", 3); },
       msg::TrackerShipChange{7, "hornet", 3}},
      {"send_tracker_team_change", [](KestGameBridge& b) { b.call("send_tracker_team_change", 7, 258); },
       msg::TrackerTeamChange{7, 2}},
      {"send_tracker_score", [](KestGameBridge& b) { b.call("send_tracker_score", 7, -20); },
       msg::TrackerScore{7, -20}},
      {"send_tracker_ship_destroyed",
       [](KestGameBridge& b) { b.call("send_tracker_ship_destroyed", 7, 8, 3, (int64_t{1} << 32) + 5, -1); },
       msg::TrackerShipDestroyed{7, 8, 3, 5, -1}},
      {"send_trade_request_prices", [=](KestGameBridge& b) { b.call("send_trade_request_prices", station_packed); },
       msg::TradeRequestPrices{station}},
      {"send_trade_buy with a quantity of -1",
       [=](KestGameBridge& b) { b.call("send_trade_buy", station_packed, "ore", -1); },
       msg::TradeBuy{station, "ore", 4294967295u}},
      {"send_trade_sell", [=](KestGameBridge& b) { b.call("send_trade_sell", station_packed, "ore", 3); },
       msg::TradeSell{station, "ore", 3}},
      {"send_squad_base_request_info",
       [=](KestGameBridge& b) { b.call("send_squad_base_request_info", station_packed); },
       msg::SquadBaseRequestInfo{station}},
      {"send_squad_base_damage", [=](KestGameBridge& b) { b.call("send_squad_base_damage", station_packed, 12.5); },
       msg::SquadBaseDamage{station, 12.5f}},
      {"send_jump_drive", [](KestGameBridge& b) { b.call("send_jump_drive", 100.0, -200.0); },
       msg::JumpDrive{100, -200}},
      {"send_pickup_cargo", [=](KestGameBridge& b) { b.call("send_pickup_cargo", zone_cargo_packed); },
       msg::PickupCargo{zone_cargo}},
      {"send_pickup_cargo without an owner",
       [=](KestGameBridge& b) { b.call("send_pickup_cargo", ownerless_with_bits); },
       msg::PickupCargo{BaseId{BaseOwner::None{}, 4}}},
      {"send_meteor_damage", [=](KestGameBridge& b) { b.call("send_meteor_damage", zone_cargo_packed, 7, 99); },
       msg::MeteorDamage{zone_cargo, 7, 99}},
  };
}

class GameBridgeRequestsTest : public BridgeFixture {};

// All rows share one connection and are sent back to back, so comparing by index checks the order
// as well as the content. A new row needs nothing more than its place in the table.
TEST_F(GameBridgeRequestsTest, EveryRequestReachesTheZoneServerInCallOrderAsItsMessage) {
  ASSERT_TRUE(connect_zone());
  const std::vector<Request> table = requests();
  std::vector<protocol::ClientMsg> expected;
  for (const Request& request : table) {
    request.call(*game_bridge);
    expected.push_back(request.expected);
  }
  // Checked before waiting for the server: a call refused with a logged error shows up here
  // directly, instead of as a timeout in the wait below.
  EXPECT_TRUE(log.lines().empty());
  ASSERT_TRUE(zone_received(table.size()));
  const std::vector<protocol::ClientMsg> received = testbed.zone().messages();
  // Fatal, because the loop below indexes received by the rows of the table.
  ASSERT_EQ(received.size(), table.size());
  // Prints the row's name on a mismatch, since the index alone would not tell which request
  // failed.
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(received[i], expected[i]) << table[i].name;
  EXPECT_EQ(game_bridge->counters().tx_msgs, table.size());
}

// The table test encodes and decodes with the same protocol code, so a change made to both sides
// would pass there. Fixed bytes catch a change of the wire format itself.
TEST_F(GameBridgeRequestsTest, SomeRequestsHaveTheseExactBytes) {
  ASSERT_TRUE(connect_zone());
  game_bridge->call("send_position_inactive");
  game_bridge->call("send_chat_private", 7, "hi");
  game_bridge->call("send_tracker_docked", 300);
  game_bridge->call("send_missile_fired", 1, 0.0, 0.0, 0.0, 0.0, "", 0, 0, -1);
  ASSERT_TRUE(zone_received(4));
  // Integers take a variable number of bytes with the low 7 bits first: 300 goes out as 0xAC 0x02,
  // which is 44 + 2 * 128. A string starts with its length, so "hi" is 2, 'h', 'i'. The final 0 of
  // the third payload is the absent optional value.
  const std::vector<testbed::Bytes> expected{
      {1},
      {16, 1, 7, 2, 'h', 'i'},
      {17, 0xAC, 0x02, 0},
      {7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  EXPECT_EQ(zone_payloads(), expected);
}

TEST_F(GameBridgeRequestsTest, ADronePoseOfIntegersFailsTheCallAndSendsNothing) {
  ASSERT_TRUE(connect_zone());
  // The pose has the right length but holds integers, and these are not converted to floats.
  // Unlike an entry of the wrong shape, which is skipped, this fails the whole call, so no
  // position is sent without its drones.
  game_bridge->call("send_position", 7, 0.0, 0.0, 0.0, 0.0, "", "", 0, 0.0, 0.0, 0, Array{Variant(Array{1, 2, 3, 4})});
  EXPECT_TRUE(log.contains(LogKind::ERROR, "send_position: a drone pose holds a value that is not a float"));
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});
  // A second, valid request marks the end of the wait. Had the failed call sent anything, that
  // would have arrived first and the payload list would not be just {1}.
  game_bridge->call("send_position_inactive");
  ASSERT_TRUE(zone_received(1));
  EXPECT_EQ(zone_payloads(), std::vector<testbed::Bytes>{{1}});
}

TEST_F(GameBridgeRequestsTest, ACallWithTheWrongArgumentsIsRefusedBeforeAnythingIsSent) {
  ASSERT_TRUE(connect_zone());
  // An integer where a string is needed, and below it one argument where two are needed. Neither
  // call gets as far as building a message.
  game_bridge->call("send_chat_global", 5);
  game_bridge->call("send_jump_drive", 1.0);
  // The counters equal a default TakenCounts, so nothing was counted as sent. No wait on the
  // server is needed to see that.
  EXPECT_EQ(game_bridge->counters(), TakenCounts{});
}

}  // namespace
}  // namespace kest::client::net::testing
