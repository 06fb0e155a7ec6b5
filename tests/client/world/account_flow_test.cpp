/*
 * Checks the account steps as plain functions on a world record, with no node or network involved.
 * Each step updates the record and returns the auth request to send next, or nothing; the connect
 * request goes into the record's queue. The order is credentials, sign-up, login, account reply,
 * zone token, with a branch for a name that is already taken. The login tests also follow the
 * account's ships into the hangar slots and check that a second login leaves nothing of the first.
 */
#include "client/world/account_flow.h"

#include <gtest/gtest.h>

#include "client/world/account_settings.h"
#include "client/world/hangar.h"
#include "client/world/inventory.h"
#include "client/world/trade.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"

namespace kest::client::world {
namespace {

namespace auth = protocol::auth_request;

// One gun but two turrets, and a different item in nearly every list, so a loadout copied into the
// wrong hangar list can be told apart.
core::ShipLoadout loadout(std::string ship) {
  core::ShipLoadout result;
  result.ship_def_id = std::move(ship);
  result.shield_id = "shield1";
  result.capacitor_id = "cap1";
  result.generator_id = "gen1";
  result.guns = {"laser"};
  result.turrets = {"laser", "laser"};
  result.missiles = {{"torp1", 6}};
  result.specials = {{"flare1", 3}};
  result.cargo = {{"food", 4}};
  return result;
}

TEST(AccountFlow, TheScriptedRoadGoesFromCredentialsToTheConnectRequest) {
  WorldRecord world;
  set_auth_credentials(world, "pilot", "secret", 7, "10.0.0.5", 2300);
  world.scripted_auth = true;
  world.auto_zone_join = true;

  // The email is not among the credentials; it comes from the generated account settings.
  EXPECT_EQ(request_signup(world),
            protocol::AuthRequest(auth::Signup{"pilot", "secret", generated_account_settings().email}));
  EXPECT_TRUE(world.auth_connected);
  EXPECT_EQ(request_login(world), protocol::AuthRequest(auth::Login{"pilot", "secret"}));

  protocol::PlayerAccount account;
  account.funds = 150000;
  account.selected_ship = 1;
  // With automatic joining on, the reply to a login skips the zone list and asks for a token for
  // zone 7, the one given with the credentials.
  EXPECT_EQ(on_login_ok(world, account), protocol::AuthRequest(auth::RequestZoneToken{7}));
  EXPECT_TRUE(world.login_ok_notice);
  EXPECT_EQ(world.funds, 150000);
  EXPECT_EQ(world.selected_slot, 1);

  on_zone_token(world, "token-abc", 9);
  EXPECT_EQ(world.zone_token, "token-abc");
  // The token's zone, 9, replaces the configured 7, while the address to connect to remains the
  // configured one.
  EXPECT_EQ(world.zone_id, 9u);
  ASSERT_EQ(world.requests.size(), 1u);
  EXPECT_EQ(world.requests[0], WorldRequest(world_request::ConnectGame{"10.0.0.5", 2300}));
}

TEST(AccountFlow, WithoutScriptedAuthOrAUserNameNothingIsSent) {
  WorldRecord world;
  world.auth_lost_notice = true;
  world.scripted_auth = true;
  EXPECT_EQ(request_signup(world), std::nullopt);  // empty user name
  // Even with nothing to send, the call records the connection and withdraws the notice that it
  // was lost.
  EXPECT_TRUE(world.auth_connected);
  EXPECT_FALSE(world.auth_lost_notice);
  world.scripted_auth = false;
  world.username = "pilot";
  EXPECT_EQ(request_signup(world), std::nullopt);
  EXPECT_EQ(request_login(world), std::nullopt);
  // Without scripted auth the login still has a follow-up: the zone list is requested instead of a
  // token.
  EXPECT_EQ(on_login_ok(world, {}), protocol::AuthRequest(auth::RequestZoneList{}));
}

TEST(AccountFlow, ATakenNameLogsInOnlyToAConfiguredAccount) {
  godot::internal::set_main_thread();
  struct Case {
    const char* name;
    AccountOrigin origin;
    bool scripted;
  };
  const Case cases[] = {
      {"configured", AccountOrigin::Configured, true},
      {"generated", AccountOrigin::Generated, true},
      {"typed", AccountOrigin::Typed, true},
      {"not scripted", AccountOrigin::Configured, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldRecord world;
    set_auth_credentials(world, "GUEST12345", "secret", 7, "10.0.0.5", 2300);
    world.scripted_auth = c.scripted;
    world.account_origin = c.origin;
    const auto answer = on_name_taken(world);
    // Handled before the origin is looked at: an unscripted flow must give no answer even for a
    // configured account.
    if (!c.scripted) {
      EXPECT_EQ(answer, std::nullopt);
      continue;
    }
    switch (c.origin) {
      case AccountOrigin::Configured:
        // A configured account is taken to exist already, so the same name and password are used
        // to log in.
        EXPECT_EQ(answer, protocol::AuthRequest(auth::Login{"GUEST12345", "secret"}));
        break;
      case AccountOrigin::Generated: {
        ASSERT_TRUE(answer.has_value());
        const auto& signup = std::get<auth::Signup>(*answer);
        // The replacement name and password must be stored in the record as well as sent, because
        // a later login request is built from the record.
        EXPECT_EQ(signup.username, world.username);
        EXPECT_EQ(signup.password, world.password);
        EXPECT_TRUE(world.username.starts_with("GUEST"));
        EXPECT_NE(world.password, "secret");
        break;
      }
      case AccountOrigin::Typed:
        EXPECT_EQ(answer, std::nullopt);
        // A name the player typed is neither retried nor logged into; the failure is left in the
        // record as a pending reply.
        EXPECT_TRUE(std::holds_alternative<pending_reply::SignupFailed>(world.pending_reply));
        break;
    }
  }
}

TEST(AccountFlow, GeneratedNamesAreRetriedABoundedNumberOfTimes) {
  godot::internal::set_main_thread();
  godot::LogCapture log;
  WorldRecord world;
  set_auth_credentials(world, "GUEST12345", "secret", 7, "10.0.0.5", 2300);
  world.scripted_auth = true;
  world.account_origin = AccountOrigin::Generated;
  // Uses up every allowed retry. The next call gives up with no request and a warning.
  for (std::uint32_t i = 0; i < MAX_GENERATED_NAME_RETRIES; ++i) EXPECT_TRUE(on_name_taken(world).has_value());
  EXPECT_EQ(on_name_taken(world), std::nullopt);
  EXPECT_TRUE(log.contains(godot::LogKind::WARNING, "every generated account name tried was taken"));
  // A new connection's sign-up starts the count again.
  EXPECT_TRUE(request_signup(world).has_value());
  EXPECT_TRUE(on_name_taken(world).has_value());
}

TEST(AccountFlow, ALoginFillsTheFighterSlotsInOrderAndTheCapitalShipIntoTheLastSlot) {
  WorldRecord world;
  protocol::PlayerAccount account;
  // The empty second entry must keep its place, so the hornet lands in slot 2 and does not move up
  // to 1. The fourth fighter is dropped, since slot 3 belongs to the capital ship.
  account.ships = {loadout("human_scout"), std::nullopt, loadout("human_hornet"), loadout("ignored_fourth")};
  account.capital_ship = loadout("carrier");
  on_login_ok(world, account);
  EXPECT_EQ(hangar_ship_def_at(world.hangar, 0), "human_scout");
  EXPECT_EQ(hangar_ship_def_at(world.hangar, 1), "");
  EXPECT_EQ(hangar_ship_def_at(world.hangar, 2), "human_hornet");
  EXPECT_EQ(hangar_ship_def_at(world.hangar, 3), "carrier");
  EXPECT_EQ(world.hangar.turrets[0], (std::vector<std::string>{"laser", "laser"}));
  // A bank is reported as the missile's id, a tab and the count.
  EXPECT_EQ(hangar_missile_bank_at(world.hangar, 2, 0), "torp1\t6");
  EXPECT_EQ(world.hangar.shields[3], "shield1");
}

TEST(AccountFlow, ASecondLoginStartsFromAnEmptyAccountCache) {
  WorldRecord world;
  protocol::PlayerAccount first;
  first.ships = {loadout("human_scout")};
  on_login_ok(world, first);
  // Fills cargo, specials, module stock and prices through their own setters, as the login reply
  // of an empty account would not touch them unless it cleared them on purpose.
  set_hangar_slot_cargo(world, 0, {{"iron", 5}});
  apply_module_slot_update(world, 1, "special", {"mine1"});
  set_module_inventory(world, "gun", {"laser"}, 10);
  store_trade_prices(world, 42, {{"food", 12}});

  on_login_ok(world, protocol::PlayerAccount{});
  for (std::uint64_t slot = 0; slot < kHangarSlots; ++slot) {
    EXPECT_EQ(hangar_ship_def_at(world.hangar, slot), "");
    EXPECT_EQ(hangar_cargo_total(world.hangar, slot), 0);
    EXPECT_EQ(hangar_list_size(world.hangar.specials, slot), 0);
  }
  EXPECT_EQ(module_inventory_count(world, "gun"), 0);
  EXPECT_EQ(trade_price(world, 42, "food"), 0);
}

}  // namespace
}  // namespace kest::client::world
