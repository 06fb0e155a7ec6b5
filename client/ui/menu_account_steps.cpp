#include "client/ui/menu_account_steps.h"

#include <utility>

namespace kest::client::ui {

namespace {
void store_zone_server(world::WorldRecord& world, const ZoneServer& server) {
  world.game_host = server.host;
  world.game_port = server.port;
}
}  // namespace

void store_account_choice(world::WorldRecord& world, const ZoneServer& server, std::string username,
                          std::string password, AutoSteps steps, world::AccountOrigin origin) {
  world.username = std::move(username);
  world.password = std::move(password);
  store_zone_server(world, server);
  world.scripted_auth = steps.login_after_signup;
  world.auto_zone_join = steps.zone_token_after_login;
  world.account_origin = origin;
}

void store_zone_choice(world::WorldRecord& world, const ZoneServer& server, std::uint64_t zone_id) {
  world.zone_id = zone_id;
  store_zone_server(world, server);
}

}  // namespace kest::client::ui
