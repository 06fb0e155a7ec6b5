#include "core/state/tick/ship_id_index.h"

#include <algorithm>

namespace kest::core {

void ShipIdIndex::rebuild(std::span<const Ship> ships) {
  entries_.clear();
  entries_.reserve(ships.size());
  for (std::size_t i = 0; i < ships.size(); ++i) entries_.emplace_back(ships[i].id, i);
  // Ship lists usually keep ascending ids, and drones join at the end (with
  // higher ids, or lower ones freed by drones gone), so only the end of the
  // list is sorted and merged in.
  const auto sorted_end = std::is_sorted_until(entries_.begin(), entries_.end());
  if (sorted_end != entries_.end()) {
    std::sort(sorted_end, entries_.end());
    std::inplace_merge(entries_.begin(), sorted_end, entries_.end());
  }
  ids_repeat_ =
      std::adjacent_find(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return a.first == b.first;
      }) != entries_.end();
}

std::span<const std::pair<std::uint64_t, std::size_t>> ShipIdIndex::all(std::uint64_t id) const {
  const auto by_id = [](const std::pair<std::uint64_t, std::size_t>& entry, std::uint64_t key) {
    return entry.first < key;
  };
  const auto begin = std::lower_bound(entries_.begin(), entries_.end(), id, by_id);
  auto end = begin;
  while (end != entries_.end() && end->first == id) ++end;
  return {begin, end};
}

std::optional<std::size_t> ShipIdIndex::first(std::uint64_t id) const {
  const auto matches = all(id);
  if (matches.empty()) return std::nullopt;
  return matches.front().second;
}

CombatId credited_attacker(std::span<const Ship> ships, const ShipIdIndex& index,
                           const CombatId& owner) {
  const auto* ai = std::get_if<CombatId::Ai>(&owner);
  if (ai == nullptr) return owner;
  const auto first = index.first(ai->id);
  if (first && ships[*first].drone_owner) return *ships[*first].drone_owner;
  return owner;
}

}  // namespace kest::core
