/*
 * Builds the harness's output lines as plain strings and leaves the printing to the caller.
 */
#include "client/e2e/harness_lines.h"

#include "client/hud/hud_text.h"
#include "core/util/exact_math.h"

namespace kest::client::e2e {

std::optional<std::string> heartbeat_line(std::string_view scenario_id, std::string_view role, float elapsed,
                                          float dt) {
  // Whole tens are compared, not seconds: a step from 9.9 to 10.1 goes from 0 to 1 and gives a
  // line, 10.1 to 10.3 stays at 1 and gives none.
  const float before = elapsed - dt;
  const auto tens_before = core::saturating_cast<int32_t>(before / 10.0f);
  const auto tens_now = core::saturating_cast<int32_t>(elapsed / 10.0f);
  if (tens_now <= tens_before) return std::nullopt;
  return "[e2e] scenario=" + std::string(scenario_id) + " role=" + std::string(role) +
         " t=" + hud::fixed_point_text(elapsed, 1);
}

std::string pass_line(std::string_view test_id) { return "TEST_PASS:" + std::string(test_id); }

std::string fail_line(std::string_view test_id, std::string_view text) {
  return "TEST_FAIL:" + std::string(test_id) + ":" + std::string(text);
}

}  // namespace kest::client::e2e
