/*
 * Takes a missile and a mine through purchase, fitting, launch and the checks that follow. The
 * missile scenario plays one nine-step round twice: phases 2 to 10 for the first missile, 11 to 14
 * to redock and sell, and 15 to 23 for the upgrade. The mine scenario first checks that an empty
 * special slot fires nothing, then docks, buys, fits and deploys. Both keep the account before a
 * trade and the projectile count before a press in fields, because the comparison happens in a
 * later phase.
 */
#include "client/e2e/scenarios/missile_mine_scenarios.h"

#include "client/e2e/scenarios/bridge_calls.h"
#include "client/e2e/scenarios/docking_steps.h"
#include "client/e2e/scenarios/firing_steps.h"
#include "client/e2e/scenarios/module_trades.h"
#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {

// Holds what differs between the two rounds, so that one switch can play both. The ranges that
// start at first must not overlap, since the phase number alone tells the rounds apart.
struct MissileLifecycleScenario::Round {
  uint8_t first;  // the round's buy phase
  const char* missile;
  const char* no_deduction;
  const char* buy_failed;    // followed by the error
  const char* equip_failed;  // followed by the bank and the error
  const char* undock_failed;
  const char* no_projectile;
  bool last;
};

namespace {

constexpr float limit = 90.0f;
constexpr ModuleTrade torp1_sale{"missile", "torp1", &missile_inventory, "sell missile did not credit funds",
                                 "sell missile did not remove from inventory"};
constexpr ModuleTrade mine1_purchase{"special", "mine1", &special_inventory, "buy mine did not deduct funds",
                                     "buy mine failed: err='"};

}  // namespace

StepOutcome MissileLifecycleScenario::step(const ScenarioContext& ctx) {
  static constexpr Round first_round{2,
                                     "torp1",
                                     "buy missile did not deduct funds",
                                     "buy missile failed: err='",
                                     "equip missile failed: bank0='",
                                     "undock did not complete",
                                     "no missile projectile spawned",
                                     false};
  static constexpr Round upgrade_round{15,
                                       "torp2",
                                       "buy upgrade did not deduct funds",
                                       "buy upgrade failed: err='",
                                       "equip upgrade failed: bank0='",
                                       "undock after upgrade did not complete",
                                       "no missile projectile spawned after upgrade",
                                       true};
  if (auto early = begin_step(phases_, ctx, limit, [&] { return timeout_with_phase(ctx.elapsed, phases_.phase); })) {
    return *early;
  }
  // This has to come before play: it handles phases 0 and 1, for which the subtraction of first
  // would wrap around (1 - 2 gives 255) and land in the last step of the round.
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx)) return *docking;
  const int64_t player_id = local_player_id(ctx);
  if (phases_.phase <= 10) return play(ctx, first_round, player_id);
  if (phases_.phase <= 14) return redock_and_sell(ctx);
  return play(ctx, upgrade_round, player_id);
}

StepOutcome MissileLifecycleScenario::play(const ScenarioContext& ctx, const Round& round, int64_t player_id) {
  // Phase 4 in the round that starts at 2 and phase 17 in the one that starts at 15 both give step
  // 2, the equip request.
  const uint8_t step = static_cast<uint8_t>(phases_.phase - round.first);
  // Going up by one also links the stages: the last step of the first round is phase 10, so it
  // leads to 11, where the redock begins.
  const auto next = [&] { return phases_.advance(static_cast<uint8_t>(phases_.phase + 1)); };
  const ModuleTrade purchase{"missile", round.missile, &missile_inventory, round.no_deduction, round.buy_failed};
  switch (step) {
    case 0: before_ = send_purchase(ctx, purchase); return next();
    case 1: return await_purchase(phases_, ctx, purchase, before_, next);
    case 2:
      take_server_error(ctx);
      send_equip_module(ctx, selected_slot(ctx), "missile", 0, round.missile);
      return next();
    case 3: {
      const std::string bank = hangar_missile_bank(ctx, selected_slot(ctx), 0);
      // Only the start of the bank's text is compared, so whatever follows the missile id is
      // accepted. A bank that still shows torp1 does not satisfy the wait for torp2.
      if (bank.starts_with(round.missile)) return next();
      if (!phases_.expired(6.0f)) return pending();
      return fail(round.equip_failed + bank + "' err='" + take_server_error(ctx) + "'");
    }
    case 4: undock(ctx); return next();
    // The undock is tested before the deadline, so one that is noticed after 6 s still moves on.
    case 5: return is_undocked(ctx, player_id) ? next() : phases_.expired(6.0f) ? fail(round.undock_failed) : pending();
    case 6: projectiles_before_ = press_counting_projectiles(ctx, fire_missile); return next();
    case 7: return await_projectile(phases_, ctx, fire_missile, projectiles_before_, round.no_projectile, next);
    default: {
      // This reads the flying ship, not the hangar, and wants the exact id, so it also catches a
      // fitting that was stored but not carried into flight.
      const std::string fitted = ship_missile(ctx, player_id, 0);
      if (fitted != round.missile) {
        return fail(std::string("expected missile '") + round.missile + "', got '" + fitted + "'");
      }
      return round.last ? pass() : next();
    }
  }
}

StepOutcome MissileLifecycleScenario::redock_and_sell(const ScenarioContext& ctx) {
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx, 11, "no station for redock", "redock did not settle")) {
    return *docking;  // phases 11 and 12
  }
  switch (phases_.phase) {
    case 13: before_ = send_sale(ctx, torp1_sale); return phases_.advance(14);
    // Phase 15 is where upgrade_round starts, so this number and the round's first must change
    // together.
    default: return await_sale(phases_, ctx, torp1_sale, before_, [&] { return phases_.advance(15); });
  }
}

StepOutcome MineSpecialScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, limit, [&] { return timeout_with_phase(ctx.elapsed, phases_.phase); })) {
    return *early;
  }
  return act(ctx, local_player_id(ctx));
}

StepOutcome MineSpecialScenario::act(const ScenarioContext& ctx, int64_t player_id) {
  // Phases 4 and 5 have no case in the switch below. Without this call ahead of it they would fall
  // into the default, which waits for a projectile.
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx, 4, "no station", "redock did not settle")) {
    return *docking;  // phases 4 and 5
  }
  switch (phases_.phase) {
    case 0:
      // A player who is already flying sends no request, and both paths meet in phase 1.
      if (is_docked(ctx)) undock(ctx);
      return phases_.advance(1);
    case 1:
      return phases_.wait(is_undocked(ctx, player_id), 6.0f, "undock did not complete", [&] {
        // The slot must be known to be empty before the key is pressed, or the next two phases
        // would not be testing an empty slot.
        const int64_t specials = ship_special_count(ctx, player_id);
        if (specials != 0) return fail("expected 0 specials on new ship, got " + plain(specials));
        return phases_.advance(2);
      });
    case 2: projectiles_before_ = press_counting_projectiles(ctx, first_special); return phases_.advance(3);
    case 3:
      // Here the expected result is that nothing happens, which can be judged only after a full
      // wait. The key stays down for just over 2 s and is let go before the count is checked, so
      // it is released on both outcomes.
      if (phases_.phase_timer <= 2.0f) return pending();
      first_special.release();
      if (projectile_count(ctx) > projectiles_before_) return fail("projectile spawned from empty special slot");
      return phases_.advance(4);
    case 6: before_ = send_purchase(ctx, mine1_purchase); return phases_.advance(7);
    case 7: return await_purchase(phases_, ctx, mine1_purchase, before_, [&] { return phases_.advance(8); });
    case 8:
      take_server_error(ctx);
      send_equip_module(ctx, selected_slot(ctx), "special", 0, "mine1");
      return phases_.advance(9);
    case 9: {
      const std::string fitted = hangar_special(ctx, selected_slot(ctx), 0);
      if (fitted == "mine1") return phases_.advance(10);
      if (!phases_.expired(6.0f)) return pending();
      return fail("equip mine failed: slot0='" + fitted + "' err='" + take_server_error(ctx) + "'");
    }
    case 10: undock(ctx); return phases_.advance(11);
    case 11:
      return phases_.wait_then_advance(is_undocked(ctx, player_id), 6.0f, "undock with mine did not complete", 12);
    // The projectile count is taken afresh, because the one from phase 2 belongs to the press with
    // the empty slot.
    case 12: projectiles_before_ = press_counting_projectiles(ctx, first_special); return phases_.advance(13);
    default:
      return await_projectile(phases_, ctx, first_special, projectiles_before_, "mine did not deploy", [&] {
        // A new projectile is not enough: the first special slot must also be cooling down in the
        // same step that counts it. A cooldown of exactly 0 fails.
        if (special_cooldown(ctx, player_id, 0) > 0.0f) return pass();
        return fail("mine activated but special slot not in cooldown");
      });
  }
}

}  // namespace kest::client::e2e
