/*
 * Checks a new player's ships, fitting and funds, and then buys, swaps and sells ships, reading
 * each result back through the probes. Every scenario lets begin_step end a step early and
 * otherwise handles one phase, with a request and the wait for its effect in separate phases. The
 * two trading scenarios leave phases 0 and 1 to the shared docking helper and begin their own work
 * at phase 2. They keep funds in fields between phases, so that a later phase can tell whether a
 * trade moved them.
 */
#include "client/e2e/scenarios/hangar_scenarios.h"

#include "client/e2e/scenarios/docking_steps.h"
#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {

StepOutcome StarterLoadoutScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, 30.0f, [&] { return timeout_with_phase(ctx.elapsed, phases_.phase); })) {
    return *early;
  }
  return check(ctx);
}

// No phase here waits for a value to arrive: the first wrong one fails the scenario, so hangar,
// fitting and funds must be in place when their check runs.
StepOutcome StarterLoadoutScenario::check(const ScenarioContext& ctx) {
  switch (phases_.phase) {
    case 0: return phases_.advance(1);
    case 1:
      if (!is_docked(ctx)) return fail("new player is not docked");
      return phases_.advance(2);
    case 2: {
      const std::string first = hangar_ship(ctx, 0);
      if (first != "human_scout") return fail(mismatch_text("hangar slot 0", "human_scout", first));
      for (int64_t slot = 1; slot <= 3; ++slot) {
        const std::string ship = hangar_ship(ctx, slot);
        if (!ship.empty()) return fail("hangar slot " + plain(slot) + " should be empty, got '" + ship + "'");
      }
      return phases_.advance(3);
    }
    case 3: {
      const int64_t guns = hangar_gun_slot_count(ctx, 0);
      if (guns != 2) return fail("expected 2 gun slots on scout, got " + plain(guns));
      // The count was confirmed as 2 just above, so both indexes name existing gun slots.
      for (int64_t slot = 0; slot < 2; ++slot) {
        const std::string gun = hangar_gun(ctx, 0, slot);
        if (gun != "laser") return fail(mismatch_text("gun slot " + plain(slot), "laser", gun));
      }
      for (const char* kind : {"shield", "capacitor", "generator"}) {
        // The kind serves both as the module type to look up and as the stem of the expected id:
        // "shield" must be fitted with "shield1".
        const std::string expected = std::string(kind) + "1";
        const std::string fitted = hangar_module(ctx, 0, kind);
        if (fitted != expected) return fail(mismatch_text(kind, expected, fitted));
      }
      return phases_.advance(4);
    }
    default: {
      const int64_t money = funds(ctx);
      if (money < 1) return fail("expected positive funds, got " + plain(money));
      return pass();
    }
  }
}

StepOutcome ShipSwapScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, 45.0f, [&] { return timeout_at(ctx.elapsed); })) return *early;
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx)) return *docking;
  return act(ctx);
}

StepOutcome ShipSwapScenario::act(const ScenarioContext& ctx) {
  switch (phases_.phase) {
    case 2:
      funds_before_ = funds(ctx);
      buy_ship(ctx, "human_scout", 0);
      return phases_.advance(3);
    case 3: {
      // The ship's name alone proves nothing if slot 0 held a human_scout before the purchase, so
      // the funds must have fallen too. With 1000 before, a scout in the slot and funds still at
      // 1000 stay pending, while 900 counts as landed.
      const bool landed = hangar_ship(ctx, 0) == "human_scout" && funds(ctx) < funds_before_;
      if (landed) return phases_.advance(4);
      if (!phases_.expired(6.0f)) return pending();
      return fail("buy stuck: slot='" + hangar_ship(ctx, 0) + "' funds_delta=" + plain(funds(ctx) - funds_before_));
    }
    case 4: swap_slot(ctx, 0); return phases_.advance(5);
    case 5: return phases_.wait_then_advance(selected_slot(ctx) == 0, 5.0f, "swap did not register", 6);
    case 6: undock(ctx); return phases_.advance(7);
    default: {
      // Leaving the dock and flying the right ship share one 5 s window, and the failure text
      // tells which of the two did not happen.
      if (is_docked(ctx)) return phases_.expired(5.0f) ? fail("still docked after undock") : pending();
      const std::string flying = local_ship_def(ctx);
      if (flying == "human_scout") return pass();
      if (!phases_.expired(5.0f)) return pending();
      return fail("undocked as '" + flying + "', expected 'human_scout'");
    }
  }
}

StepOutcome SellLastShipScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, 60.0f, [&] { return timeout_at(ctx.elapsed); })) return *early;
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx)) return *docking;
  return act(ctx);
}

StepOutcome SellLastShipScenario::act(const ScenarioContext& ctx) {
  switch (phases_.phase) {
    case 2:
      funds_at_start_ = funds(ctx);
      buy_ship(ctx, "human_scout", 0);
      return phases_.advance(3);
    case 3:
      return phases_.wait(hangar_ship(ctx, 0) == "human_scout", 6.0f, "buy A did not land", [&] {
        funds_after_a_ = funds(ctx);
        if (funds_after_a_ >= funds_at_start_) {
          return fail(change_text("buy A did not deduct funds", funds_at_start_, funds_after_a_));
        }
        return phases_.advance(4);
      });
    case 4: buy_ship(ctx, "human_hornet", 1); return phases_.advance(5);
    case 5:
      return phases_.wait(hangar_ship(ctx, 1) == "human_hornet", 6.0f, "buy B did not land", [&] {
        // Funds are read once, in the step where the ship shows up, so the charge must be visible
        // by then. They are compared with the amount after the first purchase, not with the start,
        // so that the first charge cannot pass for the second. Equal funds fail as well.
        funds_after_b_ = funds(ctx);
        if (funds_after_b_ >= funds_after_a_) {
          return fail(change_text("buy B did not deduct funds", funds_after_a_, funds_after_b_));
        }
        return phases_.advance(6);
      });
    case 6:
      take_server_error(ctx);
      sell_ship(ctx, 1);
      return phases_.advance(7);
    case 7:
      // An empty slot 1 ends the wait, and then two more things must hold: funds above those after
      // the second purchase, and the scout still in slot 0, which catches a sale that touched the
      // wrong slot. The new funds become the baseline for the refused sale.
      return phases_.wait(hangar_ship(ctx, 1).empty(), 6.0f, "sell B did not clear slot 1", [&] {
        funds_after_sale_ = funds(ctx);
        if (funds_after_sale_ <= funds_after_b_) {
          return fail(change_text("sell did not credit", funds_after_b_, funds_after_sale_));
        }
        if (hangar_ship(ctx, 0) != "human_scout") return fail("sell B mutated slot 0");
        return phases_.advance(8);
      });
    case 8:
      // The next phase reads any error as the answer to this sale, so one left by an earlier
      // request has to be taken first.
      take_server_error(ctx);
      sell_ship(ctx, 0);
      return phases_.advance(9);
    default: {
      const std::string error = take_server_error(ctx);
      // No error text means no answer yet, so the step stays pending for up to 5 s. Silence after
      // that is a failure, because this sale is expected to be refused.
      if (error.empty()) return phases_.expired(5.0f) ? fail("server did not reject sell-last") : pending();
      if (error != "CannotSellLastShip") return fail("expected CannotSellLastShip, got '" + error + "'");
      // The right error is not enough: the refused sale must also have left the ship in its slot
      // and the funds exactly as they were after the previous sale.
      if (hangar_ship(ctx, 0) != "human_scout") return fail("last-ship reject but slot 0 emptied");
      if (funds(ctx) != funds_after_sale_) return fail("last-ship reject but funds changed");
      return pass();
    }
  }
}

}  // namespace kest::client::e2e
