#include "core/state/position_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "named_case.h"

namespace kest::core {
namespace {

constexpr std::uint64_t kMaxMs = std::numeric_limits<std::uint64_t>::max();

PoseSample pose(float x, float y, float heading, float speed, std::uint64_t time_ms) {
  return PoseSample{x, y, heading, speed, time_ms};
}

PositionBuffer buffer_of(const std::vector<PoseSample>& samples) {
  PositionBuffer buffer;
  for (const PoseSample& sample : samples) buffer.push(sample);
  return buffer;
}

void expect_pose_near(const PoseSample& actual, const PoseSample& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.heading, expected.heading, 1e-5);
  EXPECT_NEAR(actual.speed, expected.speed, 1e-3);
  EXPECT_EQ(actual.time_ms, expected.time_ms);
}

// Samples the pushed buffer at `time`, or with a delay set, delayed from
// `time` as now.
struct SampleCase : cases::NamedCase {
  std::vector<PoseSample> pushed;
  std::uint64_t time;
  PoseSample expected;
  std::optional<std::uint64_t> delay = std::nullopt;
};

class SampleTest : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleTest, GivesThePose) {
  const SampleCase& c = GetParam();
  const PositionBuffer buffer = buffer_of(c.pushed);
  const std::optional<PoseSample> sampled =
      c.delay ? buffer.sample_delayed(c.time, *c.delay) : buffer.sample_at(c.time);
  ASSERT_TRUE(sampled.has_value());
  expect_pose_near(*sampled, c.expected);
}

const std::vector<PoseSample> kLine = {pose(0, 0, 0, 100, 1000), pose(100, 0, 0, 100, 2000)};

INSTANTIATE_TEST_SUITE_P(
    SampleAt, SampleTest,
    testing::Values(
        SampleCase{"Midway", kLine, 1500, pose(50, 0, 0, 100, 1500)},
        SampleCase{"AtOldestStartsItsInterpolation", kLine, 1000, pose(0, 0, 0, 100, 1000)},
        SampleCase{"BeforeOldestKeepsItsOwnTime", kLine, 400, pose(0, 0, 0, 100, 1000)},
        SampleCase{"AfterNewestDeadReckons", kLine, 2500, pose(150, 0, 0, 100, 2500)},
        SampleCase{"AtNewestDeadReckonsNoDistance", kLine, 2000, pose(100, 0, 0, 100, 2000)},
        SampleCase{
            "DeadReckonsAlongTheHeading", {pose(10, 20, 1.5707964F, 40, 0)}, 500, pose(10, 40, 1.5707964F, 40, 500)},
        SampleCase{"SpeedIsInterpolated", {pose(0, 0, 0, 10, 0), pose(0, 0, 0, 30, 100)}, 25, pose(0, 0, 0, 15, 25)},
        SampleCase{"HeadingTakesTheShortWayRound",
                   {pose(0, 0, 3.0F, 0, 1000), pose(0, 0, -3.0F, 0, 2000)},
                   1500,
                   pose(0, 0, 3.1415927F, 0, 1500)},
        SampleCase{"HeadingTakesTheShortWayRoundTheOtherWay",
                   {pose(0, 0, -3.0F, 0, 1000), pose(0, 0, 3.0F, 0, 2000)},
                   1500,
                   pose(0, 0, -3.1415927F, 0, 1500)},
        // Samples stay in push order: the walk stops at the first later one.
        SampleCase{"UnsortedSamplesAreWalkedInPushOrder",
                   {pose(0, 0, 0, 0, 1000), pose(200, 0, 0, 0, 3000), pose(900, 0, 0, 0, 2000)},
                   2500,
                   pose(150, 0, 0, 0, 2500)},
        // A far-out heading difference is reduced by whole turns: 100 turns
        // plus 0.5 rad becomes 0.5 rad, of which half is applied.
        SampleCase{"FarOutHeadingDifference",
                   {pose(0, 0, 0, 0, 0), pose(0, 0, 100 * 6.2831855F + 0.5F, 0, 100)},
                   50,
                   pose(0, 0, 0.25F, 0, 50)}),
    cases::case_name);

TEST(PositionBufferTest, EmptyBufferHasNoPose) {
  const PositionBuffer buffer;
  EXPECT_EQ(buffer.head, 0U);
  EXPECT_EQ(buffer.count, 0U);
  EXPECT_FALSE(buffer.sample_at(0).has_value());
  EXPECT_FALSE(buffer.sample_delayed(1000, 200).has_value());
}

TEST(PositionBufferTest, NonFiniteHeadingDifferenceDoesNotHang) {
  const float inf = std::numeric_limits<float>::infinity();
  const PositionBuffer buffer = buffer_of({pose(0, 0, 0, 0, 0), pose(0, 0, inf, 0, 100)});
  const std::optional<PoseSample> sampled = buffer.sample_at(50);
  ASSERT_TRUE(sampled.has_value());
  EXPECT_FLOAT_EQ(sampled->x, 0.0F);
}

TEST(PositionBufferTest, RingKeepsTheLatest64InPushOrder) {
  PositionBuffer buffer;
  const PoseSample* storage = nullptr;
  for (std::uint64_t i = 0; i < 100; ++i) {
    buffer.push(pose(static_cast<float>(i), 0, 0, 0, i * 10));
    if (i == 0) storage = buffer.samples.data();
    if (i == 63) {
      EXPECT_EQ(buffer.head, 63U);
      EXPECT_EQ(buffer.count, 64U);
    }
    if (i == 64) {
      // The 65th push overwrites the first one pushed.
      EXPECT_EQ(buffer.head, 0U);
      EXPECT_EQ(buffer.count, 64U);
      EXPECT_EQ(buffer.samples[0].time_ms, 640U);
      EXPECT_EQ(buffer.sample_at(0)->time_ms, 10U);
    }
  }
  EXPECT_EQ(buffer.samples.size(), 64U);
  EXPECT_EQ(buffer.samples.data(), storage) << "pushing reallocated";
  EXPECT_EQ(buffer.head, 35U);
  // The oldest held is the 37th pushed (time 360), just after head.
  expect_pose_near(*buffer.sample_at(0), pose(36, 0, 0, 0, 360));
  // Interpolation across the seam of the ring (indices 63 -> 0) and inside it.
  expect_pose_near(*buffer.sample_at(635), pose(63.5F, 0, 0, 0, 635));
  expect_pose_near(*buffer.sample_at(995), pose(99, 0, 0, 0, 995));
  expect_pose_near(*buffer.sample_at(985), pose(98.5F, 0, 0, 0, 985));
}

// Fields as a snapshot may carry them: too many samples, a head out of the
// ring, a count that does not match. Nothing may read or write out of range.
TEST(PositionBufferTest, ToleratesInconsistentFields) {
  PositionBuffer buffer;
  for (std::uint64_t i = 0; i < 70; ++i) buffer.samples.push_back(pose(static_cast<float>(i), 0, 0, 0, i));
  buffer.head = kMaxMs;
  buffer.count = 3;
  // The first 64 form the ring; head is read modulo 64 (63), so the oldest is
  // at index 0.
  expect_pose_near(*buffer.sample_at(0), pose(0, 0, 0, 0, 0));
  buffer.push(pose(-1, 0, 0, 0, 1000));
  EXPECT_EQ(buffer.head, 0U);
  EXPECT_EQ(buffer.count, 64U);
  EXPECT_EQ(buffer.samples[0].time_ms, 1000U);
  expect_pose_near(*buffer.sample_at(1), pose(1, 0, 0, 0, 1));

  PositionBuffer short_buffer;
  short_buffer.samples = {pose(5, 0, 0, 0, 100)};
  short_buffer.head = 40;
  short_buffer.count = 64;
  expect_pose_near(*short_buffer.sample_at(0), pose(5, 0, 0, 0, 100));
  short_buffer.push(pose(7, 0, 0, 0, 200));
  EXPECT_EQ(short_buffer.head, 1U);
  EXPECT_EQ(short_buffer.count, 2U);
}

// A buffer of `samples` samples timed from 1000 on, its head as given:
// every fill, head and surplus of samples from outside.
struct Fill {
  std::size_t samples;
  std::uint64_t head;
};
constexpr Fill kFills[] = {{1, 0}, {5, 4}, {5, 40}, {63, 62}, {64, 63}, {64, 0}, {64, 17}, {64, kMaxMs}, {70, 5}};

PositionBuffer filled(const Fill& fill) {
  PositionBuffer buffer;
  for (std::size_t i = 0; i < fill.samples; ++i) {
    buffer.samples.push_back(pose(static_cast<float>(i), 0, 0, 0, 1000 + i));
  }
  buffer.head = fill.head;
  return buffer;
}

std::string label_of(const Fill& fill) {
  return std::to_string(fill.samples) + " samples, head " + std::to_string(fill.head);
}

// The oldest sample is the one a sampling before every time gives back,
// whatever the fill, the head or a surplus of samples from outside.
TEST(PositionBufferTest, OldestSampleIsWhereSamplingStarts) {
  for (const Fill& fill : kFills) {
    const PositionBuffer buffer = filled(fill);
    ASSERT_NE(buffer.oldest_sample(), nullptr) << label_of(fill);
    EXPECT_EQ(*buffer.oldest_sample(), *buffer.sample_at(0)) << label_of(fill);
  }
  EXPECT_EQ(PositionBuffer().oldest_sample(), nullptr);
}

// The next push writes where next_slot pointed, empty or any fill; a push
// that must grow the storage has no slot.
TEST(PositionBufferTest, NextSlotIsWhereThePushWrites) {
  const PoseSample pushed = pose(-1, -2, 0.5f, 3, 5000);
  PositionBuffer empty;
  const PoseSample* first = empty.next_slot();
  ASSERT_NE(first, nullptr);
  empty.push(pushed);
  EXPECT_EQ(*first, pushed);
  for (const Fill& fill : kFills) {
    PositionBuffer buffer = filled(fill);
    const PoseSample* slot = buffer.next_slot();
    ASSERT_NE(slot, nullptr) << label_of(fill);
    buffer.push(pushed);
    EXPECT_EQ(*slot, pushed) << label_of(fill);
  }
  PositionBuffer tight;
  tight.samples = std::vector<PoseSample>(1, pose(1, 0, 0, 0, 100));
  ASSERT_EQ(tight.samples.capacity(), 1U);
  EXPECT_EQ(tight.next_slot(), nullptr);
}

// A full ring reads as its samples laid out from the oldest, wherever its
// head stands and however unsorted the times are: the walk crosses the seam
// of the storage in ring order.
TEST(PositionBufferTest, FullRingSamplesAsItsSamplesLaidOutFromTheOldest) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<std::uint64_t> time(0, 2000);
  for (int round = 0; round < 200; ++round) {
    PositionBuffer ring;
    for (std::size_t i = 0; i < PositionBuffer::kCapacity; ++i) {
      ring.samples.push_back(pose(static_cast<float>(i), 1, 0, 3, time(random)));
    }
    ring.head = random();
    PositionBuffer laid_out;
    const std::size_t oldest = (ring.head % PositionBuffer::kCapacity + 1) % PositionBuffer::kCapacity;
    for (std::size_t k = 0; k < PositionBuffer::kCapacity; ++k) {
      laid_out.samples.push_back(ring.samples[(oldest + k) % PositionBuffer::kCapacity]);
    }
    laid_out.head = PositionBuffer::kCapacity - 1;
    for (int query = 0; query < 8; ++query) {
      const std::uint64_t t = time(random) + 100;
      ASSERT_EQ(ring.sample_at(t), laid_out.sample_at(t)) << "round " << round << ", t " << t;
      ASSERT_EQ(ring.sample_delayed(t, 200), laid_out.sample_delayed(t, 200)) << "round " << round << ", t " << t;
    }
  }
}

const std::vector<PoseSample> kEarly = {pose(0, 0, 0, 0, 100), pose(100, 0, 0, 0, 1100)};

INSTANTIATE_TEST_SUITE_P(
    SampleDelayed, SampleTest,
    testing::Values(
        SampleCase{"DelayBeyondNowGivesTheOldest", kEarly, 150, pose(0, 0, 0, 0, 100), 200},
        SampleCase{"NotReachingBackGivesTheOldest", kEarly, 299, pose(0, 0, 0, 0, 100), 200},
        SampleCase{"JustReachingBackSamplesAtTheOldest", kEarly, 300, pose(0, 0, 0, 0, 100), 200},
        SampleCase{"SamplesDelayBeforeNow", kEarly, 800, pose(50, 0, 0, 0, 600), 200},
        SampleCase{"NoDelaySamplesNow", kEarly, 600, pose(50, 0, 0, 0, 600), 0},
        SampleCase{"DelayedPastTheNewestDeadReckons", {pose(0, 0, 0, 10, 100)}, 2300, pose(20, 0, 0, 10, 2100), 200},
        // oldest + delay saturates instead of wrapping to 4, which would
        // sample at a wrapped 106.
        SampleCase{"SaturatingAddition",
                   {pose(0, 0, 0, 0, 10), pose(190, 0, 0, 0, 200)},
                   100,
                   pose(0, 0, 0, 0, 10),
                   kMaxMs - 5}),
    cases::case_name);

}  // namespace
}  // namespace kest::core
