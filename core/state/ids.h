#pragma once

// Keys by which records refer to one another: the owner of a station or shot,
// the key of a station or projectile, and who shoots or is hit. The variant
// index of each tagged union is its wire tag.

#include <compare>
#include <cstdint>
#include <variant>

namespace kest::core {

// Team codes of ships, stations and projectiles: 0 is hostile to every team,
// 255 is no team (also the team of a destroyed station).
inline constexpr std::uint8_t kTeamHostileToAll = 0;
inline constexpr std::uint8_t kNoTeam = 255;

namespace base_owner {
struct None {
  bool operator==(const None&) const = default;
};
struct Player {
  std::uint64_t id = 0;
  bool operator==(const Player&) const = default;
};
struct Squad {
  std::uint64_t id = 0;
  bool operator==(const Squad&) const = default;
};
struct Zone {
  std::uint64_t id = 0;
  bool operator==(const Zone&) const = default;
};
}  // namespace base_owner

// Who owns a station, squad base or shot: 0 none, 1 player, 2 squad, 3 zone.
struct BaseOwner
    : std::variant<base_owner::None, base_owner::Player, base_owner::Squad, base_owner::Zone> {
  using None = base_owner::None;
  using Player = base_owner::Player;
  using Squad = base_owner::Squad;
  using Zone = base_owner::Zone;
  using variant::variant;

  BaseOwner() = default;

  // The variant index as the one-byte owner kind.
  std::uint8_t kind() const { return static_cast<std::uint8_t>(index()); }
  // The owner's id; 0 for none.
  std::uint64_t id() const;

  // Kind 0-3 with its id; any other kind gives none.
  static BaseOwner from_kind_and_id(std::uint64_t kind, std::uint64_t id);

  bool operator==(const BaseOwner&) const = default;
};

// Key of a station, squad base, cargo drop or meteor: an owner and its
// sequence number.
struct BaseId {
  BaseOwner owner;
  std::uint32_t seq = 0;
  bool operator==(const BaseId&) const = default;
};

// Key of a projectile: the shooter's owner form and its shot counter.
using FireId = BaseId;

// The 64-bit form of a BaseId or FireId seen by scripts and keying nodes:
// owner kind in bits 0-1, the low 18 bits of the owner id in bits 2-19 (zero
// for no owner), the sequence number in bits 20-51, bits 52-63 zero. Lossy:
// owner id bits 18 and up are dropped.
using PackedEntityId = std::uint64_t;

inline constexpr std::uint64_t kPackedOwnerIdMask = 0x3FFFF;
inline constexpr int kPackedOwnerIdShift = 2;
inline constexpr int kPackedSeqShift = 20;

PackedEntityId pack_entity_id(const BaseId& id);
// Bits 52-63 are ignored.
BaseId unpack_entity_id(PackedEntityId packed);

namespace combat_id {
struct None {
  bool operator==(const None&) const = default;
};
struct Player {
  std::uint64_t id = 0;
  bool operator==(const Player&) const = default;
};
struct Station {
  BaseId id;
  bool operator==(const Station&) const = default;
};
struct Ai {
  std::uint64_t id = 0;
  bool operator==(const Ai&) const = default;
};
}  // namespace combat_id

// Who shoots or is hit: 0 none, 1 a player ship, 2 a station, 3 an AI ship.
struct CombatId
    : std::variant<combat_id::None, combat_id::Player, combat_id::Station, combat_id::Ai> {
  using None = combat_id::None;
  using Player = combat_id::Player;
  using Station = combat_id::Station;
  using Ai = combat_id::Ai;
  using variant::variant;

  CombatId() = default;

  // The variant index as the type code scripts use.
  std::uint8_t type_code() const { return static_cast<std::uint8_t>(index()); }

  // Type 1 player, 2 station (the id is a PackedEntityId), 3 AI; any other
  // type gives none.
  static CombatId from_type_and_id(std::uint64_t type_code, std::uint64_t id);
  // Bits 0-1 give the type, the word shifted right by 2 the id (a
  // PackedEntityId for a station).
  static CombatId from_packed(std::uint64_t word);
  // 0 for none, the ship id for a player or AI ship, the PackedEntityId of a
  // station. Carries no type bits, so it is not the inverse of from_packed.
  std::uint64_t packed_id() const;

  bool operator==(const CombatId&) const = default;
};

}  // namespace kest::core
