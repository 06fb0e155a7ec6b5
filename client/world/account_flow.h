// The world's side of getting from an account to a zone: the scripted
// sign-up and login, taking over the account of an accepted login, and the
// zone token that becomes the connect request. Each step changes the record
// and answers the request (if any) that goes to the auth server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/world/world_record.h"
#include "protocol/auth_request.h"
#include "protocol/records.h"

namespace kest::client::world {

// Stores user name, password, zone id and zone server address; nothing else.
void set_auth_credentials(WorldRecord& world, std::string username, std::string password, std::uint64_t zone_id,
                          std::string game_host, std::int64_t game_port);

// The auth connection came up: the sign-up to send in scripted mode.
std::optional<protocol::AuthRequest> request_signup(WorldRecord& world);
// The account was created: the login to send in scripted mode.
std::optional<protocol::AuthRequest> request_login(const WorldRecord& world);
// The sign-up's name is taken. In scripted mode: the login to a configured
// account; a new sign-up under a new generated name and password (at most
// MAX_GENERATED_NAME_RETRIES in a row); for a name typed into the menu, none,
// and the SignupFailed reply is posted.
inline constexpr std::uint32_t MAX_GENERATED_NAME_RETRIES = 10;
std::optional<protocol::AuthRequest> on_name_taken(WorldRecord& world);
// A login was accepted: takes over funds, active slot and the hangar and
// answers the zone-token or zone-list request to send next. The account
// caches of a previous login (cargo, specials, module inventory, trade
// prices) are dropped first.
protocol::AuthRequest on_login_ok(WorldRecord& world, const protocol::PlayerAccount& account);
// A zone token arrived: stored, and the connect request queued.
void on_zone_token(WorldRecord& world, std::string token, std::uint64_t zone_id);

}  // namespace kest::client::world
