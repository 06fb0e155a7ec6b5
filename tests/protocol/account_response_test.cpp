/*
 * Pins the wire form of AccountResponse from both sides. Hand-written byte strings fix the
 * encoding of chosen responses, broken payloads have to fail with a particular DecodeError, and
 * round trips cover the variants beyond those samples. A payload starts with the variant's index,
 * followed by its fields in order, so reordering the alternatives changes the bytes and breaks the
 * golden cases.
 */
#include "protocol/account_response.h"

#include <gtest/gtest.h>

#include <variant>

#include "family_golden.h"
#include "family_round_trip.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

// A PlayerAccount with every number zero and every option and list empty.
const Bytes kBareAccount(13, 0x00);

// Checks encoding and decoding separately against the same bytes, so an error made alike in both
// directions cannot cancel out. The ASSERTs guard the lines after them: the value is read only if
// decoding succeeded, and std::get runs only on the right alternative.
template <class Alternative>
void expect_golden_response(const Alternative& alternative, const Bytes& payload) {
  EXPECT_EQ(hex(encode(AccountResponse{alternative})), hex(payload));
  const auto decoded = decode_account_response(payload);
  ASSERT_TRUE(decoded.has_value()) << hex(payload) << ": " << decoded.error();
  ASSERT_TRUE(std::holds_alternative<Alternative>(*decoded)) << "index " << decoded->index();
  EXPECT_TRUE(std::get<Alternative>(*decoded) == alternative) << hex(payload);
}

TEST(AccountResponseTest, GoldenResponses) {
  expect_golden_response(account_response::AccountCreated{}, {0x02});
  expect_golden_response(account_response::ZoneList{}, {0x09, 0x00});
  // Index 20 (0x14), the string's length 3 and its bytes, then the zone id 7.
  expect_golden_response(account_response::ZoneToken{"abc", 7}, {0x14, 0x03, 'a', 'b', 'c', 0x07});
  expect_golden_response(account_response::LoginFailed{"no"}, {0x01, 0x02, 'n', 'o'});
  expect_golden_response(account_response::RelayBroadcast{{0xaa, 0xbb}}, {0x18, 0x02, 0xaa, 0xbb});
  expect_golden_response(account_response::RegisterZoneDenied{""}, {0x1a, 0x00});
  // The final 300 needs two varint bytes: 0xac gives the low seven bits, 44, and 0x02 adds 2 * 128
  // = 256.
  expect_golden_response(account_response::LoginOk{7, PlayerAccount{}, 300},
                         cat({{0x00, 0x07}, kBareAccount, {0xac, 0x02}}));
  PlayerAccount account;
  // Signed numbers are zigzag encoded, so 1000 is written as 2000, which is 0xd0 0x0f: 80 + 15 *
  // 128.
  account.funds = 1000;
  // An empty slot is the single byte 0x00; a filled one is 0x01 followed by the loadout, here
  // starting with the 11-byte ship id.
  account.ships = {std::nullopt, ShipLoadout{"human_scout", "", "", "", {}, {}, {}, {}, {}}};
  account.selected_ship = 1;
  account.last_zone = "z";
  expect_golden_response(account_response::ZoneTokenValid{"u", 2, account, 1},
                         cat({{0x16, 0x01, 'u', 0x02},
                              {0xd0, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // numbers, squad, leader, email
                              {0x02, 0x00, 0x01, 0x0b, 'h', 'u', 'm', 'a', 'n', '_', 's', 'c', 'o', 'u', 't'},
                              {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // rest of the loadout
                              {0x00, 0x01, 0x01, 0x01, 'z', 0x00, 0x01}}));
}

TEST(AccountResponseTest, FailuresAtEveryDepth) {
  // Each payload is valid up to the byte that breaks it. Indices run from 0 to 26, so 27 is the
  // first one refused. In the wide varint the fifth byte has room for only four more bits of a
  // 32-bit number, and 0x10 sets a fifth.
  const std::vector<ErrorCase> cases = {
      {"empty payload", {}, DecodeError::UnexpectedEnd},
      {"index 27", {0x1b}, DecodeError::Custom},
      {"index varint too wide", {0xff, 0xff, 0xff, 0xff, 0x10}, DecodeError::BadVarint},
      {"account email tag 2", {0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}, DecodeError::BadOption},
      {"treaties base_hostile 2", {0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}, DecodeError::BadBool},
      {"squad role index 4", {0x0f, 0x00, 0x01, 0x00, 0x04}, DecodeError::Custom},
      {"zone entry online 2", {0x09, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}, DecodeError::BadBool},
      {"base id owner index 4", {0x12, 0x04}, DecodeError::Custom},
      {"hangar loadout id not UTF-8",
       {0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0xed, 0xa0},
       DecodeError::BadUtf8},
      {"token cut off", {0x14, 0x03, 'a'}, DecodeError::UnexpectedEnd},
  };
  expect_error_cases<AccountResponse>(cases);
}

TEST(AccountResponseTest, TrailingBytesAreIgnored) {
  // Index 3 is NameExists, which has no fields, so decoding is complete after one byte and the
  // other two are left unread.
  const auto decoded = decode_account_response(Bytes{0x03, 0x01, 0x02});
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(std::holds_alternative<account_response::NameExists>(*decoded));
}

class AccountResponseRoundTripTest : public ::testing::TestWithParam<NamedCheck> {};

TEST_P(AccountResponseRoundTripTest, EveryFieldSurvives) { GetParam().check(); }

// Every check becomes a test of its own, so one failing variant does not hide the others.
INSTANTIATE_TEST_SUITE_P(AllVariants, AccountResponseRoundTripTest,
                         ::testing::ValuesIn(alternative_round_trips<AccountResponse>()));

// Adding or removing a variant fails here first, a reminder that the error case for index 27
// depends on this count.
TEST(AccountResponseTest, FamilyHasTwentySevenVariants) { EXPECT_EQ(std::variant_size_v<AccountResponse>, 27u); }

}  // namespace
}  // namespace kest::protocol
