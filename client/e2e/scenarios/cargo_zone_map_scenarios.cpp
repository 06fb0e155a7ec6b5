/*
 * Three end-to-end tests written as state machines over numbered phases. A step checks the time
 * limit, then does the work of the current phase; typically one phase sends a request and a later
 * one polls until the effect shows, the wait runs out or a wrong value fails the test. Values
 * noted before a request, such as the funds, the flying count and the player id, are kept between
 * steps as baselines for later checks. The cargo and map tests share the docking steps, which use
 * up two phase numbers of their own.
 */
#include "client/e2e/scenarios/cargo_zone_map_scenarios.h"

#include "client/autoload.h"
#include "client/e2e/scenarios/bridge_calls.h"
#include "client/e2e/scenarios/docking_steps.h"
#include "client/e2e/scenarios/probes.h"
#include "client/net/auth_bridge.h"
#include "client/net/socket.h"
#include "client/world/kest_world.h"

namespace kest::client::e2e {
namespace {

constexpr const char* good = "food";

// An engine boolean result, none for any other kind.
std::optional<bool> boolean_result(const godot::Variant& value) {
  // None equals neither true nor false, so a check for `== true` or `== false` does not hold for a
  // result of another kind, and `!= true` does.
  if (value.get_type() != godot::Variant::BOOL) return std::nullopt;
  return value.operator bool();
}

// An engine integer result, none for any other kind.
std::optional<int64_t> integer_result(const godot::Variant& value) {
  if (value.get_type() != godot::Variant::INT) return std::nullopt;
  return value.operator int64_t();
}

}  // namespace

StepOutcome SlotCargoScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, 75.0f, [&] { return timeout_at(ctx.elapsed); })) return *early;
  // Docking answers for as long as it is under way, which ends the step here; `act` therefore has
  // no cases for phases 0 and 1.
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx)) return *docking;
  return act(ctx);
}

StepOutcome SlotCargoScenario::swap_until(const ScenarioContext& ctx, uint8_t slot, const char* failure, uint8_t next) {
  // The swap goes out before the slot is read, so it is also sent on the step that finds `slot`
  // already selected.
  swap_slot(ctx, slot);
  return phases_.wait_then_advance(selected_slot(ctx) == slot, 4.0f, failure, next);
}

StepOutcome SlotCargoScenario::act(const ScenarioContext& ctx) {
  switch (phases_.phase) {
    // A purchase is sent once, because the phase advances in the same step; the next phase only
    // waits for the ship to appear in its slot.
    case 2: buy_ship(ctx, "human_scout", 0); return phases_.advance(3);
    case 3: return phases_.wait_then_advance(hangar_ship(ctx, 0) == "human_scout", 6.0f, "buy A did not land", 4);
    case 4: buy_ship(ctx, "human_hornet", 1); return phases_.advance(5);
    case 5: return phases_.wait_then_advance(hangar_ship(ctx, 1) == "human_hornet", 6.0f, "buy B did not land", 6);
    case 6: return swap_until(ctx, 0, "swap to slot 0 failed", 7);
    case 7:
      // Must be read before the purchase is sent, as later checks are relative to it. Starting
      // from 5000, ten units bought for 1000 leave 4000, and four sold for 400 bring it to 4400,
      // which is the baseline less 600.
      funds_before_ = funds(ctx);
      send_trade_buy(ctx, docked_station(ctx), good, 10);
      return phases_.advance(8);
    case 8: {
      // Cargo and funds come in separate messages: judge once both moved.
      const int64_t held = hangar_cargo(ctx, 0, good);
      if (held == 10 && funds(ctx) != funds_before_) {
        // The other slot is checked in the same step that sees the purchase land, before any swap
        // could explain cargo turning up there.
        if (hangar_cargo(ctx, 1, good) != 0) return fail("slot 1 contaminated");
        const int64_t money = funds(ctx);
        if (money != funds_before_ - 1000) {
          return fail("funds expected " + plain(funds_before_ - 1000) + " got " + plain(money));
        }
        return phases_.advance(9);
      }
      if (!phases_.expired(6.0f)) return pending();
      return fail("buy food stuck: slot0_food=" + plain(held) + " err='" + take_server_error(ctx) + "'");
    }
    case 9: return swap_until(ctx, 1, "swap to slot 1 failed", 10);
    case 10:
      // The selection already reads slot 1; the short hold gives cargo changes that follow the
      // swap time to show before both slots are judged.
      if (!phases_.held(0.2f)) return pending();
      if (hangar_cargo(ctx, 1, good) != 0) return fail("slot 1 cargo leaked");
      if (hangar_cargo(ctx, 0, good) != 10) return fail("slot 0 cargo lost on swap");
      return phases_.advance(11);
    case 11: return swap_until(ctx, 0, "swap back to slot 0 failed", 12);
    case 12:
      if (!phases_.held(0.2f)) return pending();
      if (hangar_cargo(ctx, 0, good) != 10) return fail("cargo did not persist on slot 0");
      return phases_.advance(13);
    case 13: send_trade_sell(ctx, docked_station(ctx), good, 4); return phases_.advance(14);
    default: {
      const int64_t held = hangar_cargo(ctx, 0, good);
      // Phase 8 let the test go on only with funds at exactly the baseline less 1000, so any other
      // amount means the sale has changed them. Waiting for that avoids judging the money when
      // only the cargo, now 10 - 4 = 6, has moved.
      if (held == 6 && funds(ctx) != funds_before_ - 1000) {
        const int64_t money = funds(ctx);
        if (money == funds_before_ - 600) return pass();
        return fail("funds after sell expected " + plain(funds_before_ - 600) + " got " + plain(money));
      }
      if (!phases_.expired(6.0f)) return pending();
      return fail("sell did not land: slot0 food=" + plain(held) + " (expected 6)");
    }
  }
}

StepOutcome SectorMapScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, 45.0f, [&] { return timeout_at(ctx.elapsed); })) return *early;
  godot::Node* map = autoload(ctx.world, "SectorMap");
  if (map == nullptr) return fail("SectorMap autoload missing");
  return act(ctx, *map);
}

StepOutcome SectorMapScenario::act(const ScenarioContext& ctx, godot::Node& map) {
  // Asked on every step, but it takes over only in its own two phases; in the others it answers
  // none and the switch below runs.
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx, 3)) return *docking;  // phases 3 and 4
  switch (phases_.phase) {
    case 0:
      if (boolean_result(map.call("is_open")) == true) return fail("map started open");
      return phases_.advance(1);
    case 1: map.call("set_open", true); return phases_.advance(2);
    case 2: {
      if (!phases_.held(0.1f)) return pending();
      if (boolean_result(map.call("is_open")) != true) return fail("map did not open");
      const auto stations = integer_result(map.call("displayed_station_count"));
      const auto ships = integer_result(map.call("displayed_ship_count"));
      if (!stations || *stations < 1) return fail("map shows " + plain(stations.value_or(0)) + " stations");
      if (!ships || *ships < 1) return fail("map shows 0 flying ships");
      // Taken while the player's ship still flies, since the docking that follows is what should
      // lower the count.
      flying_before_ = *ships;
      return phases_.advance(3);
    }
    case 5: {
      if (!phases_.held(0.3f)) return pending();
      const int64_t now = integer_result(map.call("displayed_ship_count")).value_or(0);
      // With 3 ships flying before, a count of 2 goes on, while 3 or more fails.
      if (now >= flying_before_) {
        return fail(change_text("docked but flying count unchanged", flying_before_, now));
      }
      return phases_.advance(6);
    }
    case 6: map.call("set_open", false); return phases_.advance(7);
    default: return boolean_result(map.call("is_open")) == false ? pass() : fail("map did not close");
  }
}

StepOutcome ZoneHopScenario::step(const ScenarioContext& ctx) {
  // This scenario does not go through `begin_step`, so it advances the phase timer itself; the
  // waits below depend on it. Its own timeout text can then name the cycle as well as the phase.
  phases_.phase_timer += ctx.dt;
  if (ctx.elapsed > 120.0f) {
    return fail("timeout at cycle " + plain(int64_t{cycle_}) + " phase " + plain(int64_t{phases_.phase}));
  }
  switch (phases_.phase) {
    case 0:
      if (!player_ready(ctx)) return pending();
      // Kept because phase 2 looks for this ship after the disconnect.
      player_id_ = local_player_id(ctx);
      return phases_.advance(1);
    case 1: ctx.network_socket.call("disconnect_game"); return phases_.advance(2);
    case 2:
      // Absence is tested before the time limit, so a ship that goes on the very step the limit
      // runs out still counts.
      if (!has_ship(ctx, player_id_)) return phases_.advance(3);
      if (!phases_.expired(10.0f)) return pending();
      return fail("ship still present " + one_decimal(phases_.phase_timer) + "s after disconnect (cycle " +
                  plain(int64_t{cycle_}) + ")");
    // The token is requested only once the old ship is gone; otherwise the next phase could take
    // that ship for the returned one.
    case 3: ctx.auth_bridge.call("request_zone_token", ctx.zone_id); return phases_.advance(4);
    default: {
      if (local_ship_present(ctx)) {
        // Read again because the next cycle must watch for the ship that has just appeared,
        // whatever id it came back with.
        player_id_ = local_player_id(ctx);
        ++cycle_;
        // The count is raised first: cycles 1 and 2 go back to the disconnect, and 3 passes, which
        // makes three hops.
        return cycle_ <= 2 ? phases_.advance(1) : pass();
      }
      if (!phases_.expired(20.0f)) return pending();
      return fail("ship did not return within " + one_decimal(20.0f) + "s (cycle " + plain(int64_t{cycle_}) + ")");
    }
  }
}

}  // namespace kest::client::e2e
