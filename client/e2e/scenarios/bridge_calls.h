// The game bridge's and the other autoloads' methods the scenarios call by
// name, as the game's scripts do, with engine values for the arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "client/e2e/scenario.h"
#include "client/e2e/scenarios/phases.h"

namespace kest::client::e2e {

void send_buy_module(const ScenarioContext& ctx, std::string_view module_type, std::string_view def_id);
void send_sell_module(const ScenarioContext& ctx, std::string_view module_type, std::string_view def_id);
void send_equip_module(const ScenarioContext& ctx, int64_t hangar_slot, std::string_view module_type,
                       int64_t module_slot, std::string_view def_id);
void send_unequip_module(const ScenarioContext& ctx, int64_t hangar_slot, std::string_view module_type,
                         int64_t module_slot);
void send_trade_buy(const ScenarioContext& ctx, int64_t station_id, std::string_view good_id, int64_t quantity);
void send_trade_sell(const ScenarioContext& ctx, int64_t station_id, std::string_view good_id, int64_t quantity);

// Phases 0 and 1 of the scenarios that start by docking at the nearest
// station ("no station", "dock did not settle"); none from phase 2 on.
std::optional<StepOutcome> dock_at_nearest_first(Phases& phases, const ScenarioContext& ctx);

}  // namespace kest::client::e2e
