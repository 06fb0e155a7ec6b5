/*
 * Takes one gun module through a whole cycle while docked: two ships are bought, then a mass
 * driver is bought, fitted, removed and sold. Each call of step works on one phase and returns, so
 * a request goes out in one phase and a later one polls the world until the effect shows or 6
 * seconds pass. Values noted before a change (displaced_gun_, slot1_guns_, before_) are what later
 * phases compare against, so the phase order matters. fitting_mismatch stands apart from that
 * cycle and compares a flying ship's fitting with expected values.
 */
#include "client/e2e/scenarios/module_scenarios.h"

#include <cmath>

#include "client/e2e/scenarios/bridge_calls.h"
#include "client/e2e/scenarios/docking_steps.h"
#include "client/e2e/scenarios/module_trades.h"
#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {
namespace {

// The last text ends in an open quote because await_purchase appends the server error and the
// closing quote: an error X gives "buy module failed: err='X'".
constexpr ModuleTrade mass_driver_purchase{"gun", "mass_driver", &gun_inventory, "buy module did not deduct funds",
                                           "buy module failed: err='"};
constexpr ModuleTrade mass_driver_sale{"gun", "mass_driver", &gun_inventory, "sell module did not credit funds",
                                       "sell module did not remove from inventory"};

}  // namespace

std::optional<std::string> fitting_mismatch(const ScenarioContext& ctx, int64_t player_id,
                                            const ExpectedFitting& expected, bool check_gun_count) {
  const std::string prefix = expected.prefix;
  // Only the count is optional; the loop below reads gun slots 0 and 1 either way.
  if (check_gun_count) {
    const int64_t guns = ship_gun_count(ctx, player_id);
    if (guns != 2) return "expected 2 gun slots, got " + plain(guns);
  }
  for (int64_t slot = 0; slot < 2; ++slot) {
    const std::string gun = ship_gun(ctx, player_id, slot);
    if (gun != expected.gun) return mismatch_text(prefix + " gun slot " + plain(slot), expected.gun, gun);
  }
  if (auto got = ship_shield(ctx, player_id); got != expected.shield) {
    return mismatch_text(prefix + " shield", expected.shield, got);
  }
  if (auto got = ship_capacitor(ctx, player_id); got != expected.capacitor) {
    return mismatch_text(prefix + " capacitor", expected.capacitor, got);
  }
  if (auto got = ship_generator(ctx, player_id); got != expected.generator) {
    return mismatch_text(prefix + " generator", expected.generator, got);
  }
  const float energy = ship_max_energy(ctx, player_id);
  // The negated <= makes a NaN reading count as a mismatch. A difference of exactly 1 still
  // matches: with 100 expected, 101 passes and 101.5 fails.
  if (!(std::fabs(energy - expected.max_energy) <= 1.0f)) {
    return prefix + " max energy: expected " + plain(expected.max_energy) + ", got " + plain(energy);
  }
  const float shield = ship_max_shield(ctx, player_id);
  if (!(std::fabs(shield - expected.max_shield) <= 1.0f)) {
    return prefix + " max shield: expected " + plain(expected.max_shield) + ", got " + plain(shield);
  }
  return std::nullopt;
}

StepOutcome ModuleTradeScenario::step(const ScenarioContext& ctx) {
  // Has to run first and once per step, since it advances the timer that the 6 second waits below
  // read. The lambda is evaluated only when the 90 second limit is passed, so the text names the
  // phase that was stuck.
  if (auto early = begin_step(phases_, ctx, 90.0f, [&] { return timeout_with_phase(ctx.elapsed, phases_.phase); })) {
    return *early;
  }
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx)) return *docking;
  // Phases 2 to 5 go to act, 6 and up to trade. The default case of act would also take phases 0
  // and 1, so the docking helper must keep returning an outcome until phase 2.
  return phases_.phase < 6 ? act(ctx) : trade(ctx);
}

StepOutcome ModuleTradeScenario::act(const ScenarioContext& ctx) {
  switch (phases_.phase) {
    case 2: buy_ship(ctx, "human_scout", 0); return phases_.advance(3);
    case 3:
      // The ship id alone does not end the wait: phase 5 reads gun slot 0 of this ship, so its gun
      // slots have to be there too.
      return phases_.wait_then_advance(hangar_ship(ctx, 0) == "human_scout" && hangar_gun_slot_count(ctx, 0) != 0, 6.0f,
                                       "ship A did not populate", 4);
    case 4: buy_ship(ctx, "human_hornet", 1); return phases_.advance(5);
    default:
      return phases_.wait(hangar_ship(ctx, 1) == "human_hornet" && hangar_gun_slot_count(ctx, 1) != 0, 6.0f,
                          "ship B did not populate", [&] {
                            // Taken after both ships have populated and before any module request.
                            // displaced_gun_ is the gun that the equip in phase 8 replaces, and
                            // slot1_guns_ is what phase 10 expects to find unchanged.
                            displaced_gun_ = hangar_gun(ctx, 0, 0);
                            slot1_guns_.clear();
                            for (int64_t i = 0; i < hangar_gun_slot_count(ctx, 1); ++i) {
                              slot1_guns_.push_back(hangar_gun(ctx, 1, i));
                            }
                            return phases_.advance(6);
                          });
  }
}

StepOutcome ModuleTradeScenario::trade(const ScenarioContext& ctx) {
  switch (phases_.phase) {
    case 6: before_ = send_purchase(ctx, mass_driver_purchase); return phases_.advance(7);
    case 7: return await_purchase(phases_, ctx, mass_driver_purchase, before_, [&] { return phases_.advance(8); });
    case 8:
      // Drops any older error, so that one reported by phase 9 arrived after this point.
      take_server_error(ctx);
      send_equip_module(ctx, 0, "gun", 0, "mass_driver");
      return phases_.advance(9);
    case 9: {
      const bool gun_ok = hangar_gun(ctx, 0, 0) == "mass_driver";
      // An empty displaced_gun_ means the gun slot was bare, so nothing has to return to stock and
      // this half holds by itself.
      const bool inventory_ok = displaced_gun_.empty() || gun_inventory(ctx, displaced_gun_) > 0;
      if (gun_ok && inventory_ok) return phases_.advance(10);
      // Both halves must hold in the same step. With the gun fitted but the displaced one not yet
      // in stock, the phase stays pending until the timer passes 6 seconds, and the text then
      // shows which half was missing.
      if (!phases_.expired(6.0f)) return pending();
      return fail("equip failed: slot0/0='" + hangar_gun(ctx, 0, 0) + "' gun_ok=" + plain(gun_ok) +
                  " inv_ok=" + plain(inventory_ok) + " err='" + take_server_error(ctx) + "'");
    }
    case 10:
      // The equip request named hangar slot 0, so the ship in slot 1 must still carry its noted
      // guns. There is no wait here: one difference fails the scenario at once.
      for (std::size_t i = 0; i < slot1_guns_.size(); ++i) {
        const std::string now = hangar_gun(ctx, 1, static_cast<int64_t>(i));
        if (now != slot1_guns_[i]) {
          return fail("slot 1 gun " + plain(static_cast<int64_t>(i)) + " mutated: '" + slot1_guns_[i] + "' \u2192 '" +
                      now + "'");
        }
      }
      if (!displaced_gun_.empty() && gun_inventory(ctx, displaced_gun_) < 1) {
        return fail("displaced '" + displaced_gun_ + "' gun not in inventory");
      }
      return phases_.advance(11);
    case 11:
      take_server_error(ctx);
      send_unequip_module(ctx, 0, "gun", 0);
      return phases_.advance(12);
    case 12: {
      // A bare gun slot reads as an empty string. The module must also be back in stock before
      // phase 13 asks to sell it.
      const bool gun_ok = hangar_gun(ctx, 0, 0).empty();
      const bool inventory_ok = gun_inventory(ctx, "mass_driver") > 0;
      if (gun_ok && inventory_ok) return phases_.advance(13);
      if (!phases_.expired(6.0f)) return pending();
      return fail("unequip failed: slot0/0='" + hangar_gun(ctx, 0, 0) + "' gun_ok=" + plain(gun_ok) +
                  " inv_ok=" + plain(inventory_ok));
    }
    // Overwrites the purchase's holdings, which phase 7 has finished with; phase 14 measures the
    // sale against these new ones.
    case 13: before_ = send_sale(ctx, mass_driver_sale); return phases_.advance(14);
    // Phase 14 ends the scenario. If before_ holds 500 funds, stock 0 with 600 funds passes, while
    // stock 0 with 500 funds fails without waiting further.
    default: return await_sale(phases_, ctx, mass_driver_sale, before_, [] { return pass(); });
  }
}

}  // namespace kest::client::e2e
