/*
 * Overwrites the account fields or the zone in the world record with a menu choice; both paths set
 * the game address through one helper, so whichever runs last leaves its own host and port there.
 */
#include "client/ui/menu_account_steps.h"

#include <utility>

namespace kest::client::ui {

namespace {
void store_zone_address(world::WorldRecord& world, const ZoneAddress& address) {
  world.game_host = address.host;
  world.game_port = address.port;
}
}  // namespace

void store_account_choice(world::WorldRecord& world, const ZoneAddress& address, std::string username,
                          std::string password, AutoSteps steps, world::AccountOrigin origin) {
  world.username = std::move(username);
  world.password = std::move(password);
  store_zone_address(world, address);
  // Both flags are written even when false, which clears the steps an earlier guest or sign-up
  // choice had switched on.
  world.scripted_auth = steps.login_after_signup;
  world.auto_zone_join = steps.zone_token_after_login;
  world.account_origin = origin;
  // A new account choice starts its own count of generated names tried.
  world.generated_name_retries = 0;
}

void store_zone_choice(world::WorldRecord& world, const ZoneAddress& address, std::uint64_t zone_id) {
  world.zone_id = zone_id;
  store_zone_address(world, address);
}

}  // namespace kest::client::ui
