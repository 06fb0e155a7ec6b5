/*
 * Sends module and trade requests by calling the game bridge's methods by name. Names and
 * arguments are matched at run time, so a misspelt method or a changed parameter list does not
 * stop the build. No result is read back: a scenario learns the effect by polling the world on
 * later steps.
 */
#include "client/e2e/scenarios/bridge_calls.h"

#include "client/net/game_bridge.h"

namespace kest::client::e2e {
namespace {

godot::String text(std::string_view value) { return godot::String(value); }

}  // namespace

void send_buy_module(const ScenarioContext& ctx, std::string_view module_type, std::string_view def_id) {
  ctx.game_bridge.call("send_buy_module", text(module_type), text(def_id));
}

void send_sell_module(const ScenarioContext& ctx, std::string_view module_type, std::string_view def_id) {
  ctx.game_bridge.call("send_sell_module", text(module_type), text(def_id));
}

// The two slot numbers share a type, so the compiler will not notice a swap: the hangar slot comes
// first, the module slot after the module type.
void send_equip_module(const ScenarioContext& ctx, int64_t hangar_slot, std::string_view module_type,
                       int64_t module_slot, std::string_view def_id) {
  ctx.game_bridge.call("send_equip_module", hangar_slot, text(module_type), module_slot, text(def_id));
}

void send_unequip_module(const ScenarioContext& ctx, int64_t hangar_slot, std::string_view module_type,
                         int64_t module_slot) {
  ctx.game_bridge.call("send_unequip_module", hangar_slot, text(module_type), module_slot);
}

void send_trade_buy(const ScenarioContext& ctx, int64_t station_id, std::string_view good_id, int64_t quantity) {
  ctx.game_bridge.call("send_trade_buy", station_id, text(good_id), quantity);
}

void send_trade_sell(const ScenarioContext& ctx, int64_t station_id, std::string_view good_id, int64_t quantity) {
  ctx.game_bridge.call("send_trade_sell", station_id, text(good_id), quantity);
}

}  // namespace kest::client::e2e
