// "0009": a docked player undocks with the default fitting and checks it on
// the flying ship and fires; then redocks, buys and fits two mass drivers and
// the second tier of shield, capacitor and generator, undocks and checks that
// the flying ship carries them and fires the new gun.
#pragma once

#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

class EquipOnUndockScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome fly_default(const ScenarioContext& ctx, int64_t player_id);
  StepOutcome refit(const ScenarioContext& ctx);
  StepOutcome fly_equipped(const ScenarioContext& ctx, int64_t player_id);
  // Phases 3-4 and 18-19: fire the gun, then expect a new local projectile
  // and `gun` in gun slot 0.
  StepOutcome fire(const ScenarioContext& ctx, int64_t player_id, const char* gun, const char* no_projectile,
                   uint8_t next);

  int64_t guns_bought_ = 0;
  int64_t gun_equip_index_ = 0;
  int64_t module_index_ = 0;
  int64_t projectiles_before_ = 0;
  Phases phases_;
};

}  // namespace kest::client::e2e
