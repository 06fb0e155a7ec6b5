// What the main menu's choices store in the world before the request goes to
// the auth server: the credentials, the zone server address, the zone and
// which automatic steps of the world's account flow run afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/world_record.h"

namespace kest::client::ui {

// Where the game (zone) server listens, as the menu was configured.
struct ZoneAddress {
  std::string host;
  std::int64_t port = 0;
};

// The world's automatic steps: the login after a sign-up answer (account
// created or name taken) and the zone-token request right after a login.
struct AutoSteps {
  bool login_after_signup = false;
  bool zone_token_after_login = false;
};

// The account is typed into the menu's forms unless it is a generated guest
// account; this decides what a taken name leads to. The count of generated
// names tried starts again.
void store_account_choice(world::WorldRecord& world, const ZoneAddress& address, std::string username,
                          std::string password, AutoSteps steps,
                          world::AccountOrigin origin = world::AccountOrigin::Typed);
void store_zone_choice(world::WorldRecord& world, const ZoneAddress& address, std::uint64_t zone_id);

}  // namespace kest::client::ui
