/*
 * Checks ServerMsg, a tagged union sent as a varint index followed by the fields of the chosen
 * alternative. Fixed payloads pin selected messages in both directions, a table of malformed
 * payloads pins the error kinds, and generated round trips cover each alternative. The golden
 * helpers build on one another: expect_golden_message checks the encoder, then hands the same
 * bytes to expect_decodes_as for the decoder.
 */
#include "protocol/server_msg.h"

#include <gtest/gtest.h>

#include <variant>

#include "family_golden.h"
#include "family_round_trip.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

// Parentheses choose the count-and-value constructor, giving sixteen zero bytes; braces would give
// the two bytes 16 and 0.
const Bytes kFourFloats(16, 0x00);
// The f32 values 1, 2, 3 and 4 in a row: shows the order of neighbouring floats.
const Bytes kOneToFour = {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x40,
                          0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40};

// Decodes through the family's own entry point. The two ASSERTs must come first: the dereference
// needs a value, and std::get throws if another alternative is held. A failed ASSERT ends just
// this helper, so the calling test goes on to its next message.
template <class Alternative>
void expect_decodes_as(const Bytes& payload, const Alternative& expected) {
  const auto decoded = decode_server_msg(payload);
  ASSERT_TRUE(decoded.has_value()) << hex(payload) << ": " << decoded.error();
  ASSERT_TRUE(std::holds_alternative<Alternative>(*decoded)) << "index " << decoded->index();
  EXPECT_TRUE(std::get<Alternative>(*decoded) == expected) << hex(payload);
}

// Both directions are held against the same fixed bytes, so a mistake shared by encoder and
// decoder cannot cancel out as it could in a round trip. Comparing hex strings keeps a mismatch
// readable.
template <class Alternative>
void expect_golden_message(const Alternative& alternative, const Bytes& payload) {
  EXPECT_EQ(hex(encode(ServerMsg{alternative})), hex(payload));
  expect_decodes_as(payload, alternative);
}

// The first byte is the alternative's index: ActionAck is 0x31, or 49, and has no fields, so its
// message ends there.
TEST(ServerMsgTest, GoldenMessages) {
  expect_golden_message(server_msg::PlayerLeft{300}, {0x03, 0xac, 0x02});
  expect_golden_message(server_msg::PlayerLeft{42}, {0x03, 0x2a});
  expect_golden_message(server_msg::ActionAck{}, {0x31});
  expect_golden_message(server_msg::ServerError{ErrorReason::InsufficientFunds}, {0x08, 0x05});
  expect_golden_message(server_msg::Chat{7, chat_channel::Private{42}, "hi"}, {0x21, 0x07, 0x01, 0x2a, 0x02, 'h', 'i'});
  expect_golden_message(server_msg::WorldSnapshot{{0x01, 0x02}}, {0x15, 0x02, 0x01, 0x02});
  // After index 0e come the shooter 01 01 and the fire id 01 01 02. The hit's target is 02 03 03
  // 04: Station, owner Zone, zone 3, number 4. Then follow the bool and two floats.
  expect_golden_message(server_msg::GunHit{CombatId::Player{1}, BaseId{BaseOwner::Player{1}, 2},
                                           HitInfo{CombatId::Station{BaseId{BaseOwner::Zone{3}, 4}}, true, 1.0f, 0.0f}},
                        {0x0e, 0x01, 0x01, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x01, 0x00, 0x00, 0x80, 0x3f, 0x00,
                         0x00, 0x00, 0x00});
  // The 01 that ends the third group is the drone count; the fourth group is that drone's four
  // floats.
  expect_golden_message(
      server_msg::Position{5, 1.0f, 2.0f, 0.0f, 0.0f, "", "C", 300, {DronePose{1, 2, 3, 4}}},
      cat({{0x00, 0x05, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x40},
           {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
           {0x00, 0x01, 'C', 0xac, 0x02, 0x01},
           {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40}}));
  expect_golden_message(server_msg::PositionWithStatus{5, 0, 0, 0, 0, "", "", 9, 300, {}},
                        cat({{0x01, 0x05}, kFourFloats, {0x00, 0x00, 0x09, 0xac, 0x02, 0x00}}));
  // The last two fields are a plain 0, written 00, and an optional 9, written as tag 01 and then
  // 09.
  expect_golden_message(
      server_msg::MissileFired{CombatId::Player{5}, 0, 0, 0, 0, "m", BaseId{BaseOwner::Player{5}, 7}, 0, 9},
      cat({{0x0c, 0x01, 0x05}, kFourFloats, {0x01, 'm', 0x01, 0x05, 0x07, 0x00, 0x01, 0x09}}));
  expect_golden_message(server_msg::AiShipSpawned{1, "a", "s", 2, std::nullopt, 0, 0, 1.0f},
                        {0x16, 0x01, 0x01, 'a',  0x01, 's',  0x02, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f});
  expect_golden_message(server_msg::Reserved79{1, 2, 300}, {0x4f, 0x01, 0x02, 0xac, 0x02});
  // 0x51 is 81, the highest index in the family.
  expect_golden_message(server_msg::DebrisRemoved{1}, {0x51, 0x01});
}

// Velocity and heading change places between messages; distinct values pin
// each message's own order.
TEST(ServerMsgTest, GoldenFloatOrders) {
  // Here the floats come before the string and the BaseId; in SpecialActivation below they close
  // the message.
  expect_golden_message(server_msg::GunFired{CombatId::Player{5}, 1.0f, 2.0f, 3.0f, 4.0f, "g",
                                             BaseId{BaseOwner::Player{5}, 7}, 300, true},
                        cat({{0x0b, 0x01, 0x05}, kOneToFour, {0x01, 'g', 0x01, 0x05, 0x07, 0xac, 0x02, 0x01}}));
  expect_golden_message(server_msg::TrackerUndocked{9, 1.0f, 2.0f, 3.0f, 4.0f}, cat({{0x19, 0x09}, kOneToFour}));
  expect_golden_message(server_msg::AiShipJoined{1, "a", "s", 2, 300, 1.0f, 2.0f, 3.0f, 4.0f},
                        cat({{0x14, 0x01, 0x01, 'a', 0x01, 's', 0x02, 0x01, 0xac, 0x02}, kOneToFour}));
  expect_golden_message(
      server_msg::SpecialActivation{CombatId::Ai{3}, "d", BaseId{BaseOwner::None{}, 1}, 1.0f, 2.0f, 3.0f, 4.0f},
      cat({{0x10, 0x03, 0x03, 0x01, 'd', 0x00, 0x01}, kOneToFour}));
}

// In the second payload the varint ends at 02, whose top bit is clear, so the 00 is surplus. In
// the third, 0x52 would be refused as an index, but nothing reads it once ActionAck is complete.
TEST(ServerMsgTest, TrailingBytesAreIgnored) {
  expect_decodes_as(Bytes{0x03, 0x2a, 0xff, 0xff}, server_msg::PlayerLeft{42});
  expect_decodes_as(Bytes{0x03, 0xac, 0x02, 0x00}, server_msg::PlayerLeft{300});
  expect_decodes_as(Bytes{0x31, 0x52}, server_msg::ActionAck{});
}

// The two five-byte indices mark the limit of 32 bits. A fifth byte of 0f gives 0xf0000000, which
// fits but names no alternative, hence Custom; 10 would set bit 32, hence BadVarint. The low eight
// bits of 0xf0000000 are zero, so narrowing the index to a byte before the range check would
// wrongly select Position.
TEST(ServerMsgTest, FailuresAtEveryDepth) {
  const auto custom = DecodeError::Custom;
  const std::vector<ErrorCase> cases = {
      {"empty payload", {}, DecodeError::UnexpectedEnd},
      {"index 82", {0x52}, custom},
      {"index beyond u8", {0x80, 0x80, 0x80, 0x80, 0x0f}, custom},
      {"index varint too wide", {0xff, 0xff, 0xff, 0xff, 0x10}, DecodeError::BadVarint},
      {"index cut off", {0x80}, DecodeError::UnexpectedEnd},
      {"GunFired turret byte 2", cat({{0x0b, 0x00}, kFourFloats, {0x00, 0x00, 0x00, 0x00, 0x02}}),
       DecodeError::BadBool},
      {"MissileFired target tag 2", cat({{0x0c, 0x00}, kFourFloats, {0x00, 0x00, 0x00, 0x00, 0x02}}),
       DecodeError::BadOption},
      {"PlayerJoined cut inside its last f32",
       cat({{0x02, 0x01, 0x00}, Bytes(8, 0x00), {0x00, 0x00, 0x00, 0x00, 0x00}}), DecodeError::UnexpectedEnd},
      {"shooter CombatId index 4", cat({{0x0b, 0x04}, kFourFloats}), custom},
      {"fire id owner index 4", {0x11, 0x04, 0x00}, custom},
      {"ErrorReason index 12", {0x08, 0x0c}, custom},
      {"ChatChannel index 7", {0x21, 0x00, 0x07, 0x00}, custom},
      {"zone object kind index 5", cat({{0x0a, 0x00}, kFourFloats, {0x01, 0x00, 0x00, 0x00, 0x05}}), custom},
      {"zone object id owner index 4", cat({{0x0a, 0x00}, kFourFloats, {0x01, 0x04}}), custom},
      {"player name not UTF-8", {0x09, 0x01, 0x00, 0x01, 0xff}, DecodeError::BadUtf8},
      {"listing price tag 2", {0x2a, 0x00, 0x00, 0x01, 0x00, 0x02}, DecodeError::BadOption},
      {"cargo quantity too wide", {0x2c, 0x00, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff, 0x10}, DecodeError::BadVarint},
      {"loadout id not UTF-8", {0x32, 0x00, 0x01, 0xc0}, DecodeError::BadUtf8},
      {"hit target index 4", {0x0f, 0x00, 0x00, 0x00, 0x04}, custom},
      {"snapshot longer than the payload", {0x15, 0x05, 0x01, 0x02}, DecodeError::UnexpectedEnd},
  };
  // Each row runs under its name, so a failure tells which payload caused it.
  expect_error_cases<ServerMsg>(cases);
}

class ServerMsgRoundTripTest : public ::testing::TestWithParam<NamedCheck> {};

TEST_P(ServerMsgRoundTripTest, EveryFieldSurvives) { GetParam().check(); }

// The checks are generated from the variant's size, so a new alternative gets its round trip
// without an edit here.
INSTANTIATE_TEST_SUITE_P(AllVariants, ServerMsgRoundTripTest,
                         ::testing::ValuesIn(alternative_round_trips<ServerMsg>()));

// The count is tied to the "index 82" row above: with another alternative, 0x52 becomes a valid
// index and both places must change.
TEST(ServerMsgTest, FamilyHasEightyTwoVariants) { EXPECT_EQ(std::variant_size_v<ServerMsg>, 82u); }

}  // namespace
}  // namespace kest::protocol
