// The factory, the probes and the scenarios' own rules, stepped directly
// against the real world node and input singleton.
#include <gtest/gtest.h>

#include "client/e2e/scenarios/create_scenario.h"
#include "client/e2e/scenarios/dock_cycle_scenarios.h"
#include "client/e2e/scenarios/phases.h"
#include "client/e2e/scenarios/probes.h"
#include "client/world/requests.h"
#include "core/state/ids.h"
#include "e2e_fixture.h"
#include "engine/core/input.h"

namespace kest::client::testing {
namespace {

using e2e::StepOutcome;

StepOutcome passed() { return e2e::pass(); }
StepOutcome pending() { return e2e::pending(); }
StepOutcome failed(std::string text) { return e2e::fail(std::move(text)); }

class ScenariosTest : public E2eTest {
 protected:
  void local_player(int64_t id) { world->set_local_player(id); }
  // Returns the packed id as a signed integer, the form in which nearest_station answers, so tests
  // can compare the two directly. The zone is fixed at 3, so seq alone keeps stations apart and
  // must differ between calls.
  int64_t add_station(uint32_t seq, float x, float y) {
    const core::BaseId id{core::BaseOwner::Zone{3}, seq};
    world->with_record("test", [&](world::WorldRecord& w) {
      core::Station station;
      station.id = id;
      station.x = x;
      station.y = y;
      w.game_state.stations.push_back(station);
    });
    return static_cast<int64_t>(core::pack_entity_id(id));
  }
  // The owner is stored as a player's combat id, which is what ties a shot to the local player;
  // seq only keeps the fire ids distinct.
  void add_projectile(uint64_t owner, uint32_t seq) {
    world->with_record("test", [&](world::WorldRecord& w) {
      core::Projectile shot;
      shot.owner = core::CombatId{core::CombatId::Player{owner}};
      shot.fire_id = core::BaseId{core::BaseOwner::Zone{3}, seq};
      w.game_state.projectiles.push_back(shot);
    });
  }
};

TEST_F(ScenariosTest, TheFactoryKnowsExactlyTheThirteenIds) {
  for (const char* id : {"0001-actor", "0001-observer", "smoke", "0002", "0003", "0004", "0005", "0009", "0006", "0007",
                         "0008", "0010", "0011"}) {
    EXPECT_NE(e2e::create_scenario(id), nullptr) << id;
  }
  // Ids match exactly: other letter case, a leading space, the bare prefix "0001" and the empty
  // string all give null.
  for (const char* id : {"Smoke", "SMOKE", " smoke", "0012", "0001", ""}) {
    EXPECT_EQ(e2e::create_scenario(id), nullptr) << id;
  }
  auto smoke = e2e::create_scenario("smoke");
  // The cast is to a reference, so a scenario of another type throws and fails the test instead of
  // yielding null.
  EXPECT_EQ(dynamic_cast<e2e::SmokeScenario&>(*smoke).limit(), 45.0f);
  // The first scenario is still alive here, so the second cannot reuse its address and the
  // pointers differ only if a new object was made.
  EXPECT_NE(e2e::create_scenario("smoke").get(), smoke.get()) << "a fresh object every call";
}

TEST(FailureTexts, AMismatchQuotesBothValuesAndAChangeJoinsThemWithAnArrow) {
  // An empty value still gets its quotes, which keeps "got nothing" visible in the text.
  EXPECT_EQ(e2e::mismatch_text("gun slot 1", "laser", ""), "gun slot 1: expected 'laser', got ''");
  EXPECT_EQ(e2e::change_text("sell did not credit", 12000, -5), "sell did not credit: 12000\u2192-5");
}

TEST_F(ScenariosTest, SmokePassesOnceThePlayerIsDockedOrFlyingAndFailsJustPastItsLimit) {
  e2e::SmokeScenario smoke;
  // The limit itself still counts as in time: 45.0 s is pending and 45.5 s fails.
  EXPECT_EQ(smoke.step(context(45.0f, 0.5f)), pending());
  EXPECT_EQ(smoke.step(context(45.5f, 0.5f)), failed("login did not complete within 45.0s"));
  local_player(7);
  add_flying_ship(7);
  // A new scenario first stepped at 45.5 s passes, so readiness is looked at before the limit.
  EXPECT_EQ(e2e::SmokeScenario().step(context(45.5f, 0.5f)), passed()) << "ready on that very step";
}

TEST_F(ScenariosTest, PlayerReadyNeedsALocalPlayerWhoIsDockedOrFlying) {
  const auto ctx = context(1.0f, 0.1f);
  EXPECT_FALSE(e2e::player_ready(ctx));
  local_player(7);
  // A player id without a ship is neither docked nor flying, so the id alone must not count as
  // ready.
  EXPECT_FALSE(e2e::player_ready(ctx)) << "between undocking and the ship's creation";
  add_flying_ship(7);
  EXPECT_TRUE(e2e::player_ready(ctx));
}

TEST_F(ScenariosTest, NearestStationNeedsAFlyingShipAndKeepsTheFirstOfEqualDistances) {
  const auto ctx = context(1.0f, 0.1f);
  // Stations 1 and 2 mirror each other across the y axis, so a ship at x = 0 is equally far from
  // both. From the origin the distances are 100, 100 and 50, and the third station wins.
  const int64_t first = add_station(1, 100.0f, 0.0f);
  add_station(2, -100.0f, 0.0f);
  const int64_t near = add_station(3, 0.0f, 50.0f);
  local_player(7);
  EXPECT_EQ(e2e::nearest_station(ctx), -1) << "no flying local ship";
  add_flying_ship(7, 0.0f, 0.0f);
  EXPECT_EQ(e2e::nearest_station(ctx), near);
  // From (0, -200) the first two stations are about 223.6 away and the third is 250 away. The tie
  // goes to the station added first, so a later one must be strictly nearer to replace it.
  world->call("set_local_ship_position", 0.0f, -200.0f, 0.0f);
  EXPECT_EQ(e2e::nearest_station(ctx), first) << "two stations at the same distance";
}

TEST_F(ScenariosTest, ProjectileCountCountsOnlyTheLocalPlayersShots) {
  const auto ctx = context(1.0f, 0.1f);
  local_player(7);
  add_projectile(8, 1);
  // The local player's shot sits between two foreign ones, so looking at only the first or last
  // projectile would give the wrong count.
  add_projectile(7, 2);
  add_projectile(8, 3);
  EXPECT_EQ(e2e::projectile_count(ctx), 1);
}

TEST_F(ScenariosTest, TheServerErrorIsTakenOnceAsTheReasonsName) {
  const auto ctx = context(1.0f, 0.1f);
  world->with_record("test", [](world::WorldRecord& w) { world::set_last_server_error(w, "CannotSellLastShip"); });
  EXPECT_EQ(e2e::take_server_error(ctx), "CannotSellLastShip");
  // Taking the error also clears it, so a scenario that needs the reason twice has to keep the
  // first answer.
  EXPECT_EQ(e2e::take_server_error(ctx), "");
}

TEST_F(ScenariosTest, DigitKeysOneToNineGoDownAndUpAndATenthDoesNothing) {
  godot::Input* input = godot::Input::get_singleton();
  // The argument is a zero-based index: 0 is the key "1" with code 49, and 8 would be "9" with
  // code 57. Index 9 is out of range and must press nothing.
  e2e::press_digit_key(0);
  e2e::press_digit_key(9);
  frame();
  EXPECT_TRUE(input->is_key_pressed(godot::Key(49)));
  // The range runs to 58 because an unchecked index 9 would land there (49 + 9).
  for (int64_t key = 50; key <= 58; ++key) EXPECT_FALSE(input->is_key_pressed(godot::Key(key))) << key;
  e2e::release_digit_key(0);
  frame();
  EXPECT_FALSE(input->is_key_pressed(godot::Key(49)));
}

TEST_F(ScenariosTest, TheObserverNeedsTheActorsNameAndThreeSightings) {
  local_player(7);
  add_flying_ship(7);
  // Without an actor name the observer fails on its first step, even though its own player is
  // ready.
  EXPECT_EQ(e2e::DockCycleObserverScenario().step(context(1.0f, 0.1f)),
            failed("observer: actor_username not in config"));

  e2e::DockCycleObserverScenario observer;
  const auto ctx = context(1.0f, 0.1f, "pilot9");
  EXPECT_EQ(observer.step(ctx), pending()) << "not yet in the registry";
  // At 60.5 s the observer gives up. The -1 says that the name never led to a player, and the two
  // flags tell how far the sightings had come.
  EXPECT_EQ(observer.step(context(60.5f, 0.1f, "pilot9")),
            failed("observer timeout (actor_pid=-1 alive=false gone=false)"));

  // A second observer starts with no sightings and has to see the actor flying, then gone, then
  // flying again, in that order. The same context serves all three steps, so it shows world
  // changes made after it was built.
  e2e::DockCycleObserverScenario watching;
  add_flying_ship(9);
  EXPECT_EQ(watching.step(ctx), pending()) << "seen flying";
  world->call("remove_ship", int64_t{9});
  EXPECT_EQ(watching.step(ctx), pending()) << "seen gone";
  add_flying_ship(9);
  EXPECT_EQ(watching.step(ctx), passed()) << "seen again";
}

TEST_F(ScenariosTest, TheActorWhoStartsFlyingFliesSixSecondsBeforeDocking) {
  local_player(7);
  add_flying_ship(7);
  // The actor needs a station to dock at when its flight is over.
  add_station(1, 10.0f, 10.0f);
  e2e::DockCycleActorScenario actor;
  EXPECT_EQ(actor.step(context(0.1f, 0.1f)), pending());
  // A player who is already flying goes straight to phase 3, the flight, on the first step.
  EXPECT_EQ(actor.phases().phase, 3);
  float elapsed = 0.1f;
  // The 20 s bound ends the loop if the phase never changes, and the expectation on phase 4 then
  // fails instead of the test hanging. With steps of 0.5 s from 0.1 s, the first elapsed time not
  // below 6 s is 6.1 s.
  while (actor.phases().phase == 3 && elapsed < 20.0f) {
    elapsed += 0.5f;
    actor.step(context(elapsed, 0.5f));
  }
  EXPECT_EQ(actor.phases().phase, 4);
  EXPECT_GE(elapsed, 6.0f);
  // One step in phase 4 both docks the ship and moves on to phase 5, while the scenario as a whole
  // is still pending.
  EXPECT_EQ(actor.step(context(elapsed, 0.5f)), pending());
  EXPECT_EQ(actor.phases().phase, 5);
  EXPECT_TRUE(e2e::is_docked(context(elapsed, 0.0f)));
}

TEST_F(ScenariosTest, TheStarterLoadoutNeedsADockedStart) {
  local_player(7);
  add_flying_ship(7);
  auto starter = e2e::create_scenario("0002");
  // The first step is pending even for a flying player; the docked start is judged on the second.
  EXPECT_EQ(starter->step(context(0.1f, 0.1f)), pending());
  EXPECT_EQ(starter->step(context(0.2f, 0.1f)), failed("new player is not docked"));
}

}  // namespace
}  // namespace kest::client::testing
