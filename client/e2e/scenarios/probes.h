// The probes every scenario acts through: readings of the client world,
// requests queued through it, docking and undocking, and the input actions
// and digit keys a player would press. Each takes the step's context and
// borrows the world only for its own call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/e2e/scenario.h"

namespace kest::client::e2e {

bool has_ship(const ScenarioContext& ctx, int64_t id);
int64_t local_player_id(const ScenarioContext& ctx);
int64_t funds(const ScenarioContext& ctx);
uint8_t selected_slot(const ScenarioContext& ctx);
int64_t docked_station(const ScenarioContext& ctx);
bool is_docked(const ScenarioContext& ctx);
// A known local player whose ship is in the world.
bool local_ship_present(const ScenarioContext& ctx);
// Out of the station: not docked, and the player's ship is in the world.
bool is_undocked(const ScenarioContext& ctx, int64_t player_id);
// Projectiles the local player fired that the world holds: other players'
// and stations' shots never count.
int64_t projectile_count(const ScenarioContext& ctx);
std::string local_ship_def(const ScenarioContext& ctx);
// The name of the last server error reason ("CannotSellLastShip"), taken so
// that the next call answers "" until a new error arrives.
std::string take_server_error(const ScenarioContext& ctx);

std::string hangar_ship(const ScenarioContext& ctx, int64_t slot);
int64_t hangar_gun_slot_count(const ScenarioContext& ctx, int64_t slot);
std::string hangar_gun(const ScenarioContext& ctx, int64_t slot, int64_t gun_slot);
// "shield", "capacitor" or "generator"; "" for any other module type.
std::string hangar_module(const ScenarioContext& ctx, int64_t slot, std::string_view module_type);
std::string hangar_special(const ScenarioContext& ctx, int64_t slot, int64_t special_slot);
std::string hangar_missile_bank(const ScenarioContext& ctx, int64_t slot, int64_t bank);
int64_t hangar_cargo(const ScenarioContext& ctx, int64_t slot, std::string_view good_id);
int64_t gun_inventory(const ScenarioContext& ctx, std::string_view def_id);
int64_t missile_inventory(const ScenarioContext& ctx, std::string_view def_id);
int64_t special_inventory(const ScenarioContext& ctx, std::string_view def_id);

int64_t ship_gun_count(const ScenarioContext& ctx, int64_t id);
std::string ship_gun(const ScenarioContext& ctx, int64_t id, int64_t gun_slot);
std::string ship_shield(const ScenarioContext& ctx, int64_t id);
std::string ship_capacitor(const ScenarioContext& ctx, int64_t id);
std::string ship_generator(const ScenarioContext& ctx, int64_t id);
std::string ship_missile(const ScenarioContext& ctx, int64_t id, int64_t bank);
int64_t ship_special_count(const ScenarioContext& ctx, int64_t id);
float special_cooldown(const ScenarioContext& ctx, int64_t id, int64_t special_slot);
float ship_max_energy(const ScenarioContext& ctx, int64_t id);
float ship_max_shield(const ScenarioContext& ctx, int64_t id);

// The packed id of the station nearest the local flying ship; -1 without
// one (docked, no local player, no station). Ties keep the earlier station.
int64_t nearest_station(const ScenarioContext& ctx);

void buy_ship(const ScenarioContext& ctx, std::string_view def_id, int64_t slot);
void sell_ship(const ScenarioContext& ctx, uint8_t slot);
void swap_slot(const ScenarioContext& ctx, uint8_t slot);
void dock_at(const ScenarioContext& ctx, int64_t station_id);
void undock(const ScenarioContext& ctx);

void press_fire_gun();
void release_fire_gun();
void press_fire_missile();
void release_fire_missile();
// Index 0 to 8 is the key "1" to "9"; a larger index does nothing.
void press_digit_key(uint32_t index);
void release_digit_key(uint32_t index);

// The gate of every step: a local player who is docked or flying.
bool player_ready(const ScenarioContext& ctx);

}  // namespace kest::client::e2e
