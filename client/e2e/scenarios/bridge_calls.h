// The game bridge's and the other autoloads' methods the scenarios call by
// name, as the game's scripts do, with engine values for the arguments.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/e2e/scenario.h"

namespace kest::client::e2e {

void send_buy_module(const ScenarioContext& ctx, std::string_view module_type, std::string_view def_id);
void send_sell_module(const ScenarioContext& ctx, std::string_view module_type, std::string_view def_id);
void send_equip_module(const ScenarioContext& ctx, int64_t hangar_slot, std::string_view module_type,
                       int64_t module_slot, std::string_view def_id);
void send_unequip_module(const ScenarioContext& ctx, int64_t hangar_slot, std::string_view module_type,
                         int64_t module_slot);
void send_trade_buy(const ScenarioContext& ctx, int64_t station_id, std::string_view good_id, int64_t quantity);
void send_trade_sell(const ScenarioContext& ctx, int64_t station_id, std::string_view good_id, int64_t quantity);

}  // namespace kest::client::e2e
