// Counts and lengths read off the wire never size an allocation beyond what
// the payload can hold: a global operator new records the largest single
// request made while a decode runs.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/account_response.h"
#include "protocol/server_msg.h"
#include "tests/support/recording_allocator.h"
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
  largest_request = 0;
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
      {"sequence of 2^64-1", cat({kMaxCount, {0x01, 0x02}}),
       &decode_as<std::vector<std::uint64_t>>},
      {"string of 2^64-1 bytes", cat({kMaxCount, {'a', 'b'}}), &decode_as<std::string>},
      {"byte vector of a million", cat({kMillion, {0x01, 0x02}}),
       &decode_as<std::vector<std::uint8_t>>},
      {"ordered map of 2^64-1", cat({kMaxCount, {0x01, 0x02}}),
       &decode_as<std::map<std::uint8_t, std::uint8_t>>},
      {"hash map of 2^64-1", cat({kMaxCount, {0x01, 0x02}}),
       &decode_as<std::unordered_map<std::uint64_t, std::string>>},
      {"player list of a million", cat({{0x09}, kMillion, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}}),
       &decode_as<ServerMsg>},
      {"snapshot bytes of 2^64-1", cat({{0x15}, kMaxCount, {0x01}}), &decode_as<ServerMsg>},
      {"zone list of a million", cat({{0x09}, kMillion, {0x01}}), &decode_as<AccountResponse>},
      {"hangar of a million", cat({{0x00, 0x01}, Bytes(8, 0x00), kMillion, {0x00}}),
       &decode_as<AccountResponse>},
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

}  // namespace
}  // namespace kest::protocol
