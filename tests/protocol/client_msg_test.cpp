/*
 * Holds ClientMsg to its wire format. One table of values and hand-written bytes serves two tests:
 * the golden comparison, and a run that encodes the messages one after another into a single
 * buffer. A second table lists malformed payloads with the error each must give, and a round trip
 * generated from the variant type reaches the variants that have no hand-written bytes. A change
 * to a field's type, order or default value therefore has to be matched in the bytes here.
 */
#include "protocol/client_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "family_golden.h"
#include "family_round_trip.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

namespace cm = client_msg;
using core::BaseId;
using core::BaseOwner;
using core::CombatId;

// Written by hand from the message table: index byte, then each field.
std::vector<GoldenCase<ClientMsg>> golden_cases() {
  // Floats travel as their four IEEE 754 bytes, lowest first: 1.0f is 0x3f800000 and so ends in
  // 0x80, 0x3f. The sign is the top bit of the last byte, which turns 0x3f into 0xbf for -1.0f.
  const Bytes f32_zero{0x00, 0x00, 0x00, 0x00};
  const Bytes f32_one{0x00, 0x00, 0x80, 0x3f};
  const Bytes f32_two{0x00, 0x00, 0x00, 0x40};
  const Bytes f32_minus_one{0x00, 0x00, 0x80, 0xbf};
  std::vector<GoldenCase<ClientMsg>> cases;

  // Both varints here need two bytes: 300 is 0xac 0x02 (44 + 2 * 128) and the timestamp 1000 is
  // 0xe8 0x07 (104 + 7 * 128). Fields left unset still take their place on the wire, as the zeros
  // after the timestamp; the last of them is the count of the empty drone list.
  cases.push_back({"Position without drones",
                   cm::Position{.player_id = 300,
                                .x = 0.5f,
                                .y = -1.0f,
                                .heading = 0.0f,
                                .velocity = 2.0f,
                                .keys = "SUL",
                                .cloak = "C",
                                .timestamp = 1000},
                   cat({{0x00, 0xac, 0x02},
                        {0x00, 0x00, 0x00, 0x3f},
                        f32_minus_one,
                        f32_zero,
                        f32_two,
                        {0x03, 'S', 'U', 'L'},
                        {0x01, 'C'},
                        {0xe8, 0x07},
                        f32_zero,
                        f32_zero,
                        {0x00},
                        {0x00}})});
  // The 0x02 is the drone count. Each drone is then four floats with no length or tag between
  // them, so the -1.0f of the second one, its speed, lands in the last four bytes of the payload.
  cases.push_back({"Position with two drones",
                   cm::Position{.player_id = 1, .drones = {{.x = 1.0f, .y = 2.0f}, {.speed = -1.0f}}},
                   cat({{0x00, 0x01},
                        f32_zero,
                        f32_zero,
                        f32_zero,
                        f32_zero,
                        {0x00, 0x00, 0x00},
                        f32_zero,
                        f32_zero,
                        {0x00},
                        {0x02},
                        f32_one,
                        f32_two,
                        f32_zero,
                        f32_zero,
                        f32_zero,
                        f32_zero,
                        f32_zero,
                        f32_minus_one})});
  cases.push_back({"PositionInactive", cm::PositionInactive{}, {0x01}});
  cases.push_back({"ZoneLogin", cm::ZoneLogin{.token = "tok"}, {0x03, 0x03, 't', 'o', 'k'}});
  // Four bytes carry 28 bits and leave four for the fifth, so 0x0f is the largest fifth byte a u32
  // can have.
  cases.push_back({"Variant4 with the largest u32", cm::Variant4{{0xffffffffu}}, {0x04, 0xff, 0xff, 0xff, 0xff, 0x0f}});
  cases.push_back({"ClockRequest", cm::ClockRequest{.client_time_ms = 1000}, {0x05, 0xe8, 0x07}});
  // The fire id is an owner tag, the owner's id and a counter: 0x01 for a player, 0x07, then 128
  // as 0x80 0x01. The timestamp and the turret flag follow as one byte each.
  cases.push_back({"GunFired from a turret",
                   cm::GunFired{.player_id = 7,
                                .x = 1.0f,
                                .y = 2.0f,
                                .velocity = 0.0f,
                                .rotation = -1.0f,
                                .gun_type = "laser",
                                .fire_id = BaseId{BaseOwner::Player{7}, 128},
                                .timestamp = 2,
                                .is_turret = true},
                   cat({{0x06, 0x07},
                        f32_one,
                        f32_two,
                        f32_zero,
                        f32_minus_one,
                        {0x05, 'l', 'a', 's', 'e', 'r'},
                        {0x01, 0x07, 0x80, 0x01},
                        {0x02},
                        {0x01}})});
  const auto missile = [&](std::optional<std::uint64_t> target) {
    return cm::MissileFired{
        .player_id = 7, .missile_type = "seek2", .fire_id = BaseId{BaseOwner::Player{7}, 0}, .target_id = target};
  };
  // Holds everything up to the target, which is the message's last field, so the two cases below
  // differ just in the option: a lone 0x00 when absent, 0x01 and the id when present. The four
  // zero floats are the position fields that the lambda leaves at their defaults.
  const Bytes missile_head = cat({{0x07, 0x07},
                                  f32_zero,
                                  f32_zero,
                                  f32_zero,
                                  f32_zero,
                                  {0x05, 's', 'e', 'e', 'k', '2'},
                                  {0x01, 0x07, 0x00},
                                  {0x00}});
  cases.push_back({"MissileFired dumbfire", missile(std::nullopt), cat({missile_head, {0x00}})});
  cases.push_back({"MissileFired at target 7", missile(7), cat({missile_head, {0x01, 0x07}})});
  // Nested ids are written flat, each tag straight before its own data: shooter 01 05, fire id 03
  // 07 03, target 02 for a station followed by its base id 01 05 ac 02, then 01 for the shield
  // flag. The closing bytes are 10.0f, 0x41200000.
  cases.push_back({"GunHit on a station's shield",
                   cm::GunHit{.shooter = CombatId::Player{5},
                              .fire_id = BaseId{BaseOwner::Zone{7}, 3},
                              .hit = {.target = CombatId::Station{BaseId{BaseOwner::Player{5}, 300}},
                                      .hit_shield = true,
                                      .shield_hp = 0.0f,
                                      .structure_hp = 10.0f}},
                   cat({{0x09, 0x01, 0x05, 0x03, 0x07, 0x03, 0x02, 0x01, 0x05, 0xac, 0x02, 0x01},
                        f32_zero,
                        {0x00, 0x00, 0x20, 0x41}})});
  cases.push_back({"ProjectileHit on nobody", cm::ProjectileHit{}, {0x0b, 0x00, 0x00, 0x00}});
  // A default BaseId still takes two bytes, an owner tag of 0 and a counter of 0, so the list
  // after the count 0x02 reads 00 00 and then 01 01 02.
  cases.push_back({"FlareRetarget of two missiles",
                   cm::FlareRetarget{.flare_id = BaseId{BaseOwner::Squad{2}, 1},
                                     .missile_ids = {BaseId{}, BaseId{BaseOwner::Player{1}, 2}}},
                   {0x0e, 0x02, 0x02, 0x01, 0x02, 0x00, 0x00, 0x01, 0x01, 0x02}});
  cases.push_back({"Chat on the global channel",
                   cm::Chat{.channel = chat_channel::Global{}, .message = "hi"},
                   {0x10, 0x00, 0x02, 'h', 'i'}});
  cases.push_back({"Chat to player 42",
                   cm::Chat{.channel = chat_channel::Private{42}, .message = "yo"},
                   {0x10, 0x01, 0x2a, 0x02, 'y', 'o'}});
  cases.push_back({"TrackerDocked without a station", cm::TrackerDocked{.player_id = 9}, {0x11, 0x09, 0x00}});
  cases.push_back({"TrackerDocked at Alpha",
                   cm::TrackerDocked{.player_id = 9, .station_name = "Alpha"},
                   {0x11, 0x09, 0x01, 0x05, 'A', 'l', 'p', 'h', 'a'}});
  // The score is signed and zigzag-coded: -3 becomes 2 * 3 - 1 = 5.
  cases.push_back({"TrackerScore of -3", cm::TrackerScore{.player_id = 5, .score_award = -3}, {0x15, 0x05, 0x05}});
  // Three number forms meet here: the level 255 is one raw byte, the bounty of -1 is zigzag 0x01,
  // and the bounty of 64 doubles to 128 and so needs two bytes, 0x80 0x01.
  cases.push_back({"TrackerShipDestroyed",
                   cm::TrackerShipDestroyed{
                       .player_id = 1, .killer_id = 2, .veteran_level = 255, .total_bounty = -1, .veteran_bounty = 64},
                   {0x16, 0x01, 0x02, 0xff, 0x01, 0x80, 0x01}});
  cases.push_back({"TradeBuy",
                   cm::TradeBuy{.station_id = BaseId{BaseOwner::Zone{1}, 4}, .trade_good_id = "ore", .quantity = 10},
                   {0x19, 0x03, 0x01, 0x04, 0x03, 'o', 'r', 'e', 0x0a}});
  core::ShipLoadout loadout;
  loadout.ship_def_id = "s";
  // The empty second gun is kept as an entry of length 0, so the gun count stays 2 and the
  // position of each gun in the list survives.
  loadout.guns = {"g", ""};
  loadout.missiles = {{"m", 3}};
  loadout.specials = {{"x", 0}};
  cases.push_back({"Variant28 carrying a loadout", cm::Variant28{{loadout}}, {0x1c, 0x01, 's',  0x00, 0x00, 0x00, 0x02,
                                                                              0x01, 'g',  0x00, 0x00, 0x01, 0x01, 'm',
                                                                              0x03, 0x01, 0x01, 'x',  0x00, 0x00}});
  cases.push_back({"SellShip from slot 2", cm::SellShip{.slot = 2}, {0x1e, 0x02}});
  cases.push_back({"SwapShip to slot 0", cm::SwapShip{.slot = 0}, {0x1f, 0x00}});
  cases.push_back({"EquipModule",
                   cm::EquipModule{.hangar_slot = 3, .module_type = "gun", .module_slot = 200, .def_id = "laser"},
                   {0x22, 0x03, 0x03, 'g', 'u', 'n', 0xc8, 0x01, 0x05, 'l', 'a', 's', 'e', 'r'}});
  cases.push_back(
      {"JumpDrive", cm::JumpDrive{.x = 100.0f, .y = -2.5f}, {0x25, 0x00, 0x00, 0xc8, 0x42, 0x00, 0x00, 0x20, 0xc0}});
  cases.push_back({"Variant42", cm::Variant42{{BaseId{}, {"a"}}}, {0x2a, 0x00, 0x00, 0x01, 0x01, 'a'}});
  cases.push_back({"SquadBaseDamage",
                   cm::SquadBaseDamage{.base_id = BaseId{BaseOwner::Squad{300}, 0}, .damage = 0.5f},
                   {0x2e, 0x02, 0xac, 0x02, 0x00, 0x00, 0x00, 0x00, 0x3f}});
  // 2^63 has just its top bit set: nine 0x80 bytes carry 63 zero bits and the tenth byte holds the
  // one that is left, making this the longest form a u64 takes. The final 0x00 is a field left at
  // its default.
  cases.push_back({"MeteorDamage by player 2^63",
                   cm::MeteorDamage{.meteor_id = BaseId{BaseOwner::Zone{0}, 1}, .player_id = std::uint64_t{1} << 63},
                   {0x39, 0x03, 0x00, 0x01, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 0x00}});
  cases.push_back({"Variant60 with three bytes", cm::Variant60{{{1, 2, 3}}}, {0x3c, 0x03, 0x01, 0x02, 0x03}});
  cases.push_back({"Variant65", cm::Variant65{}, {0x41}});
  return cases;
}

TEST(ClientMsgGolden, HandWrittenPayloads) { expect_golden_cases(golden_cases(), decode_client_msg); }

// One buffer encoded into message after message, as a sender keeps it: each
// encoding lands behind what the buffer holds, byte for byte the golden one.
TEST(ClientMsgEncode, IntoABufferAppendsTheGoldenBytesBehindWhatItHolds) {
  // The two marker bytes would show an encode that cleared the buffer or wrote from its start.
  Bytes buffer{0xee, 0xef};
  Bytes expected = buffer;
  for (const auto& golden : golden_cases()) {
    encode(golden.value, buffer);
    expected.insert(expected.end(), golden.bytes.begin(), golden.bytes.end());
    // Stops at the first mismatch, because the buffer is carried over and one wrong message would
    // make the later comparisons fail as well.
    ASSERT_EQ(buffer, expected) << golden.name;
  }
}

TEST(ClientMsgDecode, FailsWithTheKindOfTheFirstBadValue) {
  // Bytes(16, 0) stands for the four floats; the four zeros after it are an empty type name, a
  // two-byte default fire id and the timestamp, which puts the 0x02 exactly on the flag or tag.
  // Owner tags and combat kinds both end at 3, so 0x04 is the first one refused. The list count in
  // the last case is 1,000,000 with bytes for a single id, and decoding runs out of input after
  // it.
  expect_error_cases<ClientMsg>({
      {"empty payload", {}, DecodeError::UnexpectedEnd},
      {"index past the last variant", {0x44}, DecodeError::Custom},
      {"index whose fifth byte is too large", {0x80, 0x80, 0x80, 0x80, 0x10}, DecodeError::BadVarint},
      {"turret flag of 2", cat({{0x06, 0x07}, Bytes(16, 0), {0x00, 0x00, 0x00, 0x00}, {0x02}}), DecodeError::BadBool},
      {"target tag of 2", cat({{0x07, 0x07}, Bytes(16, 0), {0x00, 0x00, 0x00, 0x00}, {0x02}}), DecodeError::BadOption},
      {"chat channel past the last", {0x10, 0x07, 0x00}, DecodeError::Custom},
      {"chat text not UTF-8", {0x10, 0x00, 0x02, 0xc3, 0x28}, DecodeError::BadUtf8},
      {"hit target past the last combat kind", {0x09, 0x00, 0x00, 0x00, 0x04}, DecodeError::Custom},
      {"fire id owner past the last", {0x0d, 0x04, 0x00}, DecodeError::Custom},
      {"missile id owner past the last in a list", {0x0e, 0x00, 0x00, 0x02, 0x00, 0x00, 0x05}, DecodeError::Custom},
      {"module slot whose fifth byte is too large",
       {0x22, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x1f},
       DecodeError::BadVarint},
      {"missile list count beyond the payload",
       {0x0e, 0x00, 0x00, 0xc0, 0x84, 0x3d, 0x00, 0x00},
       DecodeError::UnexpectedEnd},
  });
}

// Indexes run from 0 to 67, so 0x44 above is the first invalid one. A new variant would make that
// byte valid, and this line stops the build until the case is moved.
static_assert(std::variant_size_v<ClientMsg> == 68);

// Every variant with every field set: the index byte leads, the value and its
// bytes survive a round trip, and every strict prefix runs out of input.
class ClientMsgRoundTrip : public ::testing::TestWithParam<NamedCheck> {};

TEST_P(ClientMsgRoundTrip, EveryFieldSurvives) { GetParam().check(); }

// The parameters are built from the variant type, not listed by hand. No name generator is given,
// so gtest numbers the instances.
INSTANTIATE_TEST_SUITE_P(AllVariants, ClientMsgRoundTrip, ::testing::ValuesIn(alternative_round_trips<ClientMsg>()));

}  // namespace
}  // namespace kest::protocol
