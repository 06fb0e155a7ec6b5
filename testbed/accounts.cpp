/*
 * Keeps accounts, zone tokens and the zone list in memory behind one mutex, so that servers on
 * different threads can share them. Adding a profile builds its player record and gives it the
 * next id. Lookups hand back copies, so a caller changes an account by editing its copy and
 * passing it to update. A token leads back to its account in two steps, from token to user name
 * and from user name to account.
 */
#include "testbed/accounts.h"

#include "core/def/loadout.h"
#include "testbed/definitions.h"

namespace kest::testbed {
namespace {

protocol::PlayerAccount account_record(const AccountProfile& profile) {
  protocol::PlayerAccount record;
  record.funds = profile.funds;
  // The record has four slots from the start. Slot 0 gets the starter loadout only when the ship
  // id is known; otherwise all four stay as constructed.
  record.ships.resize(4);
  if (!profile.empty_hangar && definitions().find_ship(profile.ship_def_id) != nullptr) {
    record.ships[0] = core::ShipLoadout::starter_for_ship(definitions(), profile.ship_def_id);
  }
  // An empty hangar has no ship to select: the last slot stands selected, so
  // that making a bought ship active is a change the client can see.
  record.selected_ship = profile.empty_hangar ? 3 : 0;
  record.last_zone = "1";
  if (profile.arrival == Arrival::Docked) record.last_station = "Alpha Station";
  return record;
}

}  // namespace

AccountBook::AccountBook() {
  zones_.push_back(protocol::ZoneEntry{.zone_id = 1,
                                       .name = "Testbed Zone",
                                       .description = "stand-in zone",
                                       .host = "127.0.0.1",
                                       .port = 0,
                                       .category = "test",
                                       .current_players = 0,
                                       .max_players = 64,
                                       .online = true});
}

bool AccountBook::add(AccountProfile profile) {
  std::lock_guard lock(mutex_);
  if (accounts_.contains(profile.username)) return false;
  // The id is drawn after the name check, so a refused name uses none up: the first two accounts
  // get 100001 and 100002. The profile is copied because its name is still needed as the key.
  Account account{profile, next_player_id_++, account_record(profile)};
  accounts_.emplace(profile.username, std::move(account));
  return true;
}

std::optional<Account> AccountBook::login(const std::string& username, const std::string& password) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(username);
  if (found == accounts_.end() || found->second.profile.password != password) return std::nullopt;
  return found->second;
}

std::optional<Account> AccountBook::find(const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(username);
  if (found == accounts_.end()) return std::nullopt;
  return found->second;
}

std::string AccountBook::issue_token(const std::string& username, std::uint64_t zone_id) {
  std::lock_guard lock(mutex_);
  // One counter serves all zones, so no token repeats: the first, for zone 1, is "zone1-token1".
  std::string token = "zone" + std::to_string(zone_id) + "-token" + std::to_string(next_token_++);
  tokens_[token] = username;
  return token;
}

std::optional<Account> AccountBook::redeem(const std::string& token) const {
  std::lock_guard lock(mutex_);
  const auto user = tokens_.find(token);
  if (user == tokens_.end()) return std::nullopt;
  // Looked up at redeeming, so the result carries updates made since the token was issued.
  const auto found = accounts_.find(user->second);
  if (found == accounts_.end()) return std::nullopt;
  return found->second;
}

void AccountBook::update(const Account& account) {
  std::lock_guard lock(mutex_);
  // Replaces the stored account whole, and adds it when the name is unknown.
  accounts_[account.profile.username] = account;
}

std::vector<protocol::ZoneEntry> AccountBook::zones() const {
  std::lock_guard lock(mutex_);
  return zones_;
}

void AccountBook::set_zones(std::vector<protocol::ZoneEntry> zones) {
  std::lock_guard lock(mutex_);
  zones_ = std::move(zones);
}

}  // namespace kest::testbed
