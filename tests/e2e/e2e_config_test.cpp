// The scenario file's value rules: text keys only from strings, integer keys
// from every JSON number truncated toward zero and saturated, the default
// for anything else.
#include "client/e2e/e2e_config.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace kest::client::e2e {
namespace {

// Checks the path from the scenario file's text to its settings: the text is parsed into a JSON
// object, single keys are read from it by type with a default, and two readers fill ScenarioConfig
// and ControllerConfig from the same object. Most tests start with object(), which records a
// failure when the text does not parse and then goes on with an empty object, so that later reads
// give defaults instead of touching an empty optional.
nlohmann::json object(std::string_view text) {
  auto parsed = parse_config_object(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(nlohmann::json::object());
}

TEST(E2eConfig, OnlyATopLevelObjectIsAConfig) {
  EXPECT_TRUE(parse_config_object(R"({"scenario_id": "smoke"})"));
  EXPECT_TRUE(parse_config_object("{}"));
  // Valid JSON of another type and text that is broken, cut off or empty end alike: an empty
  // result and no exception.
  for (const char* text : {"[1, 2]", "12", "\"smoke\"", "null", "not json", "{\"a\": ", ""}) {
    EXPECT_FALSE(parse_config_object(text)) << text;
  }
}

// The value is raw JSON text, so a case also picks the type of the key.
struct IntegerCase {
  const char* value;
  int64_t expected;
};

TEST(E2eConfig, IntegerKeysTakeEveryNumberTruncatedAndSaturatedAndOtherwiseTheDefault) {
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  // The default 77 differs from every converted result, so falling back cannot pass for a
  // conversion. -3.7 gives -3 where rounding down would give -4, and 0.99 gives a real 0, not the
  // default. 1e19 lies above the int64_t maximum of about 9.22e18 and must be clamped before the
  // cast, which is undefined for values out of range.
  const IntegerCase cases[] = {
      {"4000", 4000},
      {"2125.9", 2125},
      {"-3.7", -3},
      {"-1", -1},
      {"0.99", 0},
      {"1e300", max},
      {"-1e300", min},
      {"1e19", max},
      {"\"4000\"", 77},
      {"true", 77},
      {"null", 77},
      {"[4000]", 77},
      {"{\"a\": 1}", 77},
      // Past 2^53 an integer is read as the nearest floating-point value.
      {"9007199254740993", 9007199254740992},
  };
  for (const auto& c : cases) {
    const auto config = object(std::string(R"({"auth_port": )") + c.value + "}");
    EXPECT_EQ(integer_key(config, "auth_port", 77), c.expected) << c.value;
  }
  // A missing key is treated like one of the wrong type.
  EXPECT_EQ(integer_key(object("{}"), "auth_port", 77), 77);
}

TEST(E2eConfig, TextKeysTakeOnlyStringsTheEmptyOneIncluded) {
  // Nothing is converted to text: the number 1 does not become "1".
  const char* others[] = {"1", "1.5", "true", "null", "[\"a\"]", "{\"a\": \"b\"}"};
  for (const char* value : others) {
    const auto config = object(std::string(R"({"role": )") + value + "}");
    EXPECT_EQ(text_key(config, "role", "actor"), "actor") << value;
  }
  // An empty string is a value of its own and wins over the default.
  EXPECT_EQ(text_key(object(R"({"role": ""})"), "role", "actor"), "");
  EXPECT_EQ(text_key(object(R"({"role": "observer"})"), "role", "actor"), "observer");
  // JSON escapes arrive as UTF-8 bytes, two for each é.
  EXPECT_EQ(text_key(object(R"({"role": "\u00e9t\u00e9"})"), "role", "actor"), "\xC3\xA9t\xC3\xA9");
}

TEST(E2eConfig, AFileWithOnlyTheScenarioGetsEveryDefault) {
  // The unknown key is ignored and does not make the file invalid.
  const auto config = object(R"({"scenario_id": "smoke", "test_id": "t1", "unknown_key": [1, 2]})");
  const ScenarioConfig scenario = read_scenario_config(config);
  EXPECT_EQ(scenario.test_id, "t1");
  EXPECT_EQ(scenario.scenario_id, "smoke");
  EXPECT_EQ(scenario.role, "actor");
  EXPECT_EQ(scenario.actor_username, "");
  EXPECT_EQ(scenario.zone_id, 200);
  const ControllerConfig controller = read_controller_config(config);
  EXPECT_EQ(controller.auth_host, "127.0.0.1");
  EXPECT_EQ(controller.auth_port, 2125);
  EXPECT_EQ(controller.game_host, "127.0.0.1");
  EXPECT_EQ(controller.game_port, 2200);
  EXPECT_EQ(controller.username, "");
  EXPECT_EQ(controller.password, "");
  EXPECT_EQ(controller.test_ship_def, "human_hornet");
  // Unlike the other text keys left out here, test_id falls back to a visible word.
  EXPECT_EQ(read_scenario_config(object("{}")).test_id, "unknown");
}

TEST(E2eConfig, EveryKeyIsReadFromItsOwnName) {
  // The text values differ from one another and from the defaults, so a reader that takes a
  // neighbour's key shows up.
  const auto config = object(R"({"test_id": "t", "scenario_id": "0003", "role": "observer",
      "actor_username": "pilot_a", "zone_id": -1, "auth_host": "h1", "game_host": "h2", "username": "u",
      "password": "p", "test_ship_def": "human_scout", "auth_port": 2125.9, "game_port": 31000})");
  const ScenarioConfig scenario = read_scenario_config(config);
  EXPECT_EQ(scenario.scenario_id, "0003");
  EXPECT_EQ(scenario.role, "observer");
  EXPECT_EQ(scenario.actor_username, "pilot_a");
  // A negative zone is passed on as it stands, neither clamped nor replaced by the default.
  EXPECT_EQ(scenario.zone_id, -1);
  const ControllerConfig controller = read_controller_config(config);
  EXPECT_EQ(controller.auth_host, "h1");
  EXPECT_EQ(controller.game_host, "h2");
  EXPECT_EQ(controller.username, "u");
  EXPECT_EQ(controller.password, "p");
  EXPECT_EQ(controller.test_ship_def, "human_scout");
  EXPECT_EQ(controller.auth_port, 2125);
  EXPECT_EQ(controller.game_port, 31000);
}

}  // namespace
}  // namespace kest::client::e2e
