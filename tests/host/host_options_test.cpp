/*
 * Feeds argument lists to parse_host_options and compares the parsed options, or the exact error
 * text, with what is expected. All calls go through the small parse helper, whose result holds
 * either a HostOptions or an error string, so most tests assert success or failure before reading
 * one side of it. The frame, time and delta bounds are optionals that stay empty unless given.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace kest::host {
namespace {

std::expected<HostOptions, std::string> parse(std::vector<std::string_view> arguments) {
  return parse_host_options(arguments);
}

TEST(HostOptionsTest, ReadsEveryOption) {
  const auto options = parse({"--project", "demo", "--frames", "120", "--seconds", "2.5", "--fixed-delta", "0.016"});
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->project, std::filesystem::path("demo"));
  EXPECT_EQ(options->frames, 120u);
  EXPECT_DOUBLE_EQ(*options->seconds, 2.5);
  EXPECT_DOUBLE_EQ(*options->fixed_delta, 0.016);
  EXPECT_FALSE(options->help);
}

TEST(HostOptionsTest, AHugeArgumentIsQuotedOnlyByItsStart) {
  // 16 << 20 is 16,777,216 characters. The string views below point into this string, so it has to
  // outlive the loop.
  const std::string huge(16 << 20, '9');
  // The same text arrives as an unknown option, as a frame count and as a delta, which covers
  // three separate error paths.
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{huge}, {"--frames", huge}, {"--fixed-delta", huge}}) {
    const auto options = parse(arguments);
    ASSERT_FALSE(options);
    // The failure output is cut as well, or one failing check would print megabytes.
    EXPECT_LT(options.error().size(), 200u) << options.error().substr(0, 200);
  }
}

TEST(HostOptionsTest, TheLongestFixedDeltaIsAnHour) {
  // The limit is inclusive: 3600 passes here, while 3600.5 is refused in the table of bad
  // arguments.
  const auto options = parse({"--fixed-delta", "3600"});
  ASSERT_TRUE(options) << options.error();
  EXPECT_DOUBLE_EQ(*options->fixed_delta, 3600.0);
}

TEST(HostOptionsTest, DefaultsToTheCurrentFolderWithoutBounds) {
  const auto options = parse({});
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->project, std::filesystem::path("."));
  // These test whether the optionals hold a value, not whether the value is zero.
  EXPECT_FALSE(options->frames || options->seconds || options->fixed_delta);
  EXPECT_TRUE(parse({"--help"})->help);
}

TEST(HostOptionsTest, BadArgumentsAreNamed) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--frame", "3"}, "unknown option \"--frame\""},
      {{"demo"}, "unknown option \"demo\""},
      {{"--project"}, "--project needs a value"},
      {{"--frames", "0"}, "--frames needs a positive number, got \"0\""},
      {{"--frames", "-3"}, "--frames needs a positive number, got \"-3\""},
      {{"--frames", "2.5"}, "--frames needs a positive number, got \"2.5\""},
      {{"--frames", "99999999999999999999999"}, "--frames needs a positive number, got \"99999999999999999999999\""},
      {{"--seconds", "abc"}, "--seconds needs a positive number, got \"abc\""},
      {{"--seconds", "inf"}, "--seconds needs a positive number, got \"inf\""},
      {{"--fixed-delta", "nan"}, "--fixed-delta needs a positive number, got \"nan\""},
      {{"--fixed-delta", "0"}, "--fixed-delta needs a positive number, got \"0\""},
      {{"--fixed-delta", ""}, "--fixed-delta needs a positive number, got \"\""},
      // Beyond an hour per frame the pacer's time arithmetic would overflow at some point.
      {{"--fixed-delta", "1e30"}, "--fixed-delta is at most 3600 seconds, got \"1e30\""},
      {{"--fixed-delta", "3600.5"}, "--fixed-delta is at most 3600 seconds, got \"3600.5\""},
  };
  for (const auto& c : cases) {
    const auto options = parse(c.arguments);
    ASSERT_FALSE(options) << c.error;
    EXPECT_EQ(options.error(), c.error);
  }
}

}  // namespace
}  // namespace kest::host
