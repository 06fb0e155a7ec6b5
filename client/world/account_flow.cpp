/*
 * Moves the world record through sign-up, login and zone entry. Nothing is sent from here:
 * requests to the auth server are returned to the caller, and the game connection is queued in the
 * record. In scripted mode a sign-up leads to a login, and a taken name to a login, a new name or
 * a stop, depending on the account's origin. An accepted login replaces the account data, and a
 * zone token then queues the connection to the host and port stored earlier by
 * set_auth_credentials.
 */
#include "client/world/account_flow.h"

#include <utility>

#include "client/world/account_settings.h"
#include "engine/core/error_macros.h"

namespace kest::client::world {

namespace {

// The hangar holds parallel lists, so the same slot index in each of them describes one ship. A
// new loadout field has to be copied here as well to reach the hangar.
void copy_loadout_into_slot(HangarLists& hangar, std::size_t slot, const core::ShipLoadout& loadout) {
  hangar.ship_defs[slot] = loadout.ship_def_id;
  hangar.shields[slot] = loadout.shield_id;
  hangar.capacitors[slot] = loadout.capacitor_id;
  hangar.generators[slot] = loadout.generator_id;
  hangar.guns[slot] = loadout.guns;
  hangar.turrets[slot] = loadout.turrets;
  hangar.missile_banks[slot] = loadout.missiles;
}

}  // namespace

void set_auth_credentials(WorldRecord& world, std::string username, std::string password, std::uint64_t zone_id,
                          std::string game_host, std::int64_t game_port) {
  world.username = std::move(username);
  world.password = std::move(password);
  world.zone_id = zone_id;
  world.game_host = std::move(game_host);
  world.game_port = game_port;
}

std::optional<protocol::AuthRequest> request_signup(WorldRecord& world) {
  // The connection flags are updated before the scripted-mode test, so they are also right when no
  // sign-up is sent.
  world.auth_connected = true;
  world.auth_lost_notice = false;
  if (!world.scripted_auth || world.username.empty()) return std::nullopt;
  // A fresh connection gets the full number of name retries again.
  world.generated_name_retries = 0;
  return protocol::auth_request::Signup{world.username, world.password, generated_account_settings().email};
}

std::optional<protocol::AuthRequest> on_name_taken(WorldRecord& world) {
  if (!world.scripted_auth) return std::nullopt;
  switch (world.account_origin) {
    case AccountOrigin::Configured: return request_login(world);
    case AccountOrigin::Generated:
      // Logging in would enter someone else's guest account.
      if (world.generated_name_retries >= MAX_GENERATED_NAME_RETRIES) {
        WARN_PRINT("sign-up: every generated account name tried was taken");
        return std::nullopt;
      }
      ++world.generated_name_retries;
      // The new name and password are stored in the record before sending, because request_login
      // later reads them from there.
      world.username = generated_account_name();
      world.password = generated_account_password();
      return protocol::auth_request::Signup{world.username, world.password, generated_account_settings().email};
    case AccountOrigin::Typed:
      world.pending_reply = pending_reply::SignupFailed{"The name " + world.username + " is already taken."};
      return std::nullopt;
  }
  // Reached only if account_origin holds a value outside the cases above, all of which return.
  return std::nullopt;
}

std::optional<protocol::AuthRequest> request_login(const WorldRecord& world) {
  if (!world.scripted_auth) return std::nullopt;
  return protocol::auth_request::Login{world.username, world.password};
}

protocol::AuthRequest on_login_ok(WorldRecord& world, const protocol::PlayerAccount& account) {
  world.funds = account.funds;
  world.selected_slot = account.selected_ship;
  // A login starts a fresh account picture: nothing of an earlier account
  // (its cargo, specials, unfitted modules or cached prices) carries over.
  world.hangar = HangarLists{};
  world.module_inventory.clear();
  world.trade_prices.clear();
  // Stops at the shorter of the regular slots and the account's list, so the capital slot is never
  // filled from the regular ships. An empty slot keeps the defaults of the new hangar.
  for (std::size_t slot = 0; slot < kCapitalSlot && slot < account.ships.size(); ++slot) {
    if (account.ships[slot].has_value()) copy_loadout_into_slot(world.hangar, slot, *account.ships[slot]);
  }
  if (account.capital_ship.has_value()) copy_loadout_into_slot(world.hangar, kCapitalSlot, *account.capital_ship);
  world.login_ok_notice = true;
  // With automatic joining the zone id already in the record is used; otherwise the zone list is
  // requested so that a zone can be chosen.
  if (world.auto_zone_join) return protocol::auth_request::RequestZoneToken{world.zone_id};
  return protocol::auth_request::RequestZoneList{};
}

void on_zone_token(WorldRecord& world, std::string token, std::uint64_t zone_id) {
  world.zone_token = std::move(token);
  // The zone id that came with the token replaces the one requested, so token and id in the record
  // belong together.
  world.zone_id = zone_id;
  world.requests.emplace_back(world_request::ConnectGame{world.game_host, world.game_port});
}

}  // namespace kest::client::world
