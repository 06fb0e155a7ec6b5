/*
 * Fixes the exact strings and values returned by the HUD's free text helpers: number formatting,
 * score scaling, bracket escaping and trimming. They take plain values, so no scene tree is
 * needed.
 */
#include "client/hud/hud_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kest::client::hud {
namespace {

TEST(HudTextTest, FixedPointRoundsTheExactValueWithTiesToEven) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // 60.5 is a tie and goes to the even 60, 61.5 to 62. 1.35f is stored slightly above 1.35, so it
  // is no tie and gives 1.4, while 1.25 is exact and gives 1.2.
  const Case cases[] = {
      {60.5f, 0, "60"},
      {61.5f, 0, "62"},
      {59.5f, 0, "60"},
      {120.0f, 0, "120"},
      {1.25f, 1, "1.2"},
      {1.35f, 1, "1.4"},
      {0.0f, 1, "0.0"},
      {-2.25f, 1, "-2.2"},
      {13.0f, 1, "13.0"},
      {45.6f, 1, "45.6"},
      {3e38f, 0, "300000000549775575777803994281145270272"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixed_point_text(c.value, c.decimals), c.text) << c.value;
}

TEST(HudTextTest, WholeNumbersTruncateAndSaturate) {
  EXPECT_EQ(whole_number_text(99.9f), "99");
  EXPECT_EQ(whole_number_text(-0.7f), "0");
  EXPECT_EQ(whole_number_text(-1.5f), "-1");
  // Values out of range stop at the 32-bit limits; integer_text below covers the full 64 bits.
  EXPECT_EQ(whole_number_text(1e20f), "2147483647");
  EXPECT_EQ(whole_number_text(-1e20f), "-2147483648");
  EXPECT_EQ(whole_number_text(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(integer_text(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(HudTextTest, ThousandsAreGroupedFromTheRight) {
  EXPECT_EQ(grouped_thousands(0), "0");
  EXPECT_EQ(grouped_thousands(999), "999");
  EXPECT_EQ(grouped_thousands(1000), "1,000");
  EXPECT_EQ(grouped_thousands(1234567), "1,234,567");
  EXPECT_EQ(grouped_thousands(-1500), "-1,500");
  // The magnitude, 9223372036854775808, is one more than int64_t can hold, so plain negation would
  // overflow.
  EXPECT_EQ(grouped_thousands(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(grouped_thousands(std::numeric_limits<int64_t>::max()), "9,223,372,036,854,775,807");
}

TEST(HudTextTest, ScoresAreShownDividedByFiftyTowardZero) {
  EXPECT_EQ(shown_score(49), 0);
  EXPECT_EQ(shown_score(50), 1);
  EXPECT_EQ(shown_score(12345), 246);
  EXPECT_EQ(shown_score(-49), 0);
  // -149 / 50 = -2.98 is cut to -2; rounding down would give -3.
  EXPECT_EQ(shown_score(-149), -2);
}

TEST(HudTextTest, EscapingMakesEveryOpeningBracketLiteral) {
  // A tag needs its opening bracket, so the closing ones can stay.
  EXPECT_EQ(escape_bbcode("see [b]this[/b]"), "see [lb]b]this[lb]/b]");
  EXPECT_EQ(escape_bbcode("plain"), "plain");
}

TEST(HudTextTest, TrimmingRemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_white_space("  \t/w bob hi \n"), "/w bob hi");
  EXPECT_EQ(trim_white_space("\u00a0\u3000hello\u2028"), "hello");
  EXPECT_EQ(trim_white_space("   "), "");
  EXPECT_EQ(trim_white_space("\u200bx"), "\u200bx");  // zero-width space is no White_Space
  EXPECT_EQ(trim_white_space("a  b"), "a  b");
}

}  // namespace
}  // namespace kest::client::hud
