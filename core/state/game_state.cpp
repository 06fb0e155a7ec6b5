/*
 * Finds and removes the ships, stations and players of a zone's state. Ships and stations are
 * searched in list order and players through their map, and a miss gives null or an empty
 * optional. The pointers handed out lead into the containers themselves, so a ship pointer must
 * not be kept across an append to the list or a removal.
 */
#include "core/state/game_state.h"

#include <algorithm>
#include <span>
#include <utility>

namespace kest::core {
namespace {

// A const list yields a pointer to const, so both overloads of a lookup can share this search.
template <class Records, class Matches>
auto* first_matching(Records& records, Matches matches) {
  const auto found = std::find_if(records.begin(), records.end(), matches);
  return found == records.end() ? nullptr : &*found;
}

template <class Map>
auto* mapped_or_null(Map& map, typename Map::key_type key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

auto station_with_seq(std::uint32_t seq) {
  return [seq](const Station& station) { return station.id.seq == seq; };
}

}  // namespace

Ship* GameState::ship_by_id(std::uint64_t id) {
  return first_ship_with_id(std::span<Ship>(ships), id);
}

const Ship* GameState::ship_by_id(std::uint64_t id) const {
  return first_ship_with_id(std::span<const Ship>(ships), id);
}

Station* GameState::station_by_id(std::uint32_t seq) {
  return first_matching(stations, station_with_seq(seq));
}

const Station* GameState::station_by_id(std::uint32_t seq) const {
  return first_matching(stations, station_with_seq(seq));
}

PlayerEntry* GameState::player_by_id(std::uint64_t id) { return mapped_or_null(players, id); }

const PlayerEntry* GameState::player_by_id(std::uint64_t id) const {
  return mapped_or_null(players, id);
}

std::optional<Ship> GameState::remove_ship(std::uint64_t id) {
  Ship* found = ship_by_id(id);
  if (found == nullptr) return std::nullopt;
  Ship removed = std::move(*found);
  // Filling the gap with the last ship spares shifting the rest but changes the order: removing A
  // from A, B, C leaves C, B. The test avoids moving the last ship onto itself.
  if (found != &ships.back()) *found = std::move(ships.back());
  ships.pop_back();
  return removed;
}

std::optional<PlayerEntry> GameState::remove_player(std::uint64_t id) {
  const auto found = players.find(id);
  if (found == players.end()) return std::nullopt;
  // Must come before the erase, which destroys the entry.
  PlayerEntry removed = std::move(found->second);
  players.erase(found);
  return removed;
}

}  // namespace kest::core
