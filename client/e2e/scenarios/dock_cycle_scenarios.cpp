/*
 * Runs the login check and both halves of a two-client docking test, each as a step function that
 * answers pending, pass or fail from the current context. The actor moves through numbered phases,
 * while the observer has none and latches what it has seen in its fields. The two objects share no
 * state: the observer looks the actor up by name in its own world and then watches whether that
 * player has a ship.
 */
#include "client/e2e/scenarios/dock_cycle_scenarios.h"

#include "client/e2e/scenarios/docking_steps.h"
#include "client/e2e/scenarios/probes.h"
#include "client/world/kest_world.h"

namespace kest::client::e2e {

StepOutcome SmokeScenario::step(const ScenarioContext& ctx) {
  if (player_ready(ctx)) return pass();
  if (ctx.elapsed > limit_) return fail("login did not complete within " + one_decimal(limit_) + "s");
  return pending();
}

StepOutcome DockCycleActorScenario::step(const ScenarioContext& ctx) {
  constexpr float limit = 60.0f;
  if (auto early = begin_step(phases_, ctx, limit, [] { return "actor timeout " + one_decimal(limit) + "s"; })) {
    return *early;
  }
  return act(ctx);
}

StepOutcome DockCycleActorScenario::act(const ScenarioContext& ctx) {
  const bool docked = is_docked(ctx);
  const bool flying = !docked && has_ship(ctx, player_id_);
  switch (phases_.phase) {
    // A player who is already out of the dock skips the first undock and goes straight to phase 3.
    // The id is stored here because flying depends on it from the next step on.
    case 0: player_id_ = local_player_id(ctx); return phases_.advance(docked ? 1 : 3);
    case 1: undock(ctx); return phases_.advance(2);
    case 2: return phases_.wait_then_advance(flying, 5.0f, "actor: initial undock failed", 3);
    case 3: return phases_.held(6.0f) ? phases_.advance(4) : pending();
    case 4: return dock_at_nearest(phases_, ctx, "actor: no station found", 5);
    case 5:
      // Docked is tested before the deadline, so a dock that is noticed late still counts.
      if (docked) return phases_.held(1.0f) ? phases_.advance(6) : pending();
      return phases_.expired(5.0f) ? fail("actor: is_docked never became true") : pending();
    case 6: undock(ctx); return phases_.advance(7);
    case 7:
      if (flying) return phases_.advance(8);
      if (!phases_.expired(5.0f)) return pending();
      return fail(docked ? "actor: still docked after undock" : "actor: ship missing after undock");
    default: return phases_.held(5.0f) ? pass() : pending();
  }
}

StepOutcome DockCycleObserverScenario::step(const ScenarioContext& ctx) {
  if (ctx.elapsed > 60.0f) {
    return fail("observer timeout (actor_pid=" + plain(actor_id_) + " alive=" + plain(seen_alive_) +
                " gone=" + plain(seen_gone_) + ")");
  }
  if (!player_ready(ctx)) return pending();
  if (actor_id_ < 0) {
    if (ctx.actor_username.empty()) return fail("observer: actor_username not in config");
    const int64_t id = ctx.world.player_id_by_name(godot::String(ctx.actor_username));
    // An id below 1 means the actor is not known yet, so the lookup is repeated each step until
    // the 60 s limit.
    if (id < 1) return pending();
    actor_id_ = id;
  }
  const bool present = has_ship(ctx, actor_id_);
  // The latches must be set in this order, and each takes a step of its own. Presence of true,
  // false, true passes on the third step, while a ship that never vanishes leaves seen_gone_ false
  // and ends in the timeout.
  if (!seen_alive_) {
    seen_alive_ = present;
    return pending();
  }
  if (!seen_gone_) {
    seen_gone_ = !present;
    return pending();
  }
  return present ? pass() : pending();
}

}  // namespace kest::client::e2e
