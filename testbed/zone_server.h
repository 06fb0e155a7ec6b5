// The stand-in zone server: the join with its first messages, clock replies,
// echoes of chat and gunfire, and answers to hangar, module and trade
// requests (their errors included), as the real server would send them.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/state/game_state.h"
#include "protocol/client_msg.h"
#include "protocol/server_msg.h"
#include "testbed/accounts.h"
#include "testbed/frame_server.h"
#include "testbed/hangar_rules.h"

namespace kest::testbed {

// What the zone holds for a joining player besides the players: the zone
// info's objects and the world snapshot. Empty by default.
struct ZoneContents {
  std::vector<protocol::ZoneObject> objects;
  core::GameState state;
};

class ZoneServer {
 public:
  ZoneServer(ServerOptions options, AccountBook& accounts, std::uint64_t zone_id = 1);

  std::expected<void, std::string> start() { return transport_.start(); }
  void stop() { transport_.stop(); }
  std::uint16_t port() const { return transport_.port(); }
  FrameServer& transport() { return transport_; }

  // Before start().
  void set_contents(ZoneContents contents) { contents_ = std::move(contents); }
  const ZoneContents& contents() const { return contents_; }

  void push(const protocol::ServerMsg& message, std::uint64_t session = 0);
  // The client messages received so far that decode, in arrival order.
  std::vector<protocol::ClientMsg> messages() const;

 private:
  void on_frame(std::uint64_t session, const Bytes& payload);
  void join(std::uint64_t session, const std::string& token);
  void serve(std::uint64_t session, Account& account, const protocol::ClientMsg& message);
  void send(std::uint64_t session, const protocol::ServerMsg& message) { push(message, session); }
  // Two clients in one zone (zone_relay.cpp): a new login of a player
  // replaces its old session; joins, docks and undocks reach the others.
  void drop_earlier_sessions(std::uint64_t session, std::uint64_t player_id);
  void relay(std::uint64_t from, const protocol::ServerMsg& message);
  void announce_join(std::uint64_t session);
  protocol::server_msg::PlayerList player_list() const;

  AccountBook& accounts_;
  std::uint64_t zone_id_;
  ZoneContents contents_;
  FrameServer transport_;
  // By session; server thread only.
  std::unordered_map<std::uint64_t, Account> players_;
  std::unordered_map<std::uint64_t, ModuleInventory> modules_;
  std::unordered_set<std::uint64_t> docked_;  // sessions whose player is docked
};

}  // namespace kest::testbed
