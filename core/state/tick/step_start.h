#pragma once

// The first part of a ship step, which reads and changes nothing but the ship
// itself: its modules looked up, the timers counted down, the motion, the
// generator and the shield, and the energy the running devices drain. No
// ship step changes another ship, so this part can be worked out for every
// ship beside its observation, on the worker pool, before any ship steps;
// the ship step then only takes the result over.

#include <algorithm>
#include <optional>

#include "core/def/registry.h"
#include "core/state/ship.h"

namespace kest::core {

inline float count_down(float timer, float dt) { return std::max(timer - dt, 0.0f); }

// The ship's values the first part changes.
struct ShipMotion {
  float disabled_timer = 0.0f;
  float weapons_disabled_timer = 0.0f;
  float invuln_timer = 0.0f;
  float attacker_timer = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  float energy = 0.0f;
  float shield = 0.0f;
};

struct StepStart {
  const ShieldDef* shield = nullptr;
  const CapacitorDef* capacitor = nullptr;
  const GeneratorDef* generator = nullptr;
  // How much faster missile banks reload this step (rapid missile).
  float missile_reload_rate = 1.0f;
  // The values after the first part.
  ShipMotion motion;
};

// The first part from the ship as it stands; absent when the registry does
// not know one of the ids it needs (nothing is thrown).
std::optional<StepStart> prepare_step(const DefRegistry& registry, const Ship& ship,
                                      const ShipDef& hull, float dt);

// The same, through the must-succeed lookups: an unknown id stops here with
// FatalError "Invalid definition ID.".
StepStart start_step(const DefRegistry& registry, const Ship& ship, const ShipDef& hull, float dt);

// Writes the values of the first part into the ship.
void take_motion(Ship& ship, const ShipMotion& motion);

}  // namespace kest::core
