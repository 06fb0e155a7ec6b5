// The lines the scenario harness prints: the heartbeat and the verdicts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kest::client::e2e {

// The heartbeat for a step that brought the elapsed time from
// `elapsed - dt` to `elapsed`: a line on the first step at or past each
// multiple of 10 seconds, at most one per step.
std::optional<std::string> heartbeat_line(std::string_view scenario_id, std::string_view role, float elapsed, float dt);

std::string pass_line(std::string_view test_id);
std::string fail_line(std::string_view test_id, std::string_view text);

}  // namespace kest::client::e2e
