/*
 * Thin functions over ctx.world and Godot's Input singleton, through which scenarios read state
 * and trigger actions. Text readings are copied into std::string, so a result no longer depends on
 * the engine string it came from. The actions return nothing, so a caller learns their effect from
 * later readings. Two conventions run through the code: a local player is known when its id is
 * above 0, and docked means a station id of 0 or more. player_ready combines both.
 */
#include "client/e2e/scenarios/probes.h"

#include <limits>

#include "client/world/kest_world.h"
#include "client/world/requests.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"

namespace kest::client::e2e {
namespace {

godot::String text_of(std::string_view text) { return godot::String(text); }
// The temporary buffer from utf8() lives until the end of this expression, long enough for
// std::string to copy it. The copy stops at the first zero byte.
std::string owned(const godot::String& text) { return text.utf8().get_data(); }

void digit_key(uint32_t index, bool pressed) {
  // Digit key codes are consecutive, so index 0 gives '1' and index 8 gives '9'. Index 9 would
  // give ':', which is why larger values are dropped.
  if (index > 8) return;
  godot::Ref<godot::InputEventKey> event;
  event.instantiate();
  event->set_keycode(int64_t{'1'} + index);
  event->set_pressed(pressed);
  // Feeds the event through Godot's input handling as if it came from a keyboard. Press and
  // release are separate events, so a pressed key needs its own release call.
  godot::Input::get_singleton()->parse_input_event(event);
}

}  // namespace

bool has_ship(const ScenarioContext& ctx, int64_t id) { return ctx.world.ship_exists(id); }
int64_t local_player_id(const ScenarioContext& ctx) { return ctx.world.get_local_player_id(); }
int64_t funds(const ScenarioContext& ctx) { return ctx.world.account_funds(); }
uint8_t selected_slot(const ScenarioContext& ctx) { return static_cast<uint8_t>(ctx.world.account_selected_slot()); }
int64_t docked_station(const ScenarioContext& ctx) { return ctx.world.docked_station_id(); }
// Station id 0 counts as docked; only a negative id means not docked.
bool is_docked(const ScenarioContext& ctx) { return docked_station(ctx) >= 0; }
bool local_ship_present(const ScenarioContext& ctx) {
  const int64_t id = local_player_id(ctx);
  return id > 0 && has_ship(ctx, id);
}
// Not being docked is not enough, because the player's ship may be absent from the world at that
// moment.
bool is_undocked(const ScenarioContext& ctx, int64_t player_id) { return !is_docked(ctx) && has_ship(ctx, player_id); }

int64_t projectile_count(const ScenarioContext& ctx) {
  const int64_t id = local_player_id(ctx);
  // Must come before the cast below: a negative id would wrap to a huge unsigned player id.
  if (id <= 0) return 0;
  const core::CombatId local{core::CombatId::Player{static_cast<uint64_t>(id)}};
  int64_t count = 0;
  for (const auto& projectile : ctx.world.record().game_state.projectiles) {
    if (projectile.owner == local) ++count;
  }
  return count;
}

std::string local_ship_def(const ScenarioContext& ctx) { return owned(ctx.world.local_ship_def_id()); }
// Reading also clears, so callers use it with the result ignored to discard an old error before a
// request. A failure text should call it once, since a second call would no longer find the same
// error.
std::string take_server_error(const ScenarioContext& ctx) {
  // The world keeps the error as its log line; the scenarios compare the
  // error reason's name.
  std::string text = owned(ctx.world.take_last_server_error());
  // Strips the prefix only when it is there; any other text, the empty one included, comes back as
  // it is.
  if (text.starts_with(world::server_error_prefix)) text.erase(0, world::server_error_prefix.size());
  return text;
}

std::string hangar_ship(const ScenarioContext& ctx, int64_t slot) { return owned(ctx.world.hangar_ship_def_at(slot)); }
int64_t hangar_gun_slot_count(const ScenarioContext& ctx, int64_t slot) {
  return ctx.world.hangar_gun_slot_count(slot);
}
std::string hangar_gun(const ScenarioContext& ctx, int64_t slot, int64_t gun_slot) {
  return owned(ctx.world.hangar_gun_at(slot, gun_slot));
}
std::string hangar_module(const ScenarioContext& ctx, int64_t slot, std::string_view module_type) {
  if (module_type == "shield") return owned(ctx.world.hangar_shield_at(slot));
  if (module_type == "capacitor") return owned(ctx.world.hangar_capacitor_at(slot));
  if (module_type == "generator") return owned(ctx.world.hangar_generator_at(slot));
  // An unknown module type gives the same empty text as an empty reading, so a misspelt type does
  // not show up as an error.
  return "";
}
std::string hangar_special(const ScenarioContext& ctx, int64_t slot, int64_t special_slot) {
  return owned(ctx.world.hangar_special_at(slot, special_slot));
}
std::string hangar_missile_bank(const ScenarioContext& ctx, int64_t slot, int64_t bank) {
  return owned(ctx.world.hangar_missile_bank_at(slot, bank));
}
int64_t hangar_cargo(const ScenarioContext& ctx, int64_t slot, std::string_view good_id) {
  return ctx.world.hangar_cargo_qty(slot, text_of(good_id));
}
int64_t gun_inventory(const ScenarioContext& ctx, std::string_view def_id) {
  return ctx.world.gun_inventory_count_of(text_of(def_id));
}
int64_t missile_inventory(const ScenarioContext& ctx, std::string_view def_id) {
  return ctx.world.missile_inventory_count_of(text_of(def_id));
}
int64_t special_inventory(const ScenarioContext& ctx, std::string_view def_id) {
  return ctx.world.special_inventory_count_of(text_of(def_id));
}

int64_t ship_gun_count(const ScenarioContext& ctx, int64_t id) { return ctx.world.ship_gun_count(id); }
std::string ship_gun(const ScenarioContext& ctx, int64_t id, int64_t gun_slot) {
  return owned(ctx.world.ship_gun_def_at(id, gun_slot));
}
std::string ship_shield(const ScenarioContext& ctx, int64_t id) { return owned(ctx.world.ship_shield_id(id)); }
std::string ship_capacitor(const ScenarioContext& ctx, int64_t id) { return owned(ctx.world.ship_capacitor_id(id)); }
std::string ship_generator(const ScenarioContext& ctx, int64_t id) { return owned(ctx.world.ship_generator_id(id)); }
std::string ship_missile(const ScenarioContext& ctx, int64_t id, int64_t bank) {
  return owned(ctx.world.ship_missile_def_at(id, bank));
}
int64_t ship_special_count(const ScenarioContext& ctx, int64_t id) { return ctx.world.ship_special_count(id); }
float special_cooldown(const ScenarioContext& ctx, int64_t id, int64_t special_slot) {
  return ctx.world.ship_special_cooldown_remaining(id, special_slot);
}
float ship_max_energy(const ScenarioContext& ctx, int64_t id) { return ctx.world.ship_max_energy(id); }
float ship_max_shield(const ScenarioContext& ctx, int64_t id) { return ctx.world.ship_max_shield(id); }

int64_t nearest_station(const ScenarioContext& ctx) {
  // Without a ship there is no position to measure from, so the search ends before any coordinate
  // is read.
  if (!local_ship_present(ctx)) return -1;
  const float ship_x = ctx.world.local_ship_x();
  const float ship_y = ctx.world.local_ship_y();
  float best = std::numeric_limits<float>::max();
  int64_t nearest = -1;
  const int64_t count = ctx.world.station_count();
  for (int64_t i = 0; i < count; ++i) {
    const int64_t station = ctx.world.station_id_at(i);
    const float dx = ctx.world.station_x(station) - ship_x;
    const float dy = ctx.world.station_y(station) - ship_y;
    // Squared distances sort the same way as distances, so no square root is needed.
    const float squared = dx * dx + dy * dy;
    // The strict comparison settles ties: stations at offsets (3, 4) and (0, 5) both give 25, and
    // the one listed first stays. A NaN distance never compares as smaller, so such a station is
    // not chosen.
    if (squared < best) {
      best = squared;
      nearest = station;
    }
  }
  return nearest;
}

void buy_ship(const ScenarioContext& ctx, std::string_view def_id, int64_t slot) {
  // The answer is not reported here; the module scenario polls hangar_ship and
  // hangar_gun_slot_count for the slot to see the ship arrive.
  ctx.world.buy_ship_into(text_of(def_id), slot);
}
void sell_ship(const ScenarioContext& ctx, uint8_t slot) { ctx.world.sell_hangar_ship(slot); }
void swap_slot(const ScenarioContext& ctx, uint8_t slot) { ctx.world.swap_to_hangar_slot(slot); }
void dock_at(const ScenarioContext& ctx, int64_t station_id) { ctx.world.dock_at(station_id); }
void undock(const ScenarioContext& ctx) { ctx.world.undock(); }

// The action stays pressed across frames until release_fire_gun is called, so each press needs its
// release; the missile pair works the same way.
void press_fire_gun() { godot::Input::get_singleton()->action_press("fire_gun", 1.0f); }
void release_fire_gun() { godot::Input::get_singleton()->action_release("fire_gun"); }
void press_fire_missile() { godot::Input::get_singleton()->action_press("fire_missile", 1.0f); }
void release_fire_missile() { godot::Input::get_singleton()->action_release("fire_missile"); }
void press_digit_key(uint32_t index) { digit_key(index, true); }
void release_digit_key(uint32_t index) { digit_key(index, false); }

bool player_ready(const ScenarioContext& ctx) {
  // A docked player needs only a known id, because the ship need not be in the world then.
  // Undocked, the ship itself must exist, so the gap between leaving a station and the ship
  // appearing counts as not ready.
  return is_docked(ctx) ? local_player_id(ctx) > 0 : local_ship_present(ctx);
}

}  // namespace kest::client::e2e
