// The smoke scenario (the client logs in and enters the zone) and the dock
// cycle: an actor that undocks, flies, docks and undocks again, and an
// observer in another client that must see the actor's ship appear, vanish
// and appear again.
#pragma once

#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

class SmokeScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;
  float limit() const { return limit_; }

 private:
  float limit_ = 45.0f;
};

class DockCycleActorScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;
  const Phases& phases() const { return phases_; }

 private:
  StepOutcome act(const ScenarioContext& ctx);

  int64_t player_id_ = -1;
  Phases phases_;
};

class DockCycleObserverScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  int64_t actor_id_ = -1;
  bool seen_alive_ = false;
  bool seen_gone_ = false;
};

}  // namespace kest::client::e2e
