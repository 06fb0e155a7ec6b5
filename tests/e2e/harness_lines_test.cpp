// The heartbeat's timing and the verdict lines' form.
#include "client/e2e/harness_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace kest::client::e2e {
namespace {

// Checks when the heartbeat line comes and how verdict lines are spelled; heartbeat_steps adds dt
// before each call, as heartbeat_line expects the time after the step, and collects the step
// numbers, counted from 1, that gave a line.
std::vector<int> heartbeat_steps(float dt, int steps) {
  std::vector<int> printed;
  float elapsed = 0.0f;
  for (int step = 1; step <= steps; ++step) {
    elapsed += dt;
    if (heartbeat_line("smoke", "actor", elapsed, dt)) printed.push_back(step);
  }
  return printed;
}

TEST(HarnessLines, HeartbeatComesOnTheFirstStepAtOrPastEachTenSeconds) {
  // Sums of 0.5 are exact, so step 20 lands on 10.0 itself.
  EXPECT_EQ(heartbeat_steps(0.5f, 65), (std::vector<int>{20, 40, 60}));
  EXPECT_EQ(heartbeat_line("smoke", "actor", 10.0f, 0.5f), "[e2e] scenario=smoke role=actor t=10.0");
  // One step over two marks, 10 and 20, gives one line with the real time.
  EXPECT_EQ(heartbeat_line("0001-observer", "observer", 25.0f, 25.0f),
            "[e2e] scenario=0001-observer role=observer t=25.0");
  EXPECT_FALSE(heartbeat_line("smoke", "actor", 9.9f, 0.5f));
}

TEST(HarnessLines, VerdictsCarryTheTestIdAndTheTextUnchanged) {
  EXPECT_EQ(pass_line("t1"), "TEST_PASS:t1");
  EXPECT_EQ(fail_line("t1", "a: b: c"), "TEST_FAIL:t1:a: b: c");
  EXPECT_EQ(fail_line("", "KEST_E2E_CONFIG env var not set"), "TEST_FAIL::KEST_E2E_CONFIG env var not set");
}

}  // namespace
}  // namespace kest::client::e2e
