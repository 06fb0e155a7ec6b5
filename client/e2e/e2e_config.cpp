/*
 * Turns the scenario file's text into two plain structs. The text is parsed once, and both readers
 * then draw on the same JSON object through the typed lookups. A missing or mistyped key therefore
 * costs only its own default and never fails the whole read.
 */
#include "client/e2e/e2e_config.h"

#include <nlohmann/json.hpp>

#include "core/util/exact_math.h"

namespace kest::client::e2e {

std::optional<nlohmann::json> parse_config_object(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return std::nullopt;  // a parse error is "discarded", not an object
  return parsed;
}

std::string text_key(const nlohmann::json& config, const char* key, std::string_view fallback) {
  const auto found = config.find(key);
  if (found == config.end() || !found->is_string()) return std::string(fallback);
  return found->get<std::string>();
}

int64_t integer_key(const nlohmann::json& config, const char* key, int64_t fallback) {
  const auto found = config.find(key);
  // Integers and fractions both pass this test, so 2200 and 2200.9 each give 2200, while the
  // string "2200" gives the fallback.
  if (found == config.end() || !found->is_number()) return fallback;
  // Every JSON number is a floating-point value here, integers spelled
  // without a point included.
  return core::saturating_cast<int64_t>(found->get<double>());
}

ScenarioConfig read_scenario_config(const nlohmann::json& config) {
  ScenarioConfig read;
  read.test_id = text_key(config, "test_id", "unknown");
  // Empty stands for missing: the harness's ready fails on it, so a key spelled out as "" ends the
  // test just as an absent one does.
  read.scenario_id = text_key(config, "scenario_id", "");
  read.role = text_key(config, "role", "actor");
  read.actor_username = text_key(config, "actor_username", "");
  read.zone_id = integer_key(config, "zone_id", 200);
  return read;
}

ControllerConfig read_controller_config(const nlohmann::json& config) {
  ControllerConfig read;
  read.auth_host = text_key(config, "auth_host", "127.0.0.1");
  read.game_host = text_key(config, "game_host", "127.0.0.1");
  read.username = text_key(config, "username", "");
  read.password = text_key(config, "password", "");
  read.test_ship_def = text_key(config, "test_ship_def", "human_hornet");
  read.auth_port = integer_key(config, "auth_port", 2125);
  read.game_port = integer_key(config, "game_port", 2200);
  return read;
}

}  // namespace kest::client::e2e
