/*
 * Turns the engine's current key and action state into a core::PlayerInput, and separately into
 * the letters of a position report. Sampling changes the world record: it uses up the pending
 * target and the aim heading and updates the digit latches, so a second sample in the same frame
 * finds them spent. position_keys only reads the engine's state and does not look at GUI focus.
 */
#include "client/world/player_input.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/gui/control.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace kest::client::world {

namespace {

bool held(const godot::Input& input, const char* action) { return input.is_action_pressed(action); }

// The first digit key pressed since the last frame gives the special slot;
// the keys above it keep their latches until a later frame.
std::optional<std::uint32_t> newly_pressed_special(WorldRecord& world, const godot::Input& input) {
  for (std::uint32_t slot = 0; slot < world.special_key_latches.size(); ++slot) {
    const bool down = input.is_key_pressed(static_cast<godot::Key>(godot::KEY_1 + slot));
    const bool was_down = world.special_key_latches[slot];
    world.special_key_latches[slot] = down;
    // With 1 and 2 pressed in the same frame, this returns slot 0 and leaves the latch of slot 1
    // unset, so the next call returns slot 1 if 2 is still down.
    if (down && !was_down) return slot;
  }
  return std::nullopt;
}

}  // namespace

bool gui_has_focus() {
  godot::SceneTree* tree = godot::Engine::get_singleton()->get_main_loop();
  godot::Window* root = tree != nullptr ? tree->get_root() : nullptr;
  return root != nullptr && root->gui_get_focus_owner() != nullptr;
}

core::PlayerInput sample_player_input(WorldRecord& world) {
  core::PlayerInput input;
  if (gui_has_focus()) {
    // Dropping both here keeps a target or heading chosen before or during typing from acting once
    // the focus is gone.
    world.pending_target = -1;
    world.aim_angle.reset();
    return input;
  }
  const godot::Input& engine_input = *godot::Input::get_singleton();
  // Holding both steering keys cancels out to 0.
  input.turn = (held(engine_input, "steer_right") ? 1.0f : 0.0f) - (held(engine_input, "steer_left") ? 1.0f : 0.0f);
  input.thrust = held(engine_input, "accelerate") ? 1.0f : held(engine_input, "deaccelerate") ? -1.0f : 0.0f;
  input.afterburner = held(engine_input, "afterburners");
  // The afterburner alone means full forward thrust; with "deaccelerate" held, thrust stays at -1.
  if (input.thrust == 0.0f && input.afterburner) input.thrust = 1.0f;
  input.fire_gun = held(engine_input, "fire_gun");
  input.fire_missile = held(engine_input, "fire_missile");
  input.target_cycle = engine_input.is_action_just_pressed("next_target")       ? std::int8_t{1}
                       : engine_input.is_action_just_pressed("previous_target") ? std::int8_t{-1}
                                                                                : std::int8_t{0};
  input.activate_special = newly_pressed_special(world, engine_input);
  // Target 0 is valid; only negative values mean none.
  if (world.pending_target >= 0) {
    input.select_target = static_cast<std::uint32_t>(world.pending_target);
    world.pending_target = -1;
  }
  input.aim = world.aim_angle;
  world.aim_angle.reset();
  return input;
}

std::string position_keys(bool shield_up) {
  const godot::Input& input = *godot::Input::get_singleton();
  std::string keys;
  if (shield_up) keys += 'S';
  const std::pair<const char*, char> movement[] = {
      {"accelerate", 'U'}, {"deaccelerate", 'D'}, {"steer_left", 'L'}, {"steer_right", 'R'}, {"afterburners", 'A'}};
  for (const auto& [action, letter] : movement) {
    if (held(input, action)) keys += letter;
  }
  return keys;
}

}  // namespace kest::client::world
