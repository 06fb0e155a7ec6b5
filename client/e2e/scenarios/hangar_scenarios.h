// The hangar scenarios: the starter loadout of a new player, buying a ship
// and flying it, and the server's refusal to sell the last ship.
#pragma once

#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

class StarterLoadoutScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome check(const ScenarioContext& ctx);
  Phases phases_;
};

class ShipSwapScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome act(const ScenarioContext& ctx);
  int64_t funds_before_ = -1;
  Phases phases_;
};

class SellLastShipScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome act(const ScenarioContext& ctx);
  int64_t funds_at_start_ = 0;
  int64_t funds_after_a_ = 0;
  int64_t funds_after_b_ = 0;
  int64_t funds_after_sale_ = 0;
  Phases phases_;
};

}  // namespace kest::client::e2e
