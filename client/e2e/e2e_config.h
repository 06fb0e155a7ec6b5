// The scenario file: one JSON object whose keys the harness reads by fixed
// value rules. Numbers count as floating-point values whatever their spelling,
// as the engine's JSON parser gives them: an integer key truncates toward zero
// and saturates; a text key takes only strings. A key of the wrong kind, or a
// missing one, gives the key's default; unknown keys are ignored.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kest::client::e2e {

// None when the text is not JSON or its top level is not an object.
std::optional<nlohmann::json> parse_config_object(std::string_view text);

std::string text_key(const nlohmann::json& config, const char* key, std::string_view fallback);
int64_t integer_key(const nlohmann::json& config, const char* key, int64_t fallback);

// The keys that name the test and the scenario.
struct ScenarioConfig {
  std::string test_id;
  std::string scenario_id;
  std::string role;
  std::string actor_username;
  int64_t zone_id = 200;
};

// The keys the UI controller is configured with.
struct ControllerConfig {
  std::string auth_host;
  std::string game_host;
  std::string username;
  std::string password;
  std::string test_ship_def;
  int64_t auth_port = 2125;
  int64_t game_port = 2200;
};

ScenarioConfig read_scenario_config(const nlohmann::json& config);
ControllerConfig read_controller_config(const nlohmann::json& config);

}  // namespace kest::client::e2e
