/*
 * Turns the keys of owners, stations and combatants into integers and back. Packing a key splits
 * its owner into kind and id, and unpacking rebuilds the owner from the two; combatants that are
 * stations go through the same pair. A code that matches no case gives none rather than an error.
 */
#include "core/state/ids.h"

#include <type_traits>

namespace kest::core {

std::uint64_t BaseOwner::id() const {
  return std::visit(
      [](const auto& owner) -> std::uint64_t {
        // None has no id member, so this is decided at compile time for each alternative.
        if constexpr (requires { owner.id; }) {
          return owner.id;
        } else {
          return 0;
        }
      },
      static_cast<const variant&>(*this));
}

BaseOwner BaseOwner::from_kind_and_id(std::uint64_t kind, std::uint64_t id) {
  // The case numbers must follow the order of the variant's alternatives, as kind() is the variant
  // index.
  switch (kind) {
    case 1: return Player{id};
    case 2: return Squad{id};
    case 3: return Zone{id};
    default: return None{};
  }
}

PackedEntityId pack_entity_id(const BaseId& id) {
  const std::uint64_t kind = id.owner.kind();
  const std::uint64_t owner_bits =
      kind == 0 ? 0 : (id.owner.id() & kPackedOwnerIdMask) << kPackedOwnerIdShift;
  // Widened before the shift, or the upper 12 bits of seq would be lost. Player 5 with seq 3 packs
  // to 1 + 20 + 3145728 = 3145749.
  return kind | owner_bits | (static_cast<std::uint64_t>(id.seq) << kPackedSeqShift);
}

BaseId unpack_entity_id(PackedEntityId packed) {
  const std::uint64_t kind = packed & 3;
  const std::uint64_t owner_id = (packed >> kPackedOwnerIdShift) & kPackedOwnerIdMask;
  return BaseId{BaseOwner::from_kind_and_id(kind, owner_id),
                static_cast<std::uint32_t>(packed >> kPackedSeqShift)};
}

CombatId CombatId::from_type_and_id(std::uint64_t type_code, std::uint64_t id) {
  switch (type_code) {
    case 1: return Player{id};
    case 2: return Station{unpack_entity_id(id)};
    case 3: return Ai{id};
    default: return None{};
  }
}

// Word 23 splits into type 3 and id 5, which is AI ship 5.
CombatId CombatId::from_packed(std::uint64_t word) { return from_type_and_id(word & 3, word >> 2); }

std::uint64_t CombatId::packed_id() const {
  return std::visit(
      [](const auto& who) -> std::uint64_t {
        using T = std::decay_t<decltype(who)>;
        if constexpr (std::is_same_v<T, Station>) {
          return pack_entity_id(who.id);
        } else if constexpr (std::is_same_v<T, None>) {
          return 0;
        } else {
          return who.id;
        }
      },
      static_cast<const variant&>(*this));
}

}  // namespace kest::core
