// The weapon scenarios: a missile bought, fitted, fired, sold and replaced by
// its upgrade ("0010"), and a mine fitted into a special slot and deployed
// with the key "1" ("0011").
#pragma once

#include "client/e2e/scenarios/module_trades.h"
#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

class MissileLifecycleScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  // One round: buy `missile`, fit it into bank 0, undock and fire it; the
  // phases from `first` on, with the round's failure texts.
  struct Round;
  StepOutcome play(const ScenarioContext& ctx, const Round& round, int64_t player_id);
  StepOutcome redock_and_sell(const ScenarioContext& ctx);

  Holdings before_;  // the account just before the current trade
  int64_t projectiles_before_ = 0;
  Phases phases_;
};

class MineSpecialScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome act(const ScenarioContext& ctx, int64_t player_id);
  Holdings before_;  // the account just before the current trade
  int64_t projectiles_before_ = 0;
  Phases phases_;
};

}  // namespace kest::client::e2e
