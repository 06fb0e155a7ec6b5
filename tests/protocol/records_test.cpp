/*
 * Pins the wire form of the records that messages are built from, in two ways that complement each
 * other. Hand-written byte lists fix the exact encoding of chosen values and the error kind for
 * malformed input. The parameterised round trips send a filled sample of a type through
 * encode_value and decode_value, which shows that the two directions agree but not that the bytes
 * are the intended ones. The tests share no mutable state, so they can run in any order.
 */
#include "protocol/records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sample_value.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

// Nine zero bytes: four empty strings (length 0 each), then five empty lists (count 0 each). The
// account payload splices it in wherever a hangar slot holds a default loadout.
const Bytes kEmptyLoadout = {0, 0, 0, 0, 0, 0, 0, 0, 0};

// An id is its union index followed by that alternative's payload, and a BaseId then adds its
// number. Zone is index 3, so Zone{7} with number 3 gives 03 07 03, while None has no payload.
// Numbers are varints, low seven bits first, with the top bit set while more bytes follow: 300 is
// 2 * 128 + 44, so 0x2c | 0x80 = 0xac, then 0x02.
TEST(RecordsTest, IdsGolden) {
  expect_golden(BaseId{BaseOwner::Zone{7}, 3}, {0x03, 0x07, 0x03});
  expect_golden(BaseId{BaseOwner::None{}, 0}, {0x00, 0x00});
  expect_golden(BaseId{BaseOwner::Player{300}, 1}, {0x01, 0xac, 0x02, 0x01});
  expect_golden(BaseId{BaseOwner::Squad{1}, 0}, {0x02, 0x01, 0x00});
  // Unions nest without a length or separator: 02 picks Station, 01 05 is the owner Player{5}, and
  // ac 02 is the number 300.
  expect_golden(CombatId{CombatId::Station{BaseId{BaseOwner::Player{5}, 300}}}, {0x02, 0x01, 0x05, 0xac, 0x02});
  expect_golden(CombatId{CombatId::None{}}, {0x00});
  expect_golden(CombatId{CombatId::Player{42}}, {0x01, 0x2a});
  // 128 is the smallest value that needs a second varint byte.
  expect_golden(CombatId{CombatId::Ai{128}}, {0x03, 0x80, 0x01});
}

// Global and Staff carry no data, so the index is their whole encoding.
TEST(RecordsTest, ChatChannelGolden) {
  expect_golden(ChatChannel{chat_channel::Private{42}}, {0x01, 0x2a});
  expect_golden(ChatChannel{chat_channel::Global{}}, {0x00});
  expect_golden(ChatChannel{chat_channel::Staff{}}, {0x06});
}

TEST(RecordsTest, LoadoutGolden) {
  expect_golden(SlotData{"m", 3}, {0x01, 'm', 0x03});
  expect_golden(ShipLoadout{}, kEmptyLoadout);
  // Filled and empty lists alternate, so a missing zero count for turrets or specials would shift
  // the bytes after it.
  ShipLoadout loadout{"s", "h", "c", "g", {"g1"}, {}, {{"m", 3}}, {}, {{"t", 300}}};
  expect_golden(loadout, {0x01, 's',  0x01, 'h',  0x01, 'c', 0x01, 'g',  // ids
                          0x01, 0x02, 'g',  '1',                         // guns
                          0x00,                                          // turrets
                          0x01, 0x01, 'm',  0x03,                        // missiles
                          0x00,                                          // specials
                          0x01, 0x01, 't',  0xac, 0x02});                // cargo
}

// Signed fields are zigzag coded: n >= 0 becomes 2n and a negative n becomes -2n - 1, so funds -1
// is 01 and score 1 is 02. The selected ship is unsigned, and its 2 stays 02.
TEST(RecordsTest, PlayerAccountGoldenWithAnEmptyHangarSlot) {
  PlayerAccount account;
  account.funds = -1;
  account.score = 1;
  account.email = "e";
  account.ships = {ShipLoadout{}, std::nullopt, ShipLoadout{}, ShipLoadout{}};
  account.selected_ship = 2;
  // Each hangar slot is optional. Tag 01 is followed by a loadout, while the empty slot is a lone
  // 00 that still counts towards the list length of 4 and keeps its position.
  expect_golden(account, cat({{0x01, 0x02, 0x00, 0x00, 0x00},  // funds, score, bounty, kills, deaths
                              {0x00, 0x00, 0x01, 0x01, 'e'},   // squad name, leader, email
                              {0x04, 0x01},
                              kEmptyLoadout,
                              {0x00, 0x01},
                              kEmptyLoadout,
                              {0x01},
                              kEmptyLoadout,
                              {0x00, 0x02, 0x00, 0x00}}));  // capital ship, selected, zone, station
}

// Floats are the IEEE 754 bits in little-endian order, so 1.0f (0x3f800000) appears as 00 00 80
// 3f.
TEST(RecordsTest, RowsGolden) {
  // 65535 takes three varint bytes: ff ff hold its low 14 bits and 03 the remaining two.
  expect_golden(ZoneEntry{1, "n", "d", "h", 65535, "c", 3, 4, true},
                {0x01, 0x01, 'n', 0x01, 'd', 0x01, 'h', 0xff, 0xff, 0x03, 0x01, 'c', 0x03, 0x04, 0x01});
  expect_golden(
      ZoneObject{BaseId{BaseOwner::Zone{1}, 2}, "n", zone_object_kind::NavPoint{"d"}, 1.0f, 0.0f, 3, 4},
      {0x03, 0x01, 0x02, 0x01, 'n', 0x04, 0x01, 'd', 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x00, 0x03, 0x04});
  expect_golden(LeaderboardEntry{"a", -2}, {0x01, 'a', 0x03});
  expect_golden(SquadMember{"a", SquadRole::Leader}, {0x01, 'a', 0x03});
  expect_golden(SquadTreaties{{"x"}, {}, true}, {0x01, 0x01, 'x', 0x00, 0x01});
  // Two optionals in a row: the absent one is just tag 00, the present one is tag 01 and then
  // zigzag 5, which is 0a.
  expect_golden(TradeListing{"g", std::nullopt, 5}, {0x01, 'g', 0x00, 0x01, 0x0a});
  expect_golden(PlayerInfo{300, "p", 2, -1, "", 7}, {0xac, 0x02, 0x01, 'p', 0x02, 0x01, 0x00, 0x0e});
  expect_golden(HitInfo{CombatId::Ai{9}, true, 1.0f, 0.5f},
                {0x03, 0x09, 0x01, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x3f});
  expect_golden(DronePose{1.0f, 2.0f, 3.0f, 4.0f},
                {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40});
}

// A bad index gives Custom and not BadVarint, because the number itself is well formed. Adding an
// alternative to one of these unions makes its old limit valid, so the byte here must move up with
// it.
TEST(RecordsTest, EveryUnionRejectsTheIndexAfterItsLast) {
  expect_decode_error<BaseId>({0x04, 0x00, 0x00}, DecodeError::Custom);
  expect_decode_error<CombatId>({0x04}, DecodeError::Custom);
  expect_decode_error<CombatId>({0x02, 0x04, 0x00}, DecodeError::Custom);  // the nested owner
  expect_decode_error<ChatChannel>({0x07}, DecodeError::Custom);
  expect_decode_error<ErrorReason>({0x0c}, DecodeError::Custom);
  expect_decode_error<ZoneObjectKind>({0x05}, DecodeError::Custom);
  expect_decode_error<SquadRole>({0x04}, DecodeError::Custom);
  expect_decode_error<HitInfo>({0x05, 0x00}, DecodeError::Custom);
}

// The bytes before the bad one are valid, so decoding reaches the field under test. A bool of 2 is
// refused, not read as true, and option tags of 2 and 3 are not read as present.
TEST(RecordsTest, BadBoolsAndTagsInsideRecords) {
  expect_decode_error<ZoneEntry>({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}, DecodeError::BadBool);
  expect_decode_error<SquadTreaties>({0x00, 0x00, 0x02}, DecodeError::BadBool);
  // Seven zeros cover funds to squad leader; the eighth byte is the tag of the optional email.
  expect_decode_error<PlayerAccount>({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}, DecodeError::BadOption);
  expect_decode_error<PlayerAccount>({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03},
                                     DecodeError::BadOption);  // a hangar slot's tag
  // After an empty string and a present tag comes a ten-byte varint. Nine bytes carry 63 bits,
  // leaving room for bit 63 alone, and the final 02 would set bit 64.
  expect_decode_error<TradeListing>({0x00, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02},
                                    DecodeError::BadVarint);
  expect_decode_error<PlayerInfo>({0x01, 0x01, 0xff}, DecodeError::BadUtf8);
}

TEST(RecordsTest, NamesOfFieldlessVariants) {
  // The position in this list is the wire index: InsufficientFunds is sixth, so its index is 5.
  const std::vector<std::string> reasons = {
      "TooManyUsers", "Kicked",       "Shutdown",           "NameInUse",  "Banned",    "InsufficientFunds",
      "InvalidSlot",  "SlotOccupied", "CannotSellLastShip", "HangarFull", "CargoFull", "NotEnoughCargo"};
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    EXPECT_EQ(error_reason_name(static_cast<ErrorReason>(i)), reasons[i]);
  }
  // One past the last reason, where the lookup must answer with an empty string.
  EXPECT_EQ(error_reason_name(static_cast<ErrorReason>(12)), "");
  EXPECT_EQ(zone_object_kind_name(zone_object_kind::Starbase{}), "Starbase");
  EXPECT_EQ(zone_object_kind_name(zone_object_kind::Planet{}), "Planet");
  EXPECT_EQ(zone_object_kind_name(zone_object_kind::TeamBase{}), "TeamBase");
  EXPECT_EQ(zone_object_kind_name(zone_object_kind::Asteroid{}), "Asteroid");
  EXPECT_EQ(zone_object_kind_name(zone_object_kind::NavPoint{"x"}), "NavPoint");
}

// Comparing the second encoding as well as the value catches a difference in the bytes that
// operator== does not see.
template <class T>
void check_record_round_trip() {
  const T value = sample_value<T>();
  const Bytes bytes = encode_value(value);
  const auto decoded = decode_value<T>(bytes);
  // A failed ASSERT returns from this function, which keeps the lines below from dereferencing a
  // missing value.
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_TRUE(*decoded == value);
  EXPECT_EQ(encode_value(*decoded), bytes);
  expect_every_prefix_truncated<T>(bytes);
}

// The parameter pairs a name with a pointer to one instantiation of the check, so a single test
// body serves all the types.
class RecordRoundTripTest : public ::testing::TestWithParam<NamedCheck> {};

TEST_P(RecordRoundTripTest, NonDefaultValueSurvivesAndEveryPrefixEnds) { GetParam().check(); }

// This list is kept by hand: a new record has no round trip here until it is added. Nothing ties
// the string to the template argument, so change both together.
INSTANTIATE_TEST_SUITE_P(AllRecords, RecordRoundTripTest,
                         ::testing::Values(NamedCheck{"BaseId", &check_record_round_trip<BaseId>},
                                           NamedCheck{"CombatId", &check_record_round_trip<CombatId>},
                                           NamedCheck{"ChatChannel", &check_record_round_trip<ChatChannel>},
                                           NamedCheck{"ErrorReason", &check_record_round_trip<ErrorReason>},
                                           NamedCheck{"ShipLoadout", &check_record_round_trip<ShipLoadout>},
                                           NamedCheck{"SlotData", &check_record_round_trip<SlotData>},
                                           NamedCheck{"PlayerAccount", &check_record_round_trip<PlayerAccount>},
                                           NamedCheck{"ZoneEntry", &check_record_round_trip<ZoneEntry>},
                                           NamedCheck{"ZoneObject", &check_record_round_trip<ZoneObject>},
                                           NamedCheck{"ZoneObjectKind", &check_record_round_trip<ZoneObjectKind>},
                                           NamedCheck{"LeaderboardEntry", &check_record_round_trip<LeaderboardEntry>},
                                           NamedCheck{"SquadMember", &check_record_round_trip<SquadMember>},
                                           NamedCheck{"SquadRole", &check_record_round_trip<SquadRole>},
                                           NamedCheck{"SquadTreaties", &check_record_round_trip<SquadTreaties>},
                                           NamedCheck{"TradeListing", &check_record_round_trip<TradeListing>},
                                           NamedCheck{"PlayerInfo", &check_record_round_trip<PlayerInfo>},
                                           NamedCheck{"HitInfo", &check_record_round_trip<HitInfo>},
                                           NamedCheck{"DronePose", &check_record_round_trip<DronePose>}));

}  // namespace
}  // namespace kest::protocol
