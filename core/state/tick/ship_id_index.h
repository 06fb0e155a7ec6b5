#pragma once

// Ships of the state by id, for the lookups the tick makes many times per
// step ("the first ship with this id") without scanning the list each time.
// Valid while the ship list keeps its order and ids; rebuilding reuses the
// storage.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/state/ids.h"
#include "core/state/ship.h"

namespace kest::core {

class ShipIdIndex {
 public:
  // Replaces the contents with the ships of `ships`.
  void rebuild(std::span<const Ship> ships);

  // Index of the first ship in list order with this id.
  std::optional<std::size_t> first(std::uint64_t id) const;

  bool contains(std::uint64_t id) const { return !all(id).empty(); }

  // Indices of every ship with this id, in list order.
  std::span<const std::pair<std::uint64_t, std::size_t>> all(std::uint64_t id) const;

  // Whether two ships share an id.
  bool ids_repeat() const { return ids_repeat_; }

 private:
  // (id, index) sorted by id, then index.
  std::vector<std::pair<std::uint64_t, std::size_t>> entries_;
  bool ids_repeat_ = false;
};

// Who is credited for damage done by `owner`: an AI owner that is a drone
// (the first ship with its id has a drone owner) credits the drone's owner.
CombatId credited_attacker(std::span<const Ship> ships, const ShipIdIndex& index,
                           const CombatId& owner);

}  // namespace kest::core
