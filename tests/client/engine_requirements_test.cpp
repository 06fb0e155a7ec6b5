/*
 * Checks the two conditions an engine must meet before the client runs in it: a version no older
 * than the required one, and single-precision floats. Both functions return nothing for an
 * acceptable engine and otherwise the full message for the user, so the tests compare whole texts.
 */
#include "client/entry/engine_requirements.h"

#include <gtest/gtest.h>

namespace kest::client {
namespace {

TEST(EngineRequirementsTest, EnginesOlderThanTheBuildAreRefusedNamingBothVersions) {
  // Versions compare as numbers, major first: 4.10 is newer than 4.5, and 3.9.9 is older despite
  // its higher minor. A patch level of zero is left out of the text, so 4.4.0 reads "4.4".
  const struct {
    EngineVersion running;
    std::optional<std::string> refusal;
  } cases[] = {
      {{4, 4, 1}, "Kest client needs Godot 4.5 or newer; this engine is 4.4.1"},
      {{4, 4, 0}, "Kest client needs Godot 4.5 or newer; this engine is 4.4"},
      {{3, 9, 9}, "Kest client needs Godot 4.5 or newer; this engine is 3.9.9"},
      {{0, 0, 0}, "Kest client needs Godot 4.5 or newer; this engine is 0.0"},
      {{4, 5, 0}, std::nullopt},
      {{4, 5, 2}, std::nullopt},
      {{4, 6, 0}, std::nullopt},
      {{4, 10, 0}, std::nullopt},
      {{5, 0, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refuse_engine_version(c.running), c.refusal) << version_text(c.running);
  }
}

TEST(EngineRequirementsTest, RequiredPatchLevelCounts) {
  // The second argument replaces the default minimum, and its non-zero patch level then shows in
  // the message.
  EXPECT_EQ(refuse_engine_version({4, 5, 0}, {4, 5, 1}), "Kest client needs Godot 4.5.1 or newer; this engine is 4.5");
  EXPECT_EQ(refuse_engine_version({4, 5, 1}, {4, 5, 1}), std::nullopt);
}

TEST(EngineRequirementsTest, OnlySinglePrecisionIsAccepted) {
  EXPECT_EQ(refuse_floating_point_precision("single"), std::nullopt);
  EXPECT_EQ(refuse_floating_point_precision("double"),
            "Kest client needs an engine built with single-precision floats; this engine uses "
            "\"double\" precision");
  // The match is exact: an empty name and a different letter case are both refused.
  EXPECT_NE(refuse_floating_point_precision(""), std::nullopt);
  EXPECT_NE(refuse_floating_point_precision("Single"), std::nullopt);
}

}  // namespace
}  // namespace kest::client
