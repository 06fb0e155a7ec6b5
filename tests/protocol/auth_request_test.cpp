/*
 * Pins the wire form of AuthRequest in three ways: payloads written byte by byte for a selection
 * of variants, malformed payloads with the error each must end in, and a round trip over the
 * alternatives of the variant type. The hand-written bytes hold the format still even if encoder
 * and decoder change together, which a round trip alone cannot show.
 */
#include "protocol/auth_request.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

#include "family_golden.h"
#include "family_round_trip.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

namespace ar = auth_request;

// Written by hand from the request table: index byte, then each field.
std::vector<GoldenCase<AuthRequest>> golden_cases() {
  core::ShipLoadout hauler;
  hauler.ship_def_id = "s";
  hauler.cargo = {{"o", 2}};
  PlayerAccount account;
  // Funds and bounty are signed and travel zigzag-coded, so -1 becomes 0x01 and 1 becomes 0x02 in
  // account_bytes.
  account.funds = -1;
  account.bounty = 1;
  account.ships = {std::nullopt, hauler};
  account.selected_ship = 1;
  account.last_station = "x";
  // Follows the account's field order and has to change together with the values set above. After
  // the ship id come seven empty fields, then the cargo as count 1, length 1, 'o' and quantity 2.
  // The station is optional: tag 1, length 1, 'x'.
  const Bytes account_bytes{0x01, 0x00, 0x02, 0x00, 0x00,  // funds and the four counters
                            0x00, 0x00, 0x00,              // squad, leader, e-mail absent
                            0x02, 0x00, 0x01,              // two slots, the first empty
                            0x01, 's',  0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x01, 0x01, 'o',  0x02,  // the hauler's cargo
                            0x00,                                // no capital ship
                            0x01,                                // selected slot
                            0x00, 0x01, 0x01, 'x'};              // last zone and station

  // Ids are plain varints (200 is 0xc8 0x01, that is 72 + 128), amounts are zigzag (250 becomes
  // 500, then 0xf4 0x03), and the 255 in Variant19 is one raw byte.
  return {
      {"Login with one-letter name and password",
       ar::Login{.username = "a", .password = "b"},
       {0x00, 0x01, 'a', 0x01, 'b'}},
      {"Signup with an empty password",
       ar::Signup{.username = "bob", .password = "", .email = "b@x"},
       {0x01, 0x03, 'b', 'o', 'b', 0x00, 0x03, 'b', '@', 'x'}},
      {"ChangePassword",
       ar::ChangePassword{.username = "u", .old_password = "o", .new_password = "n", .email = ""},
       {0x02, 0x01, 'u', 0x01, 'o', 0x01, 'n', 0x00}},
      {"Variant4 carrying an account", ar::Variant4{{"u", "p", account, 5}},
       cat({{0x04, 0x01, 'u', 0x01, 'p'}, account_bytes, {0x05}})},
      {"RequestZoneList", ar::RequestZoneList{}, {0x05}},
      {"TransferFunds of -1 to player 7", ar::TransferFunds{.target_id = 7, .amount = -1}, {0x07, 0x07, 0x01}},
      {"AddBounty of 250 on player 1", ar::AddBounty{.target_id = 1, .amount = 250}, {0x08, 0x01, 0xf4, 0x03}},
      {"SquadLeave", ar::SquadLeave{}, {0x0b}},
      {"SquadRequestInfo", ar::SquadRequestInfo{.squad_name = "Red"}, {0x0d, 0x03, 'R', 'e', 'd'}},
      {"Variant19", ar::Variant19{{{"a"}, {}, 255}}, {0x13, 0x01, 0x01, 'a', 0x00, 0xff}},
      {"RequestZoneToken for zone 200", ar::RequestZoneToken{.zone_id = 200}, {0x15, 0xc8, 0x01}},
      {"Variant23 on a private channel",
       ar::Variant23{{5, chat_channel::Private{42}, "hi"}},
       {0x17, 0x05, 0x01, 0x2a, 0x02, 'h', 'i'}},
      {"Variant24 with the largest u16",
       ar::Variant24{{1, "a", "", 65535}},
       {0x18, 0x01, 0x01, 'a', 0x00, 0xff, 0xff, 0x03}},
  };
}

TEST(AuthRequestGolden, HandWrittenPayloads) { expect_golden_cases(golden_cases(), decode_auth_request); }

TEST(AuthRequestDecode, FailsWithTheKindOfTheFirstBadValue) {
  // Where a bad byte is planted, those before it are valid, so decoding reaches the value under
  // test. A u16 may hold at most 0x03 in its third byte, since the first two already carry 14 of
  // the 16 bits.
  expect_error_cases<AuthRequest>({
      {"empty payload", {}, DecodeError::UnexpectedEnd},
      {"index past the last variant", {0x19}, DecodeError::Custom},
      {"user name not UTF-8", {0x00, 0x01, 0xff, 0x00}, DecodeError::BadUtf8},
      {"u16 whose third byte is too large", {0x18, 0x00, 0x00, 0x00, 0xff, 0xff, 0x04}, DecodeError::BadVarint},
      {"channel past the last", {0x17, 0x00, 0x07}, DecodeError::Custom},
      {"account e-mail tag of 2",
       {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02},
       DecodeError::BadOption},
      {"hangar slot tag of 2",
       {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02},
       DecodeError::BadOption},
      {"gun id of a hangar ship not UTF-8",
       {0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x80},
       DecodeError::BadUtf8},
  });
}

// Fixes the last index at 24, which the 0x19 case above depends on: adding a variant stops the
// build here until both are brought up to date.
static_assert(std::variant_size_v<AuthRequest> == 25);

// Every variant with every field set: the index byte leads, the value and its
// bytes survive a round trip, and every strict prefix runs out of input.
class AuthRequestRoundTrip : public ::testing::TestWithParam<NamedCheck> {};

TEST_P(AuthRequestRoundTrip, EveryFieldSurvives) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(AllVariants, AuthRequestRoundTrip,
                         ::testing::ValuesIn(alternative_round_trips<AuthRequest>()));

}  // namespace
}  // namespace kest::protocol
