// The local player's controls as the core's ship input: the engine's Input
// singleton (actions, digit keys) and the world's input block (aim heading,
// pending target, digit-key latches). Game keys are ignored while a control
// holds the GUI focus.
#pragma once

#include <string>

#include "client/world/world_record.h"

namespace kest::client::world {

// Whether the root viewport has a GUI focus owner; false without a tree.
bool gui_has_focus();
// Takes (clears) the aim heading and the pending target.
core::PlayerInput sample_player_input(WorldRecord& world);
// The keys text of the position report: "S" when the shield is up, then
// "U", "D", "L", "R", "A" for the held movement actions.
std::string position_keys(bool shield_up);

}  // namespace kest::client::world
