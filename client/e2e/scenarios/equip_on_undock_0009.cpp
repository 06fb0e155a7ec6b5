/*
 * Flies a player with the default fitting, refits the ship at a station and flies it again with
 * the new fitting. The phase number picks the stage: 0 to 4 for the first flight, 5 to 14 for the
 * refit and 15 to 19 for the second flight, and each of the first two stages ends by advancing
 * into the next range. Counters and the projectile count live in the object because a stage
 * returns between one request and the next.
 */
#include "client/e2e/scenarios/equip_on_undock_0009.h"

#include <array>
#include <utility>

#include "client/e2e/scenarios/bridge_calls.h"
#include "client/e2e/scenarios/docking_steps.h"
#include "client/e2e/scenarios/firing_steps.h"
#include "client/e2e/scenarios/module_scenarios.h"
#include "client/e2e/scenarios/probes.h"

namespace kest::client::e2e {
namespace {

// Module type and definition id, walked by module_index_ once to buy (phase 11) and once to equip
// (phase 13). Both phases stop at a literal 3, which must match the length of this array.
constexpr std::array<std::pair<const char*, const char*>, 3> modules{
    {{"shield", "shield2"}, {"capacitor", "capacitor2"}, {"generator", "generator2"}}};
constexpr ExpectedFitting default_fitting{"default", "laser", "shield1", "capacitor1", "generator1", 200.0f, 1000.0f};
constexpr ExpectedFitting equipped_fitting{"equipped",   "mass_driver", "shield2", "capacitor2",
                                           "generator2", 300.0f,        1500.0f};
// A marker, not a phase that is entered: passed to fire as next, it asks for a pass in place of an
// advance.
constexpr uint8_t pass_phase = 255;

}  // namespace

StepOutcome EquipOnUndockScenario::step(const ScenarioContext& ctx) {
  if (auto early = begin_step(phases_, ctx, 120.0f, [&] { return timeout_with_phase(ctx.elapsed, phases_.phase); })) {
    return *early;
  }
  const int64_t player_id = local_player_id(ctx);
  if (phases_.phase <= 4) return fly_default(ctx, player_id);
  if (phases_.phase <= 14) return refit(ctx);
  return fly_equipped(ctx, player_id);
}

StepOutcome EquipOnUndockScenario::fire(const ScenarioContext& ctx, int64_t player_id, const char* gun,
                                        const char* no_projectile, uint8_t next) {
  // The check of the gun runs only once a new projectile has been counted, so a missing shot and a
  // wrong gun fail with different texts.
  return await_projectile(phases_, ctx, fire_gun, projectiles_before_, no_projectile, [&] {
    const std::string fitted = ship_gun(ctx, player_id, 0);
    if (fitted != gun) return fail("after fire, gun 0 is '" + fitted + "' not '" + gun + "'");
    return next == pass_phase ? pass() : phases_.advance(next);
  });
}

StepOutcome EquipOnUndockScenario::fly_default(const ScenarioContext& ctx, int64_t player_id) {
  switch (phases_.phase) {
    case 0:
      if (!is_docked(ctx)) return fail("expected to start docked");
      undock(ctx);
      return phases_.advance(1);
    case 1: return phases_.wait_then_advance(is_undocked(ctx, player_id), 6.0f, "undock did not complete", 2);
    case 2:
      // There is no waiting here: a mismatch fails at once, so the flying ship must already show
      // its fitting when this phase runs.
      if (auto mismatch = fitting_mismatch(ctx, player_id, default_fitting, true)) return fail(*mismatch);
      return phases_.advance(3);
    case 3: projectiles_before_ = press_counting_projectiles(ctx, fire_gun); return phases_.advance(4);
    default: return fire(ctx, player_id, "laser", "no projectile spawned from default gun", 5);
  }
}

StepOutcome EquipOnUndockScenario::refit(const ScenarioContext& ctx) {
  if (auto docking = dock_at_nearest_and_settle(phases_, ctx, 5, "no station for redock", "redock did not settle")) {
    guns_bought_ = 0;  // phase 7 counts its purchases from zero
    return *docking;   // phases 5 and 6
  }
  switch (phases_.phase) {
    case 7:
      take_server_error(ctx);
      send_buy_module(ctx, "gun", "mass_driver");
      // One purchase is sent per step: the first step raises the count to 1 and stays pending, the
      // second raises it to 2 and moves on.
      return ++guns_bought_ == 2 ? phases_.advance(8) : pending();
    case 8: {
      // The inventory decides, not the number of requests sent. If only one gun arrives within 10
      // s, the failure reads 2/2 bought with inv=1.
      const int64_t owned = gun_inventory(ctx, "mass_driver");
      if (owned >= 2) {
        gun_equip_index_ = 0;
        return phases_.advance(9);
      }
      if (!phases_.expired(10.0f)) return pending();
      return fail("bought " + plain(guns_bought_) + "/2 mass drivers, inv=" + plain(owned) + " err='" +
                  take_server_error(ctx) + "'");
    }
    case 9:
      take_server_error(ctx);
      // The index is raised after the request, so the two steps fill gun slots 0 and 1. It was
      // reset on leaving phase 8.
      send_equip_module(ctx, selected_slot(ctx), "gun", gun_equip_index_, "mass_driver");
      return ++gun_equip_index_ == 2 ? phases_.advance(10) : pending();
    case 10: {
      // Both guns must show in the hangar before the other modules are bought. One of two keeps
      // the step pending until the 10 s are up.
      const uint8_t slot = selected_slot(ctx);
      const std::string first = hangar_gun(ctx, slot, 0);
      const std::string second = hangar_gun(ctx, slot, 1);
      if (first == "mass_driver" && second == "mass_driver") {
        module_index_ = 0;
        return phases_.advance(11);
      }
      if (!phases_.expired(10.0f)) return pending();
      return fail("equip guns timeout: [\"" + first + "\", \"" + second + "\"]");
    }
    case 11: {
      take_server_error(ctx);
      const auto& [type, def_id] = modules[static_cast<std::size_t>(module_index_)];
      send_buy_module(ctx, type, def_id);
      return ++module_index_ == 3 ? phases_.advance(12) : pending();
    }
    // Unlike the guns, these modules are not looked up in the inventory; the phase just lets 2 s
    // pass. A purchase that did not go through shows only in phase 17, when the flying ship is
    // compared with equipped_fitting.
    case 12:
      if (!phases_.expired(2.0f)) return pending();
      module_index_ = 0;
      return phases_.advance(13);
    case 13: {
      const uint8_t slot = selected_slot(ctx);
      take_server_error(ctx);
      const auto& [type, def_id] = modules[static_cast<std::size_t>(module_index_)];
      send_equip_module(ctx, slot, type, 0, def_id);
      return ++module_index_ == 3 ? phases_.advance(14) : pending();
    }
    // Phase 14 gives the equip requests 3 s before the undock, again without checking their result
    // here.
    default: return phases_.expired(3.0f) ? phases_.advance(15) : pending();
  }
}

StepOutcome EquipOnUndockScenario::fly_equipped(const ScenarioContext& ctx, int64_t player_id) {
  switch (phases_.phase) {
    case 15: undock(ctx); return phases_.advance(16);
    case 16:
      return phases_.wait_then_advance(is_undocked(ctx, player_id), 6.0f, "undock after equip did not complete", 17);
    case 17:
      if (auto mismatch = fitting_mismatch(ctx, player_id, equipped_fitting, false)) return fail(*mismatch);
      return phases_.advance(18);
    case 18: projectiles_before_ = press_counting_projectiles(ctx, fire_gun); return phases_.advance(19);
    default: return fire(ctx, player_id, "mass_driver", "no projectile spawned from equipped gun", pass_phase);
  }
}

}  // namespace kest::client::e2e
