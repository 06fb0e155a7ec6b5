/*
 * Sends a buy or sell request for one module and hands back the funds and stock read just before
 * it, the baseline that await_purchase and await_sale compare with later readings.
 */
#include "client/e2e/scenarios/module_trades.h"

#include "client/e2e/scenarios/bridge_calls.h"

namespace kest::client::e2e {
namespace {

Holdings note_holdings(const ScenarioContext& ctx, const ModuleTrade& trade) {
  Holdings before{funds(ctx), trade.owned(ctx, trade.def_id)};
  // Without this, an error left by an earlier request could appear in this purchase's failure
  // text.
  take_server_error(ctx);
  return before;
}

}  // namespace

Holdings send_purchase(const ScenarioContext& ctx, const ModuleTrade& trade) {
  const Holdings before = note_holdings(ctx, trade);
  send_buy_module(ctx, trade.module_type, trade.def_id);
  return before;
}

Holdings send_sale(const ScenarioContext& ctx, const ModuleTrade& trade) {
  const Holdings before = note_holdings(ctx, trade);
  send_sell_module(ctx, trade.module_type, trade.def_id);
  return before;
}

}  // namespace kest::client::e2e
