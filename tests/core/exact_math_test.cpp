/*
 * Pins down the numeric edges of saturating_cast, of the wrapping and saturating add and subtract,
 * and of take_wrapping. Cast cases are mostly rows of input and expected value that expect_casts
 * runs in order, while the counter checks call the functions directly with values at a type's
 * limits. No state passes between tests; within one, the take_wrapping test carries its counter
 * from check to check.
 */
#include "core/util/exact_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kest::core {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <class Int>
struct CastCase {
  float input;
  Int expected;
};

// Int cannot be deduced from nested braces, so callers name it. EXPECT_EQ lets later rows run
// after a failure, and the printed input shows which row failed.
template <class Int>
void expect_casts(std::initializer_list<CastCase<Int>> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(saturating_cast<Int>(c.input), c.expected) << "input " << c.input;
  }
}

TEST(SaturatingCast, UnsignedByteAtItsLimits) {
  // The fraction is cut toward zero, so 254.99f gives 254 and -0.99f gives 0. NaN has no nearest
  // limit and maps to 0.
  expect_casts<std::uint8_t>({{kNaN, 0},
                              {-kInf, 0},
                              {kInf, 255},
                              {-1.0f, 0},
                              {-0.99f, 0},
                              {0.99f, 0},
                              {254.99f, 254},
                              {255.0f, 255},
                              {255.5f, 255},
                              {256.0f, 255},
                              {1e30f, 255}});
}

TEST(SaturatingCast, SignedByteAtItsLimits) {
  // -127.9f tells truncation from rounding down: cutting toward zero gives -127, a floor would
  // give -128.
  expect_casts<std::int8_t>({{kNaN, 0},
                             {-kInf, -128},
                             {kInf, 127},
                             {-128.0f, -128},
                             {-128.5f, -128},
                             {-127.9f, -127},
                             {127.9f, 127},
                             {128.0f, 127},
                             {-2.5f, -2}});
}

TEST(SaturatingCast, ThirtyTwoBitAtItsLimits) {
  // 2^32 and 2^31 are exact in f32; the next float below each is in range.
  const float below_2_32 = std::nextafter(4294967296.0f, 0.0f);
  // Floats just below 2^31 lie 128 apart, giving 2147483520; just below 2^32 they lie 256 apart,
  // giving 4294967040.
  const float below_2_31 = std::nextafter(2147483648.0f, 0.0f);
  expect_casts<std::uint32_t>(
      {{kNaN, 0}, {kInf, 4294967295u}, {4294967296.0f, 4294967295u}, {below_2_32, 4294967040u}, {-0.5f, 0}});
  expect_casts<std::int32_t>({{kNaN, 0},
                              {-kInf, std::numeric_limits<std::int32_t>::min()},
                              {2147483648.0f, std::numeric_limits<std::int32_t>::max()},
                              {below_2_31, 2147483520},
                              {-2147483648.0f, std::numeric_limits<std::int32_t>::min()},
                              {-3e9f, std::numeric_limits<std::int32_t>::min()}});
}

TEST(SaturatingCast, SixtyFourBitFromFloatAndDouble) {
  // 1.8446744e19f rounds to exactly 2^64, as floats just below it are 2^40 apart. It is therefore
  // one past the largest uint64 and must saturate.
  expect_casts<std::uint64_t>({{kNaN, 0},
                               {kInf, std::numeric_limits<std::uint64_t>::max()},
                               {1.8446744e19f, std::numeric_limits<std::uint64_t>::max()},
                               {16500.7f, 16500},
                               {-1.0f, 0}});
  expect_casts<std::int64_t>(
      {{9.3e18f, std::numeric_limits<std::int64_t>::max()}, {-9.3e18f, std::numeric_limits<std::int64_t>::min()}});
  // Doubles just below 2^64 are 2048 apart, so this value still fits and must come through
  // unchanged, while 2^64 itself saturates.
  EXPECT_EQ(saturating_cast<std::uint64_t>(18446744073709549568.0),
            18446744073709549568ull);  // the largest double below 2^64
  EXPECT_EQ(saturating_cast<std::uint64_t>(18446744073709551616.0), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(saturating_cast<std::int64_t>(std::nan("")), 0);
}

TEST(Counters, WrapAndSaturateAtBothEnds) {
  constexpr auto u32_max = std::numeric_limits<std::uint32_t>::max();
  constexpr auto i32_max = std::numeric_limits<std::int32_t>::max();
  constexpr auto i32_min = std::numeric_limits<std::int32_t>::min();
  // Plain signed overflow is undefined in C++, so the int32 checks fix the two's complement
  // result: max + 1 is min, and min - 1 is max.
  EXPECT_EQ(wrapping_add<std::uint32_t>(u32_max, 1), 0u);
  EXPECT_EQ(wrapping_sub<std::uint32_t>(0, 1), u32_max);
  EXPECT_EQ(wrapping_add<std::int32_t>(i32_max, 1), i32_min);
  EXPECT_EQ(wrapping_sub<std::int32_t>(i32_min, 1), i32_max);

  EXPECT_EQ(saturating_add<std::int32_t>(i32_max, 1), i32_max);
  EXPECT_EQ(saturating_add<std::int32_t>(i32_min, -1), i32_min);
  EXPECT_EQ(saturating_add<std::int32_t>(i32_max - 1, 1), i32_max);
  EXPECT_EQ(saturating_sub<std::int32_t>(i32_min, 1), i32_min);
  EXPECT_EQ(saturating_sub<std::int32_t>(i32_max, -1), i32_max);
  // 0 - min is 2^31, one above max. Negating the right operand and adding would fail here, because
  // -min does not fit in int32.
  EXPECT_EQ(saturating_sub<std::int32_t>(0, i32_min), i32_max);
  EXPECT_EQ(saturating_add<std::uint64_t>(std::numeric_limits<std::uint64_t>::max(), 1),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(saturating_sub<std::uint64_t>(3, 5), 0u);
  EXPECT_EQ(saturating_sub<std::uint64_t>(5, 3), 2u);
}

TEST(Counters, TakeWrappingHandsOutTheValueBeforeTheStep) {
  // Starting at the maximum covers the wrap as well: the first call returns the maximum and leaves
  // 0, the second returns 0 and leaves 1.
  std::uint32_t counter = std::numeric_limits<std::uint32_t>::max();
  EXPECT_EQ(take_wrapping(counter), std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(take_wrapping(counter), 0u);
  EXPECT_EQ(counter, 1u);
}

}  // namespace
}  // namespace kest::core
