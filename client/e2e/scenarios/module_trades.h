// Buying or selling one module through the game bridge, and the proof that
// the trade landed. A purchase has landed once one more copy is in stock
// than just before the request (a copy owned before proves nothing) and the
// funds went down; a sale once none is left in stock and the funds went up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/e2e/scenario.h"
#include "client/e2e/scenarios/phases.h"
#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {

struct ModuleTrade {
  const char* module_type;  // "gun", "missile" or "special"
  const char* def_id;
  int64_t (*owned)(const ScenarioContext& ctx, std::string_view def_id);
  // The stock moved but the funds did not.
  const char* funds_unchanged;
  // The stock did not move within 6 s; a purchase's is followed by the
  // server error and "'".
  const char* stock_unchanged;
};

// The account just before a trade.
struct Holdings {
  int64_t funds = 0;
  int64_t owned = 0;
};

// Each notes the holdings, clears the last server error and sends the
// request for one copy.
Holdings send_purchase(const ScenarioContext& ctx, const ModuleTrade& trade);
Holdings send_sale(const ScenarioContext& ctx, const ModuleTrade& trade);

// `then` once the trade landed, its failure once it cannot, pending before.
template <class Then>
StepOutcome await_purchase(const Phases& phases, const ScenarioContext& ctx, const ModuleTrade& trade,
                           const Holdings& before, Then&& then) {
  if (trade.owned(ctx, trade.def_id) > before.owned) {
    return funds(ctx) < before.funds ? then() : fail(trade.funds_unchanged);
  }
  return phases.expired(6.0f) ? fail(trade.stock_unchanged + take_server_error(ctx) + "'") : pending();
}

template <class Then>
StepOutcome await_sale(const Phases& phases, const ScenarioContext& ctx, const ModuleTrade& trade,
                       const Holdings& before, Then&& then) {
  if (trade.owned(ctx, trade.def_id) == 0) return funds(ctx) > before.funds ? then() : fail(trade.funds_unchanged);
  return phases.expired(6.0f) ? fail(trade.stock_unchanged) : pending();
}

}  // namespace kest::client::e2e
