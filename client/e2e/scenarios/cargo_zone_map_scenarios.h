// The cargo, map and zone scenarios: cargo that belongs to one hangar slot
// ("0006"), the sector map's counts ("0007") and three zone hops in a row
// ("0008").
#pragma once

#include "client/e2e/scenarios/phases.h"

namespace godot {
class Node;
}

namespace kest::client::e2e {

class SlotCargoScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome act(const ScenarioContext& ctx);
  // Sends the swap on every step until the selected slot reads `slot`.
  StepOutcome swap_until(const ScenarioContext& ctx, uint8_t slot, const char* failure, uint8_t next);
  int64_t funds_before_ = 0;
  Phases phases_;
};

class SectorMapScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  StepOutcome act(const ScenarioContext& ctx, godot::Node& map);
  int64_t flying_before_ = 0;
  Phases phases_;
};

class ZoneHopScenario : public Scenario {
 public:
  StepOutcome step(const ScenarioContext& ctx) override;

 private:
  int64_t player_id_ = -1;
  uint32_t cycle_ = 0;
  Phases phases_;
};

}  // namespace kest::client::e2e
