/*
 * Each message is a plain struct with default member values, equality and a hidden friend `fields`
 * that fixes the order of its members on the wire. ClientMsg collects them in a variant, so a
 * message's place in that list, the number beside its struct and the first payload byte must all
 * agree. Encoding writes the tag and then walks `fields`; decoding checks the tag, builds that
 * alternative and fills it through the same list. Many bodies share a layout, so a misplaced
 * alternative can decode without an error as another message.
 */
#pragma once

// The messages of the client to the zone server: one value per frame payload
// on the zone channel, its variant index the wire tag. The client builds 35
// of the 68 variants; the others keep their place and layout for the peer.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/def/loadout.h"
#include "core/state/ids.h"
#include "protocol/encoding/decode_error.h"
#include "protocol/records.h"
#include "protocol/unnamed_variant.h"

namespace kest::protocol {

namespace client_msg {

// The smallest body is 30 bytes after the tag: 24 for the six floats and one each for the three
// varints, the two empty strings and the empty drone count.
struct Position {  // 0
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  // Must be text: the reader checks string bytes and fails with BadUtf8 when they are not valid
  // UTF-8, so raw binary flags do not fit here.
  std::string keys{};
  std::string cloak{};
  std::uint64_t timestamp = 0;
  float old_sector_x = 0.0f;
  float old_sector_y = 0.0f;
  std::uint32_t error_check = 0;
  // Sent as a count and then the poses. A count that the remaining bytes cannot hold reserves no
  // memory, and the decode then fails while reading the elements.
  std::vector<DronePose> drones{};
  // Floats compare by value, so a NaN in a coordinate makes a message unequal even to its own
  // copy, while 0.0 and -0.0 are equal although their bytes differ.
  bool operator==(const Position&) const = default;
  template <class Io>
  friend void fields(Io& io, Position& v) {
    // The eleven fields before `drones` have short forms, so the reader takes them behind one
    // check for 82 bytes: 8 for each of three varints, 4 for each of six floats, 17 for each of
    // two strings. With fewer bytes left it reads them one by one, with the same result. Putting a
    // field without a short form among them would split that run.
    io(v.player_id, v.x, v.y, v.heading, v.velocity, v.keys, v.cloak, v.timestamp, v.old_sector_x,
       v.old_sector_y, v.error_check, v.drones);
  }
};

// Carries no data: the payload is the single byte 01, and the tag itself is the message.
struct PositionInactive {  // 1
  bool operator==(const PositionInactive&) const = default;
};

using Variant2 = UnnamedVariant<2>;

struct ZoneLogin {  // 3
  std::string token{};
  bool operator==(const ZoneLogin&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneLogin& v) {
    io(v.token);
  }
};

using Variant4 = UnnamedVariant<4, std::uint32_t>;

struct ClockRequest {  // 5
  std::uint64_t client_time_ms = 0;
  bool operator==(const ClockRequest&) const = default;
  template <class Io>
  friend void fields(Io& io, ClockRequest& v) {
    // An unsigned varint holds seven bits per byte, lowest group first: 1000 is E8 07, so the
    // payload is 05 E8 07.
    io(v.client_time_ms);
  }
};

struct GunFired {  // 6
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float rotation = 0.0f;
  std::string gun_type{};
  core::BaseId fire_id{};
  // A 64-bit varint takes one to ten bytes; a tenth byte may hold only the one bit that is left,
  // so a value above 1 there fails with BadVarint.
  std::uint64_t timestamp = 0;
  // One byte, 00 or 01; the decoder rejects other values with BadBool instead of treating them as
  // true.
  bool is_turret = false;
  bool operator==(const GunFired&) const = default;
  template <class Io>
  friend void fields(Io& io, GunFired& v) {
    io(v.player_id, v.x, v.y, v.velocity, v.rotation, v.gun_type, v.fire_id, v.timestamp,
       v.is_turret);
  }
};

struct MissileFired {  // 7
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float rotation = 0.0f;
  std::string missile_type{};
  core::BaseId fire_id{};
  std::uint64_t timestamp = 0;
  // Absent is the byte 00; present is 01 followed by the id, so target 5 is 01 05. Another tag
  // byte fails with BadOption. An absent target and a target of 0 are different values.
  std::optional<std::uint64_t> target_id{};
  bool operator==(const MissileFired&) const = default;
  template <class Io>
  friend void fields(Io& io, MissileFired& v) {
    io(v.player_id, v.x, v.y, v.velocity, v.rotation, v.missile_type, v.fire_id, v.timestamp,
       v.target_id);
  }
};

using Variant8 = UnnamedVariant<8, std::uint64_t, float, float, float, float, std::string,
                                core::BaseId, std::uint64_t, std::string>;

struct GunHit {  // 9
  core::CombatId shooter{};
  core::BaseId fire_id{};
  HitInfo hit{};
  bool operator==(const GunHit&) const = default;
  template <class Io>
  friend void fields(Io& io, GunHit& v) {
    io(v.shooter, v.fire_id, v.hit);
  }
};

// Field for field the layout of GunHit; the tag, 0A against 09, is the only difference on the
// wire.
struct MissileHit {  // 10
  core::CombatId shooter{};
  core::BaseId fire_id{};
  HitInfo hit{};
  bool operator==(const MissileHit&) const = default;
  template <class Io>
  friend void fields(Io& io, MissileHit& v) {
    io(v.shooter, v.fire_id, v.hit);
  }
};

struct ProjectileHit {  // 11
  core::BaseId fire_id{};
  core::CombatId target{};
  bool operator==(const ProjectileHit&) const = default;
  template <class Io>
  friend void fields(Io& io, ProjectileHit& v) {
    // The fire id comes first here, while GunHit and MissileHit start with a CombatId. The order
    // is part of the format, so it cannot be aligned with theirs on one side alone.
    io(v.fire_id, v.target);
  }
};

struct SpecialActivation {  // 12
  core::CombatId shooter{};
  std::string special_type{};
  core::BaseId fire_id{};
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float rotation = 0.0f;
  bool operator==(const SpecialActivation&) const = default;
  template <class Io>
  friend void fields(Io& io, SpecialActivation& v) {
    // The type and the fire id precede the floats, unlike in GunFired, where the floats come
    // before both.
    io(v.shooter, v.special_type, v.fire_id, v.x, v.y, v.velocity, v.rotation);
  }
};

// FlareExpired, TradeRequestPrices, PickupCargo and SquadBaseRequestInfo have this same body of
// one BaseId, so nothing but the tag says which kind of object the id names.
struct MineHit {  // 13
  core::BaseId mine_id{};
  bool operator==(const MineHit&) const = default;
  template <class Io>
  friend void fields(Io& io, MineHit& v) {
    io(v.mine_id);
  }
};

struct FlareRetarget {  // 14
  core::BaseId flare_id{};
  // Order and duplicates survive the round trip, since the ids are appended as they are read. An
  // empty list is valid and takes one count byte, 00.
  std::vector<core::BaseId> missile_ids{};
  bool operator==(const FlareRetarget&) const = default;
  template <class Io>
  friend void fields(Io& io, FlareRetarget& v) {
    io(v.flare_id, v.missile_ids);
  }
};

struct FlareExpired {  // 15
  core::BaseId flare_id{};
  bool operator==(const FlareExpired&) const = default;
  template <class Io>
  friend void fields(Io& io, FlareExpired& v) {
    io(v.flare_id);
  }
};

struct Chat {  // 16
  ChatChannel channel{};
  std::string message{};
  bool operator==(const Chat&) const = default;
  template <class Io>
  friend void fields(Io& io, Chat& v) {
    io(v.channel, v.message);
  }
};

struct TrackerDocked {  // 17
  std::uint64_t player_id = 0;
  // No name and an empty name are different values: nullopt is 00, an empty string is 01 00 and
  // "ab" is 01 02 61 62.
  std::optional<std::string> station_name{};
  bool operator==(const TrackerDocked&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerDocked& v) {
    io(v.player_id, v.station_name);
  }
};

struct TrackerUndocked {  // 18
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  bool operator==(const TrackerUndocked&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerUndocked& v) {
    // The one-check path wants 24 bytes, 8 for the varint and 16 for the floats. A small player id
    // leaves only 17 at the end of a payload, so these fields are then read one at a time.
    io(v.player_id, v.x, v.y, v.heading, v.velocity);
  }
};

struct TrackerShipChange {  // 19
  std::uint64_t player_id = 0;
  std::string ship_def_id{};
  // Takes one to five bytes as a varint; values from 2^28 up need the fifth, whose upper four bits
  // must be zero.
  std::uint32_t error_check = 0;
  bool operator==(const TrackerShipChange&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerShipChange& v) {
    io(v.player_id, v.ship_def_id, v.error_check);
  }
};

struct TrackerTeamChange {  // 20
  std::uint64_t player_id = 0;
  // A single raw byte, not a varint: 200 is C8, where a wider integer would take C8 01.
  std::uint8_t team_number = 0;
  bool operator==(const TrackerTeamChange&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerTeamChange& v) {
    io(v.player_id, v.team_number);
  }
};

struct TrackerScore {  // 21
  std::uint64_t player_id = 0;
  // Zigzag maps the sign into the lowest bit: 100 becomes 200, sent as C8 01, and -100 becomes
  // 199, sent as C7 01.
  std::int32_t score_award = 0;
  bool operator==(const TrackerScore&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerScore& v) {
    io(v.player_id, v.score_award);
  }
};

struct TrackerShipDestroyed {  // 22
  std::uint64_t player_id = 0;
  // Has no absent form, unlike the target of MissileFired: zero is sent as 00 and decodes as an
  // ordinary id.
  std::uint64_t killer_id = 0;
  std::uint8_t veteran_level = 0;
  std::int32_t total_bounty = 0;
  std::int32_t veteran_bounty = 0;
  bool operator==(const TrackerShipDestroyed&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerShipDestroyed& v) {
    io(v.player_id, v.killer_id, v.veteran_level, v.total_bounty, v.veteran_bounty);
  }
};

using Variant23 = UnnamedVariant<23, std::uint64_t, std::int32_t>;

struct TradeRequestPrices {  // 24
  core::BaseId station_id{};
  bool operator==(const TradeRequestPrices&) const = default;
  template <class Io>
  friend void fields(Io& io, TradeRequestPrices& v) {
    io(v.station_id);
  }
};

struct TradeBuy {  // 25
  core::BaseId station_id{};
  std::string trade_good_id{};
  std::uint32_t quantity = 0;
  bool operator==(const TradeBuy&) const = default;
  template <class Io>
  friend void fields(Io& io, TradeBuy& v) {
    io(v.station_id, v.trade_good_id, v.quantity);
  }
};

// Shares its layout with TradeBuy, and `quantity` is unsigned in both. The direction of the trade
// rests on the tag alone: 19 buys, 1A sells.
struct TradeSell {  // 26
  core::BaseId station_id{};
  std::string trade_good_id{};
  std::uint32_t quantity = 0;
  bool operator==(const TradeSell&) const = default;
  template <class Io>
  friend void fields(Io& io, TradeSell& v) {
    io(v.station_id, v.trade_good_id, v.quantity);
  }
};

using Variant27 =
    UnnamedVariant<27, core::BaseId, std::string, std::uint8_t, std::uint8_t, std::uint8_t>;
using Variant28 = UnnamedVariant<28, core::ShipLoadout>;

struct BuyShip {  // 29
  std::string ship_def_id{};
  std::uint8_t slot = 0;
  bool operator==(const BuyShip&) const = default;
  template <class Io>
  friend void fields(Io& io, BuyShip& v) {
    // The slot follows the string directly, so ship "ab" in slot 2 is 1D 02 61 62 02.
    io(v.ship_def_id, v.slot);
  }
};

struct SellShip {  // 30
  std::uint8_t slot = 0;
  bool operator==(const SellShip&) const = default;
  template <class Io>
  friend void fields(Io& io, SellShip& v) {
    io(v.slot);
  }
};

// The body is one slot byte, as in SellShip: 1F 03 swaps slot 3, while 1E 03 sells it. Exchanging
// the two in ClientMsg would turn one into the other.
struct SwapShip {  // 31
  std::uint8_t slot = 0;
  bool operator==(const SwapShip&) const = default;
  template <class Io>
  friend void fields(Io& io, SwapShip& v) {
    io(v.slot);
  }
};

struct BuyModule {  // 32
  std::string module_type{};
  std::string def_id{};
  bool operator==(const BuyModule&) const = default;
  template <class Io>
  friend void fields(Io& io, BuyModule& v) {
    io(v.module_type, v.def_id);
  }
};

struct SellModule {  // 33
  std::string module_type{};
  std::string def_id{};
  bool operator==(const SellModule&) const = default;
  template <class Io>
  friend void fields(Io& io, SellModule& v) {
    io(v.module_type, v.def_id);
  }
};

struct EquipModule {  // 34
  std::uint8_t hangar_slot = 0;
  std::string module_type{};
  // Wider than `hangar_slot`, which is one raw byte: 200 takes C8 there but C8 01 here. Changing
  // either width changes the format.
  std::uint32_t module_slot = 0;
  std::string def_id{};
  bool operator==(const EquipModule&) const = default;
  template <class Io>
  friend void fields(Io& io, EquipModule& v) {
    io(v.hangar_slot, v.module_type, v.module_slot, v.def_id);
  }
};

struct UnequipModule {  // 35
  std::uint8_t hangar_slot = 0;
  std::string module_type{};
  std::uint32_t module_slot = 0;
  bool operator==(const UnequipModule&) const = default;
  template <class Io>
  friend void fields(Io& io, UnequipModule& v) {
    // These are the first three fields of EquipModule. An equip body read under this tag would
    // still decode, its trailing `def_id` being ignored as bytes after the value.
    io(v.hangar_slot, v.module_type, v.module_slot);
  }
};

struct PickupCargo {  // 36
  core::BaseId fire_id{};
  bool operator==(const PickupCargo&) const = default;
  template <class Io>
  friend void fields(Io& io, PickupCargo& v) {
    io(v.fire_id);
  }
};

struct JumpDrive {  // 37
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const JumpDrive&) const = default;
  template <class Io>
  friend void fields(Io& io, JumpDrive& v) {
    // Floats are sent as four little-endian bytes each, bit for bit: x = 1 and y = -2 give 25 00
    // 00 80 3F 00 00 00 C0. Nine bytes is the only size this message has.
    io(v.x, v.y);
  }
};

using Variant38 = UnnamedVariant<38, std::uint64_t>;
using Variant39 = UnnamedVariant<39, std::uint64_t, float, float, float>;
using Variant40 = UnnamedVariant<40, core::BaseId, std::uint8_t, float, float>;

struct SquadBaseRequestInfo {  // 41
  core::BaseId base_id{};
  bool operator==(const SquadBaseRequestInfo&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseRequestInfo& v) {
    io(v.base_id);
  }
};

using Variant42 = UnnamedVariant<42, core::BaseId, std::vector<std::string>>;
using Variant43 = UnnamedVariant<43, core::BaseId, std::uint8_t>;
using Variant44 = UnnamedVariant<44, core::BaseId, float>;
using Variant45 = UnnamedVariant<45, core::BaseId, std::int32_t>;

struct SquadBaseDamage {  // 46
  core::BaseId base_id{};
  float damage = 0.0f;
  bool operator==(const SquadBaseDamage&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseDamage& v) {
    io(v.base_id, v.damage);
  }
};

using Variant47 = UnnamedVariant<47, core::BaseId, std::uint8_t>;
using Variant48 = UnnamedVariant<48, std::uint64_t>;
using Variant49 = UnnamedVariant<49, std::uint64_t>;
using Variant50 = UnnamedVariant<50, std::uint64_t, std::string>;
using Variant51 = UnnamedVariant<51, std::uint64_t, std::int64_t>;
using Variant52 = UnnamedVariant<52, std::uint64_t, std::int32_t>;
using Variant53 = UnnamedVariant<53, std::uint64_t, std::int32_t>;
using Variant54 = UnnamedVariant<54, std::uint64_t, float>;
using Variant55 = UnnamedVariant<55, std::uint64_t>;
using Variant56 = UnnamedVariant<56, std::uint64_t>;

struct MeteorDamage {  // 57
  core::BaseId meteor_id{};
  std::uint64_t player_id = 0;
  std::uint32_t error_check = 0;
  bool operator==(const MeteorDamage&) const = default;
  template <class Io>
  friend void fields(Io& io, MeteorDamage& v) {
    io(v.meteor_id, v.player_id, v.error_check);
  }
};

using Variant58 =
    UnnamedVariant<58, core::BaseId, float, std::string, std::uint8_t, float, float, std::uint32_t>;
using Variant59 = UnnamedVariant<59, std::uint64_t, std::uint64_t, std::int32_t, std::int32_t>;
using Variant60 = UnnamedVariant<60, std::vector<std::uint8_t>>;
using Variant61 = UnnamedVariant<61, std::uint64_t, std::uint32_t>;
using Variant62 = UnnamedVariant<62, float, float>;
using Variant63 = UnnamedVariant<63, std::uint64_t, std::string, std::string, std::uint8_t, float,
                                 float, float, float, std::uint8_t, std::uint32_t>;
using Variant64 = UnnamedVariant<64, std::uint64_t>;
using Variant65 = UnnamedVariant<65>;
using Variant66 = UnnamedVariant<66, std::uint64_t, float, float>;
using Variant67 = UnnamedVariant<67, core::BaseId, std::uint8_t>;

}  // namespace client_msg

using ClientMsg = std::variant<
    client_msg::Position, client_msg::PositionInactive, client_msg::Variant2, client_msg::ZoneLogin,
    client_msg::Variant4, client_msg::ClockRequest, client_msg::GunFired, client_msg::MissileFired,
    client_msg::Variant8, client_msg::GunHit, client_msg::MissileHit, client_msg::ProjectileHit,
    client_msg::SpecialActivation, client_msg::MineHit, client_msg::FlareRetarget,
    client_msg::FlareExpired, client_msg::Chat, client_msg::TrackerDocked,
    client_msg::TrackerUndocked, client_msg::TrackerShipChange, client_msg::TrackerTeamChange,
    client_msg::TrackerScore, client_msg::TrackerShipDestroyed, client_msg::Variant23,
    client_msg::TradeRequestPrices, client_msg::TradeBuy, client_msg::TradeSell,
    client_msg::Variant27, client_msg::Variant28, client_msg::BuyShip, client_msg::SellShip,
    client_msg::SwapShip, client_msg::BuyModule, client_msg::SellModule, client_msg::EquipModule,
    client_msg::UnequipModule, client_msg::PickupCargo, client_msg::JumpDrive,
    client_msg::Variant38, client_msg::Variant39, client_msg::Variant40,
    client_msg::SquadBaseRequestInfo, client_msg::Variant42, client_msg::Variant43,
    client_msg::Variant44, client_msg::Variant45, client_msg::SquadBaseDamage,
    client_msg::Variant47, client_msg::Variant48, client_msg::Variant49, client_msg::Variant50,
    client_msg::Variant51, client_msg::Variant52, client_msg::Variant53, client_msg::Variant54,
    client_msg::Variant55, client_msg::Variant56, client_msg::MeteorDamage, client_msg::Variant58,
    client_msg::Variant59, client_msg::Variant60, client_msg::Variant61, client_msg::Variant62,
    client_msg::Variant63, client_msg::Variant64, client_msg::Variant65, client_msg::Variant66,
    client_msg::Variant67>;

[[nodiscard]] std::vector<std::uint8_t> encode(const ClientMsg& message);
// Appends the encoding to `out`, behind what it already holds: a sender that
// encodes message after message into one buffer allocates nothing per message.
void encode(const ClientMsg& message, std::vector<std::uint8_t>& out);
// An empty payload fails with UnexpectedEnd, a tag of 68 or more with Custom. Otherwise the first
// failure inside the chosen message is returned, and no partly filled message reaches the caller.
[[nodiscard]] std::expected<ClientMsg, DecodeError> decode_client_msg(
    std::span<const std::uint8_t> payload);

}  // namespace kest::protocol
