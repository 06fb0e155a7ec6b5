// What one player's zone session tells the others: its join (the player
// list by exact name, and the ship when it arrives flying), its docks and
// undocks. A player who logs in to the zone again replaces its old session.

#include "testbed/zone_server.h"

namespace kest::testbed {

namespace sm = protocol::server_msg;

void ZoneServer::drop_earlier_sessions(std::uint64_t session, std::uint64_t player_id) {
  for (auto it = players_.begin(); it != players_.end();) {
    if (it->first == session || it->second.player_id != player_id) {
      ++it;
      continue;
    }
    docked_.erase(it->first);
    it = players_.erase(it);
  }
}

void ZoneServer::relay(std::uint64_t from, const protocol::ServerMsg& message) {
  for (const auto& [session, player] : players_) {
    if (session != from) send(session, message);
  }
}

void ZoneServer::announce_join(std::uint64_t session) {
  const Account& player = players_.at(session);
  if (player.profile.arrival == Arrival::Flying) {
    relay(session, sm::PlayerJoined{.pid = player.player_id,
                                    .name = player.profile.username,
                                    .x = player.profile.x,
                                    .y = player.profile.y,
                                    .team = player.profile.team,
                                    .ship_def_id = player.profile.ship_def_id});
  }
  relay(session, player_list());
}

sm::PlayerList ZoneServer::player_list() const {
  sm::PlayerList list;
  for (const auto& [session, player] : players_) {
    list.players.push_back({player.player_id, player.profile.username, player.profile.team, 0, {}, 0});
  }
  return list;
}

}  // namespace kest::testbed
