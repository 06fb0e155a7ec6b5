// What every scenario shares: the phase machine with its timer, the step
// skeleton (timer, overall limit, readiness gate) and the plain text forms
// of the values that failure texts carry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/e2e/scenario.h"

namespace kest::client::e2e {

struct Phases {
  uint8_t phase = 0;
  float phase_timer = 0.0f;  // seconds in the current phase

  // Moves to `next`; its work starts on the next step.
  StepOutcome advance(uint8_t next) {
    phase = next;
    phase_timer = 0.0f;
    return pending();
  }
  // Past `seconds` in the phase: a wait of that length has run out.
  bool expired(float seconds) const { return phase_timer > seconds; }
  // At least `seconds` in the phase: a hold of that length is over.
  bool held(float seconds) const { return phase_timer >= seconds; }
  // Waits up to `seconds` for `holds`: `then` once it holds, the failure
  // once the time has run out, pending before.
  template <class Then>
  StepOutcome wait(bool holds, float seconds, const char* failure, Then&& then) {
    if (holds) return then();
    return expired(seconds) ? fail(failure) : pending();
  }
  StepOutcome wait_then_advance(bool holds, float seconds, const char* failure, uint8_t next) {
    return wait(holds, seconds, failure, [&] { return advance(next); });
  }
};

// Steps 1 to 3 of the skeleton: adds dt to the phase timer, fails past the
// overall limit with `limit_text`, holds while the player is not ready. None:
// the phase may act.
std::optional<StepOutcome> begin_step(Phases& phases, const ScenarioContext& ctx, float limit,
                                      const std::function<std::string()>& limit_text);

// "timeout at {:.1}s (phase {})" and "timeout at {:.1}s".
std::string timeout_with_phase(float elapsed, uint8_t phase);
std::string timeout_at(float elapsed);

// Text forms of the failure texts' placeholders.
std::string plain(int64_t value);
std::string plain(float value);  // the shortest decimal that reads back the same
std::string plain(bool value);
std::string one_decimal(float value);

// "{what}: expected '{expected}', got '{got}'".
std::string mismatch_text(const std::string& what, const std::string& expected, const std::string& got);
// "{what}: {before}→{after}".
std::string change_text(const std::string& what, int64_t before, int64_t after);

}  // namespace kest::client::e2e
