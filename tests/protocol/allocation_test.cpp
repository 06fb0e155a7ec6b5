// Counts and lengths read off the wire never size an allocation beyond what
// the payload can hold, and one decode never allocates more in total than its
// budget: a global operator new records the largest single request and the
// total of all requests made while a decode runs.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/account_response.h"
#include "protocol/auth_request.h"
#include "protocol/client_msg.h"
#include "protocol/server_msg.h"
#include "protocol/snapshot.h"
#include "tests/support/recording_allocator.h"
#include "tests/support/snapshot_zone.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

using test::largest_request;

const Bytes kMaxCount = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01};
const Bytes kMillion = {0xc0, 0x84, 0x3d};  // 1,000,000

// Decodes the payload as T; gives the largest single allocation made meanwhile
// and sets the failure the decode ended in.
template <class T>
std::size_t decode_as(const Bytes& payload, std::optional<DecodeError>& error) {
  test::reset_allocation_record();
  const auto decoded = decode_value<T>(payload);
  const std::size_t largest = largest_request;
  error = decoded ? std::nullopt : std::optional(decoded.error());
  return largest;
}

struct HugeCountCase {
  const char* what;
  Bytes payload;
  std::size_t (*decode)(const Bytes&, std::optional<DecodeError>&);
};

TEST(AllocationTest, HugeCountsAndLengthsAreRefusedBeforeAnyLargeAllocation) {
  const std::vector<HugeCountCase> cases = {
      {"sequence of a million with two elements", cat({kMillion, {0x01, 0x02}}),
       &decode_as<std::vector<std::uint32_t>>},
      {"sequence of 2^64-1", cat({kMaxCount, {0x01, 0x02}}), &decode_as<std::vector<std::uint64_t>>},
      {"string of 2^64-1 bytes", cat({kMaxCount, {'a', 'b'}}), &decode_as<std::string>},
      {"byte vector of a million", cat({kMillion, {0x01, 0x02}}), &decode_as<std::vector<std::uint8_t>>},
      {"ordered map of 2^64-1", cat({kMaxCount, {0x01, 0x02}}), &decode_as<std::map<std::uint8_t, std::uint8_t>>},
      {"hash map of 2^64-1", cat({kMaxCount, {0x01, 0x02}}),
       &decode_as<std::unordered_map<std::uint64_t, std::string>>},
      {"player list of a million", cat({{0x09}, kMillion, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}}),
       &decode_as<ServerMsg>},
      {"snapshot bytes of 2^64-1", cat({{0x15}, kMaxCount, {0x01}}), &decode_as<ServerMsg>},
      {"zone list of a million", cat({{0x09}, kMillion, {0x01}}), &decode_as<AccountResponse>},
      {"hangar of a million", cat({{0x00, 0x01}, Bytes(8, 0x00), kMillion, {0x00}}), &decode_as<AccountResponse>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<DecodeError> error;
    const std::size_t largest = c.decode(c.payload, error);
    EXPECT_EQ(error, DecodeError::UnexpectedEnd);
    EXPECT_LT(largest, 4096u);
  }
}

// A count the remaining bytes could only hold if each element took one byte
// reserves nothing for elements whose wire form is larger.
TEST(AllocationTest, ReservationFollowsTheElementsMinimumWireSize) {
  const Bytes payload = cat({{0x09, 0x32}, Bytes(99, 0x00)});  // 50 zone entries claimed
  std::optional<DecodeError> error;
  const std::size_t largest = decode_as<AccountResponse>(payload, error);
  EXPECT_EQ(error, DecodeError::UnexpectedEnd);
  // Eleven all-zero entries fit in 99 bytes; growing to them never asks for room for 50.
  EXPECT_LT(largest, 50 * sizeof(ZoneEntry) / 2);
}

TEST(AllocationTest, ReservationIsCappedAtOneMebibyte) {
  const Bytes input(4'000'000, 0x00);
  const Reader reader(input);
  EXPECT_EQ(reader.reservation_for<std::uint64_t>(3'000'000), (1u << 20) / sizeof(std::uint64_t));
  EXPECT_EQ(reader.reservation_for<std::uint8_t>(3'000'000), 1u << 20);
  EXPECT_EQ(reader.reservation_for<std::uint8_t>(1000), 1000u);
  EXPECT_EQ(reader.reservation_for<std::uint8_t>(4'000'001), 0u);
  EXPECT_EQ(reader.reservation_for<DronePose>(1'000'001), 0u);  // 16 bytes each on the wire
  EXPECT_EQ(reader.reservation_for<DronePose>(250'000), 65'536u);
}

// A payload that holds what it claims is decoded whole.
TEST(AllocationTest, ALargeTruthfulSequenceDecodes) {
  const Bytes payload = cat({{0x15, 0x80, 0x80, 0x40}, Bytes(1u << 20, 0x07)});
  const auto decoded = decode_server_msg(payload);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(std::get<server_msg::WorldSnapshot>(*decoded).snapshot.size(), 1u << 20);
}

// The encoding of a varint count, for payloads built by hand.
Bytes count_bytes(std::uint64_t count) { return encode_value(count); }

// `count` elements of one zero byte each: empty hangar slots or empty strings.
Bytes zero_run(std::uint64_t count) { return cat({count_bytes(count), Bytes(count, 0x00)}); }

// A player account whose hangar is `slots` empty slots.
Bytes account_with_empty_slots(std::uint64_t slots) { return cat({Bytes(8, 0x00), zero_run(slots), Bytes(4, 0x00)}); }

// A snapshot of nothing but `count` empty position rings, keyed 0 to count - 1.
Bytes snapshot_of_empty_rings(std::uint64_t count) {
  Bytes rings = count_bytes(count);
  for (std::uint64_t key = 0; key < count; ++key) {
    const Bytes entry = cat({count_bytes(key), {0x00, 0x00, 0x00}});
    rings.insert(rings.end(), entry.begin(), entry.end());
  }
  return cat({Bytes(4, 0x00), rings, Bytes(5, 0x00)});
}

struct BudgetCase {
  const char* what;
  Bytes payload;
  std::optional<DecodeError> (*decode)(const Bytes&);
};

template <class T>
std::optional<DecodeError> decode_error_of(const Bytes& payload) {
  const auto decoded = decode_value<T>(payload);
  return decoded ? std::nullopt : std::optional(decoded.error());
}

std::optional<DecodeError> snapshot_error_of(const Bytes& payload) {
  const auto decoded = decode_snapshot(payload);
  return decoded ? std::nullopt : std::optional(decoded.error());
}

// Payloads that hold exactly what they claim, chosen so that each wire byte
// becomes as many bytes in memory as the records allow: a decode without a
// budget held from 40 to 260 bytes per payload byte (a LoginOk of eight
// million empty hangar slots, inside the 8 MiB frame cap, about 2 GB).
TEST(AllocationTest, TruthfulPayloadsThatWouldHoldTooMuchAreRefusedWithinTheBudget) {
  const std::vector<BudgetCase> cases = {
      {"LoginOk with eight million empty hangar slots",
       cat({{0x00, 0x01}, account_with_empty_slots(8'000'000), {0x00}}), &decode_error_of<AccountResponse>},
      {"ZoneInfo with two million empty names", cat({{0x0a, 0x00}, Bytes(16, 0x00), {0x00}, zero_run(2'000'000)}),
       &decode_error_of<ServerMsg>},
      {"client variant 42 with two million empty strings", cat({{0x2a, 0x00, 0x00}, zero_run(2'000'000)}),
       &decode_error_of<ClientMsg>},
      {"auth variant 4 whose account has 300,000 empty hangar slots",
       cat({{0x04, 0x00, 0x00}, account_with_empty_slots(300'000), {0x00}}), &decode_error_of<AuthRequest>},
      {"snapshot of 100,000 empty position rings", snapshot_of_empty_rings(100'000), &snapshot_error_of},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::reset_allocation_record();
    const auto error = c.decode(c.payload);
    const std::size_t total = test::total_requested;
    EXPECT_EQ(error, DecodeError::Custom);
    EXPECT_LE(total, wire::decode_budget(c.payload.size()));
  }
}

// The largest legitimate message: 2,000 ships with their players, fittings,
// full position rings and shots decode whole, inside the budget.
TEST(AllocationTest, ASnapshotOfTwoThousandShipsDecodesWithinTheBudget) {
  const core::GameState state = snapshot_zone(2000);
  const Bytes bytes = encode_snapshot(state);
  test::reset_allocation_record();
  const auto decoded = decode_snapshot(bytes);
  const std::size_t total = test::total_requested;
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_TRUE(encode_snapshot(*decoded) == bytes);
  EXPECT_LE(total, wire::decode_budget(bytes.size()));
}

}  // namespace
}  // namespace kest::protocol
