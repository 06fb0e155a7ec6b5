#pragma once

// The records and small tagged unions that the message families and the world
// snapshot carry as fields, with their field lists. The core's ids and
// loadouts are described here too: the core does not know its wire form.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/def/loadout.h"
#include "core/state/ids.h"
#include "protocol/encoding/encoding.h"

namespace kest::protocol {

using core::BaseId;
using core::BaseOwner;
using core::CombatId;
using core::ShipLoadout;
using core::SlotData;

// --- The core's ids -------------------------------------------------------

// The alternatives of the core's tagged ids that wrap one value travel as
// that value alone.
template <class T>
concept SingleIdAlternative =
    std::same_as<T, core::base_owner::Player> || std::same_as<T, core::base_owner::Squad> ||
    std::same_as<T, core::base_owner::Zone> || std::same_as<T, core::combat_id::Player> ||
    std::same_as<T, core::combat_id::Station> || std::same_as<T, core::combat_id::Ai>;

template <class Io, SingleIdAlternative T>
void fields(Io& io, T& v) {
  io(v.id);
}
template <class Io>
void fields(Io& io, core::BaseId& v) {
  io(v.owner, v.seq);
}

// --- The core's loadouts --------------------------------------------------

template <class Io>
void fields(Io& io, core::SlotData& v) {
  io(v.def_id, v.quantity);
}
template <class Io>
void fields(Io& io, core::ShipLoadout& v) {
  io(v.ship_def_id, v.shield_id, v.capacitor_id, v.generator_id, v.guns, v.turrets, v.missiles,
     v.specials, v.cargo);
}

// --- Chat channel ---------------------------------------------------------

namespace chat_channel {
struct Global {
  bool operator==(const Global&) const = default;
};
struct Private {
  std::uint64_t target = 0;
  bool operator==(const Private&) const = default;
};
struct Team {
  bool operator==(const Team&) const = default;
};
struct Squad {
  bool operator==(const Squad&) const = default;
};
struct Arena {
  bool operator==(const Arena&) const = default;
};
struct War {
  bool operator==(const War&) const = default;
};
struct Staff {
  bool operator==(const Staff&) const = default;
};
template <class Io>
void fields(Io& io, Private& v) {
  io(v.target);
}
}  // namespace chat_channel

// The channel of a chat line.
using ChatChannel =
    std::variant<chat_channel::Global, chat_channel::Private, chat_channel::Team,
                 chat_channel::Squad, chat_channel::Arena, chat_channel::War, chat_channel::Staff>;

// --- Error reason ---------------------------------------------------------

// The reason of the zone server's error message.
enum class ErrorReason : std::uint8_t {
  TooManyUsers,
  Kicked,
  Shutdown,
  NameInUse,
  Banned,
  InsufficientFunds,
  InvalidSlot,
  SlotOccupied,
  CannotSellLastShip,
  HangarFull,
  CargoFull,
  NotEnoughCargo,
};
template <>
inline constexpr std::uint32_t enum_variant_count<ErrorReason> = 12;

// The variant name as text, e.g. "InsufficientFunds"; kept for scripts as the
// last server error.
[[nodiscard]] std::string_view error_reason_name(ErrorReason reason);

// --- Account --------------------------------------------------------------

// The account of a player as the auth server sends it.
struct PlayerAccount {
  std::int64_t funds = 0;
  std::int32_t score = 0;
  std::int32_t bounty = 0;
  std::int32_t kills = 0;
  std::int32_t deaths = 0;
  std::optional<std::string> squad_name;
  std::optional<std::string> squad_leader;
  std::optional<std::string> email;
  // The hangar, one entry per slot; an absent entry is an empty slot.
  std::vector<std::optional<ShipLoadout>> ships;
  std::optional<ShipLoadout> capital_ship;
  std::uint8_t selected_ship = 0;
  std::optional<std::string> last_zone;
  std::optional<std::string> last_station;
  bool operator==(const PlayerAccount&) const = default;
};
template <class Io>
void fields(Io& io, PlayerAccount& v) {
  io(v.funds, v.score, v.bounty, v.kills, v.deaths, v.squad_name, v.squad_leader, v.email, v.ships,
     v.capital_ship, v.selected_ship, v.last_zone, v.last_station);
}

// One row of the zone list.
struct ZoneEntry {
  std::uint64_t zone_id = 0;
  std::string name;
  std::string description;
  std::string host;
  std::uint16_t port = 0;
  std::string category;
  std::uint32_t current_players = 0;
  std::uint32_t max_players = 0;
  bool online = false;
  bool operator==(const ZoneEntry&) const = default;
};
template <class Io>
void fields(Io& io, ZoneEntry& v) {
  io(v.zone_id, v.name, v.description, v.host, v.port, v.category, v.current_players, v.max_players,
     v.online);
}

// --- Zone objects ---------------------------------------------------------

namespace zone_object_kind {
struct Starbase {
  bool operator==(const Starbase&) const = default;
};
struct Planet {
  bool operator==(const Planet&) const = default;
};
struct TeamBase {
  bool operator==(const TeamBase&) const = default;
};
struct Asteroid {
  bool operator==(const Asteroid&) const = default;
};
struct NavPoint {
  std::string destination;
  bool operator==(const NavPoint&) const = default;
};
template <class Io>
void fields(Io& io, NavPoint& v) {
  io(v.destination);
}
}  // namespace zone_object_kind

// What a static zone object is.
using ZoneObjectKind =
    std::variant<zone_object_kind::Starbase, zone_object_kind::Planet, zone_object_kind::TeamBase,
                 zone_object_kind::Asteroid, zone_object_kind::NavPoint>;

// The variant name as text, e.g. "NavPoint": the object type handed to the
// zone-object spawner.
[[nodiscard]] std::string_view zone_object_kind_name(const ZoneObjectKind& kind);

// One static object of a zone.
struct ZoneObject {
  BaseId id;
  std::string name;
  ZoneObjectKind kind;
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t level = 0;
  std::uint8_t team = 0;
  bool operator==(const ZoneObject&) const = default;
};
template <class Io>
void fields(Io& io, ZoneObject& v) {
  io(v.id, v.name, v.kind, v.x, v.y, v.level, v.team);
}

// --- Leaderboard and squads -----------------------------------------------

struct LeaderboardEntry {
  std::string name;
  std::int64_t value = 0;
  bool operator==(const LeaderboardEntry&) const = default;
};
template <class Io>
void fields(Io& io, LeaderboardEntry& v) {
  io(v.name, v.value);
}

// Rank in a squad.
enum class SquadRole : std::uint8_t { Member, SecondInCommand, ThirdInCommand, Leader };
template <>
inline constexpr std::uint32_t enum_variant_count<SquadRole> = 4;

struct SquadMember {
  std::string name;
  SquadRole role = SquadRole::Member;
  bool operator==(const SquadMember&) const = default;
};
template <class Io>
void fields(Io& io, SquadMember& v) {
  io(v.name, v.role);
}

// The diplomacy of a squad.
struct SquadTreaties {
  std::vector<std::string> allies;
  std::vector<std::string> enemies;
  bool base_hostile = false;
  bool operator==(const SquadTreaties&) const = default;
};
template <class Io>
void fields(Io& io, SquadTreaties& v) {
  io(v.allies, v.enemies, v.base_hostile);
}

// --- Zone rows ------------------------------------------------------------

// One trade good's prices at a station; a listing without `price` is skipped.
struct TradeListing {
  std::string good;
  std::optional<std::int64_t> price;
  std::optional<std::int64_t> second_price;  // not used by the client
  bool operator==(const TradeListing&) const = default;
};
template <class Io>
void fields(Io& io, TradeListing& v) {
  io(v.good, v.price, v.second_price);
}

// One row of the player list.
struct PlayerInfo {
  std::uint64_t player_id = 0;
  std::string name;
  std::uint8_t team = 0;
  std::int32_t score = 0;
  std::string text;  // not kept by the client
  std::int32_t bounty = 0;
  bool operator==(const PlayerInfo&) const = default;
};
template <class Io>
void fields(Io& io, PlayerInfo& v) {
  io(v.player_id, v.name, v.team, v.score, v.text, v.bounty);
}

// What a hit did to its target.
struct HitInfo {
  CombatId target;
  bool hit_shield = false;
  float shield_hp = 0.0f;
  float structure_hp = 0.0f;
  bool operator==(const HitInfo&) const = default;
};
template <class Io>
void fields(Io& io, HitInfo& v) {
  io(v.target, v.hit_shield, v.shield_hp, v.structure_hp);
}

// The pose of one drone of a ship.
struct DronePose {
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  bool operator==(const DronePose&) const = default;
};
template <class Io>
void fields(Io& io, DronePose& v) {
  io(v.x, v.y, v.heading, v.speed);
}

}  // namespace kest::protocol
