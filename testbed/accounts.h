// The accounts the stand-in servers know, and the zone tokens the auth server
// handed out. Shared by both servers (each runs on its own thread).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/records.h"

namespace kest::testbed {

// How the player enters the zone.
enum class Arrival : std::uint8_t { Docked, Flying };

struct AccountProfile {
  std::string username;
  std::string password;
  Arrival arrival = Arrival::Docked;
  std::int64_t funds = 50'000;
  std::string ship_def_id = "human_scout";
  // No ship in the hangar (the player still arrives in a ship of
  // `ship_def_id` when flying).
  bool empty_hangar = false;
  float x = 1000.0f;  // where a flying player appears
  float y = 1000.0f;
  std::uint8_t team = 1;
};

struct Account {
  AccountProfile profile;
  std::uint64_t player_id = 0;
  protocol::PlayerAccount record;
};

class AccountBook {
 public:
  AccountBook();

  // False when the name is taken.
  bool add(AccountProfile profile);
  std::optional<Account> login(const std::string& username, const std::string& password) const;
  std::optional<Account> find(const std::string& username) const;
  // A new token for the account and zone.
  std::string issue_token(const std::string& username, std::uint64_t zone_id);
  std::optional<Account> redeem(const std::string& token) const;
  void update(const Account& account);

  std::vector<protocol::ZoneEntry> zones() const;
  void set_zones(std::vector<protocol::ZoneEntry> zones);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Account> accounts_;
  std::unordered_map<std::string, std::string> tokens_;  // token -> user name
  std::vector<protocol::ZoneEntry> zones_;
  std::uint64_t next_player_id_ = 100'001;
  std::uint64_t next_token_ = 1;
};

}  // namespace kest::testbed
