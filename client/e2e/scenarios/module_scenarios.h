// The module scenarios: buying, fitting, removing and selling a gun module
// through the game bridge while docked ("0005"), and the fitting a ship
// carries when it undocks ("0009", equip_on_undock_0009).
#pragma once

#include <string>
#include <vector>

#include "client/e2e/scenarios/module_trades.h"
#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

class ModuleTradeScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome act(const ScenarioContext& ctx);
  StepOutcome trade(const ScenarioContext& ctx);
  std::string displaced_gun_;
  std::vector<std::string> slot1_guns_;
  Holdings before_;  // the account just before the current trade
  Phases phases_;
};

// The shared docked-start checks of a flying ship's fitting: the first
// mismatch as its failure text, none when all match.
struct ExpectedFitting {
  const char* prefix;  // "default" or "equipped"
  const char* gun;
  const char* shield;
  const char* capacitor;
  const char* generator;
  float max_energy;
  float max_shield;
};
std::optional<std::string> fitting_mismatch(const ScenarioContext& ctx, int64_t player_id,
                                            const ExpectedFitting& expected, bool check_gun_count);

}  // namespace kest::client::e2e
