/*
 * Holds the opening checks of a scenario step and the builders of failure texts. begin_step either
 * ends the step with an outcome or lets the phase act; the plain overloads turn values into text
 * for the other builders.
 */
#include "client/e2e/scenarios/phases.h"

#include <charconv>

#include "client/e2e/scenarios/probes.h"
#include "client/hud/hud_text.h"

namespace kest::client::e2e {

std::optional<StepOutcome> begin_step(Phases& phases, const ScenarioContext& ctx, float limit,
                                      const std::function<std::string()>& limit_text) {
  // Time counts even while the player is not ready, and the limit is tested before readiness, so a
  // player who never becomes ready still ends in a timeout.
  phases.phase_timer += ctx.dt;
  if (ctx.elapsed > limit) return fail(limit_text());
  if (!player_ready(ctx)) return pending();
  return std::nullopt;
}

std::string timeout_with_phase(float elapsed, uint8_t phase) {
  // The widening to int64_t picks the overload: a bare uint8_t converts equally well to int64_t,
  // float and bool, and the call would be ambiguous.
  return "timeout at " + one_decimal(elapsed) + "s (phase " + plain(int64_t{phase}) + ")";
}

std::string timeout_at(float elapsed) { return "timeout at " + one_decimal(elapsed) + "s"; }

std::string plain(int64_t value) { return hud::integer_text(value); }

std::string plain(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end pointer sets the length. 100.0f gives "100"
  // and 0.1f gives "0.1".
  return std::string(buffer, written.ptr);
}

std::string plain(bool value) { return value ? "true" : "false"; }

std::string one_decimal(float value) { return hud::fixed_point_text(value, 1); }

std::string mismatch_text(const std::string& what, const std::string& expected, const std::string& got) {
  return what + ": expected '" + expected + "', got '" + got + "'";
}

std::string change_text(const std::string& what, int64_t before, int64_t after) {
  return what + ": " + plain(before) + "\u2192" + plain(after);
}

}  // namespace kest::client::e2e
