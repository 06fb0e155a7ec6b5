/*
 * Gives each zone server message a plain struct and joins them in one variant that is encoded and
 * decoded as a whole. A struct's field list is a friend template found by argument-dependent
 * lookup, and the same list drives both directions, so the order inside its io call is the wire
 * order. Encoding writes the alternative's index as a varint and then its fields; with 82
 * alternatives that tag takes one byte. Records without fields have no field list and end after
 * the tag. Nothing on the wire names or counts the fields, so a changed order or type must reach
 * both ends together.
 */
#pragma once

// The messages of the zone server to the client, one per frame payload.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "protocol/encoding/encoding.h"
#include "protocol/records.h"

namespace kest::protocol {

namespace server_msg {

// Fields marked as not used are still decoded and kept, so that a value
// re-encodes to the same bytes.
struct Position {  // 0
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  std::string keys;   // held keys, as text
  std::string cloak;  // cloak status, as text
  std::uint64_t timestamp = 0;
  std::vector<DronePose> drones;  // not used
  // Compares member by member, which is not the same as comparing encodings: a NaN float makes a
  // message unequal to itself, while 0.0 and -0.0 are equal yet differ in their bytes.
  bool operator==(const Position&) const = default;
  // A template on Io, so that the writer and the reader share one list. The mutable reference is
  // there for decoding; the list itself must not alter v, since Writer casts const away to call
  // it.
  template <class Io>
  friend void fields(Io& io, Position& v) {
    // The writer emits these left to right. With default values the message is 22 bytes: the tag,
    // a one-byte id, four 4-byte floats, two empty string lengths, a zero timestamp and a zero
    // drone count. Each drone then adds 16 bytes.
    io(v.player_id, v.x, v.y, v.heading, v.velocity, v.keys, v.cloak, v.timestamp, v.drones);
  }
};
// Shares its layout with Position up to cloak; status then sits ahead of timestamp, so one cannot
// be read as the other past that point.
struct PositionWithStatus {  // 1
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  std::string keys;         // held keys, as text
  std::string cloak;        // cloak status, as text
  // One raw byte. Widening it would change the wire form: 200 is C8 as a byte but C8 01 as a
  // varint.
  std::uint8_t status = 0;  // not used
  std::uint64_t timestamp = 0;
  std::vector<DronePose> drones;  // not used
  bool operator==(const PositionWithStatus&) const = default;
  template <class Io>
  friend void fields(Io& io, PositionWithStatus& v) {
    io(v.player_id, v.x, v.y, v.heading, v.velocity, v.keys, v.cloak, v.status, v.timestamp,
       v.drones);
  }
};
struct PlayerJoined {  // 2
  std::uint64_t pid = 0;
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t team = 0;
  std::int32_t unused_i32 = 0;  // not used
  std::string ship_def_id;
  float invuln_timer = 0.0f;
  bool operator==(const PlayerJoined&) const = default;
  template <class Io>
  friend void fields(Io& io, PlayerJoined& v) {
    io(v.pid, v.name, v.x, v.y, v.team, v.unused_i32, v.ship_def_id, v.invuln_timer);
  }
};
struct PlayerLeft {  // 3
  std::uint64_t pid = 0;
  bool operator==(const PlayerLeft&) const = default;
  template <class Io>
  friend void fields(Io& io, PlayerLeft& v) {
    io(v.pid);
  }
};
struct Welcome {  // 4
  std::uint64_t local_player_id = 0;
  std::uint64_t second_id = 0;
  bool operator==(const Welcome&) const = default;
  template <class Io>
  friend void fields(Io& io, Welcome& v) {
    // A round trip through this code would not reveal two same-typed fields swapped in the list,
    // since encoder and decoder would follow the same new order; a comparison against known bytes
    // would.
    io(v.local_player_id, v.second_id);
  }
};
// Has to stay in ServerMsg although it is ignored: the tag is the position in the variant, so
// dropping it would move ClockReply from 6 to 5 and shift the later messages too.
struct Clock {  // 5, ignored
  std::int64_t time_diff = 0;
  bool operator==(const Clock&) const = default;
  template <class Io>
  friend void fields(Io& io, Clock& v) {
    io(v.time_diff);
  }
};
// With client_time 5 and server_time 300 the payload is 06 05 AC 02: varints put the low seven
// bits first and set the high bit while more follow.
struct ClockReply {               // 6
  std::uint64_t client_time = 0;  // echoed from the clock request
  std::uint64_t server_time = 0;
  bool operator==(const ClockReply&) const = default;
  template <class Io>
  friend void fields(Io& io, ClockReply& v) {
    io(v.client_time, v.server_time);
  }
};
struct ReplyCode {  // 7
  std::uint32_t code = 0;
  bool operator==(const ReplyCode&) const = default;
  template <class Io>
  friend void fields(Io& io, ReplyCode& v) {
    io(v.code);
  }
};
struct ServerError {  // 8
  // No default is given: ServerError{} yields zero, TooManyUsers, whereas a plain local
  // ServerError leaves it indeterminate until assigned. As an enum it travels as the varint of its
  // index, so InsufficientFunds is 05.
  ErrorReason reason;
  bool operator==(const ServerError&) const = default;
  template <class Io>
  friend void fields(Io& io, ServerError& v) {
    io(v.reason);
  }
};
struct PlayerList {  // 9
  std::vector<PlayerInfo> players;
  bool operator==(const PlayerList&) const = default;
  template <class Io>
  friend void fields(Io& io, PlayerList& v) {
    io(v.players);
  }
};
struct ZoneInfo {  // 10
  std::uint64_t zone_id = 0;
  float width = 0.0f;
  float height = 0.0f;
  float extra_a = 0.0f;
  float extra_b = 0.0f;
  // Objects differ in size: the kind adds its own index byte, and a NavPoint a destination string
  // as well, so names can be reached only by walking the objects in turn.
  std::vector<ZoneObject> objects;
  std::vector<std::string> names;
  bool operator==(const ZoneInfo&) const = default;
  template <class Io>
  friend void fields(Io& io, ZoneInfo& v) {
    io(v.zone_id, v.width, v.height, v.extra_a, v.extra_b, v.objects, v.names);
  }
};
struct GunFired {  // 11
  // A CombatId and not a bare player id, so a station or an AI can be named as well as a player;
  // the kind goes out ahead of the id.
  CombatId shooter;
  float x = 0.0f;
  float y = 0.0f;
  // velocity comes before heading here, the reverse of Position. Both are floats, so copying the
  // wrong order compiles and swaps the two values.
  float velocity = 0.0f;
  float heading = 0.0f;
  std::string gun_def_id;
  BaseId fire_id;
  std::uint64_t timestamp = 0;  // not used
  bool is_turret = false;
  bool operator==(const GunFired&) const = default;
  template <class Io>
  friend void fields(Io& io, GunFired& v) {
    io(v.shooter, v.x, v.y, v.velocity, v.heading, v.gun_def_id, v.fire_id, v.timestamp,
       v.is_turret);
  }
};
struct MissileFired {  // 12
  CombatId shooter;
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float heading = 0.0f;
  std::string missile_def_id;
  BaseId fire_id;
  std::uint64_t timestamp = 0;  // not used
  // Absent costs one 00 byte, present 01 and then the id, so a missile with no target stays
  // distinct from one aimed at id 0.
  std::optional<std::uint64_t> target;
  bool operator==(const MissileFired&) const = default;
  template <class Io>
  friend void fields(Io& io, MissileFired& v) {
    io(v.shooter, v.x, v.y, v.velocity, v.heading, v.missile_def_id, v.fire_id, v.timestamp,
       v.target);
  }
};
struct MissilePosition {  // 13
  CombatId shooter;       // not used
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float heading = 0.0f;
  std::string missile_def_id;  // not used
  BaseId fire_id;
  std::string unused_text;  // not used
  bool operator==(const MissilePosition&) const = default;
  template <class Io>
  friend void fields(Io& io, MissilePosition& v) {
    io(v.shooter, v.x, v.y, v.velocity, v.heading, v.missile_def_id, v.fire_id, v.unused_text);
  }
};
// MissileHit has the same fields in the same order. Keeping separate types lets the variant index,
// 14 or 15, say which kind of projectile hit.
struct GunHit {  // 14
  CombatId shooter;
  BaseId fire_id;
  HitInfo hit;
  bool operator==(const GunHit&) const = default;
  template <class Io>
  friend void fields(Io& io, GunHit& v) {
    io(v.shooter, v.fire_id, v.hit);
  }
};
struct MissileHit {  // 15
  CombatId shooter;
  BaseId fire_id;
  HitInfo hit;
  bool operator==(const MissileHit&) const = default;
  template <class Io>
  friend void fields(Io& io, MissileHit& v) {
    io(v.shooter, v.fire_id, v.hit);
  }
};
// Definition and fire id come ahead of the position here, while the gun and missile messages put
// them behind it, so the field lists are not interchangeable.
struct SpecialActivation {  // 16
  CombatId shooter;
  std::string special_def_id;
  BaseId fire_id;
  float x = 0.0f;
  float y = 0.0f;
  float velocity = 0.0f;
  float heading = 0.0f;
  bool operator==(const SpecialActivation&) const = default;
  template <class Io>
  friend void fields(Io& io, SpecialActivation& v) {
    io(v.shooter, v.special_def_id, v.fire_id, v.x, v.y, v.velocity, v.heading);
  }
};
struct ProjectileRemoved {  // 17
  BaseId fire_id;
  bool operator==(const ProjectileRemoved&) const = default;
  template <class Io>
  friend void fields(Io& io, ProjectileRemoved& v) {
    io(v.fire_id);
  }
};
struct FlareRetarget {  // 18
  BaseId flare_fire_id;
  std::vector<BaseId> missile_fire_ids;
  bool operator==(const FlareRetarget&) const = default;
  template <class Io>
  friend void fields(Io& io, FlareRetarget& v) {
    io(v.flare_fire_id, v.missile_fire_ids);
  }
};
struct ProjectileExpired {  // 19
  BaseId fire_id;
  bool operator==(const ProjectileExpired&) const = default;
  template <class Io>
  friend void fields(Io& io, ProjectileExpired& v) {
    io(v.fire_id);
  }
};
// Four bytes longer than AiShipSpawned for equal values, through unused_heading between y and
// invuln_timer. Reading it with the other's field list would take the heading for the timer.
struct AiShipJoined {  // 20
  std::uint64_t ai_ship_id = 0;
  std::string name;
  std::string ship_def_id;
  std::uint8_t team = 0;
  std::optional<std::uint64_t> owner;
  float x = 0.0f;
  float y = 0.0f;
  float unused_heading = 0.0f;  // not used
  float invuln_timer = 0.0f;
  bool operator==(const AiShipJoined&) const = default;
  template <class Io>
  friend void fields(Io& io, AiShipJoined& v) {
    io(v.ai_ship_id, v.name, v.ship_def_id, v.team, v.owner, v.x, v.y, v.unused_heading,
       v.invuln_timer);
  }
};
struct WorldSnapshot {                 // 21
  // Kept as opaque bytes, so decoding this message does not decode what is inside; that takes a
  // second step. A byte vector is written as one length and one block copy: 300 bytes carry the
  // prefix AC 02.
  std::vector<std::uint8_t> snapshot;  // an encoded world snapshot
  bool operator==(const WorldSnapshot&) const = default;
  template <class Io>
  friend void fields(Io& io, WorldSnapshot& v) {
    io(v.snapshot);
  }
};
struct AiShipSpawned {  // 22
  std::uint64_t ai_ship_id = 0;
  std::string name;
  std::string ship_def_id;
  std::uint8_t team = 0;
  std::optional<std::uint64_t> owner;
  float x = 0.0f;
  float y = 0.0f;
  float invuln_timer = 0.0f;
  bool operator==(const AiShipSpawned&) const = default;
  template <class Io>
  friend void fields(Io& io, AiShipSpawned& v) {
    io(v.ai_ship_id, v.name, v.ship_def_id, v.team, v.owner, v.x, v.y, v.invuln_timer);
  }
};
struct StationAggro {  // 23
  BaseId station;
  // Each id is a varint of its own, so ids 5 and 300 make 02 05 AC 02: a count of two, one byte,
  // two bytes.
  std::vector<std::uint64_t> kos_ids;
  bool operator==(const StationAggro&) const = default;
  template <class Io>
  friend void fields(Io& io, StationAggro& v) {
    io(v.station, v.kos_ids);
  }
};
struct TrackerDocked {  // 24
  std::uint64_t pid = 0;
  bool operator==(const TrackerDocked&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerDocked& v) {
    io(v.pid);
  }
};
struct TrackerUndocked {  // 25
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  bool operator==(const TrackerUndocked&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerUndocked& v) {
    io(v.player_id, v.x, v.y, v.heading, v.velocity);
  }
};
struct TrackerShipChange {  // 26
  std::uint64_t player_id = 0;
  std::string ship_def_id;
  bool operator==(const TrackerShipChange&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerShipChange& v) {
    io(v.player_id, v.ship_def_id);
  }
};
struct TrackerTeamChange {  // 27
  std::uint64_t player_id = 0;
  std::uint8_t team = 0;
  bool operator==(const TrackerTeamChange&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerTeamChange& v) {
    io(v.player_id, v.team);
  }
};
struct TrackerScore {  // 28
  std::uint64_t player_id = 0;
  // Signed and zigzagged, so small negative values stay short: -50 becomes 99. With player_id 300
  // the whole message is 1C AC 02 63. Values from -64 to 63 fit one byte.
  std::int32_t score_delta = 0;
  bool operator==(const TrackerScore&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerScore& v) {
    io(v.player_id, v.score_delta);
  }
};
struct TrackerShipDestroyed {  // 29
  std::uint64_t player_id = 0;
  std::uint64_t killer_id = 0;
  std::int32_t bounty = 0;
  bool operator==(const TrackerShipDestroyed&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerShipDestroyed& v) {
    io(v.player_id, v.killer_id, v.bounty);
  }
};
struct TrackerBounty {  // 30
  std::uint64_t player_id = 0;
  std::int32_t bounty = 0;
  bool operator==(const TrackerBounty&) const = default;
  template <class Io>
  friend void fields(Io& io, TrackerBounty& v) {
    io(v.player_id, v.bounty);
  }
};
// Lays out its fields with the same types as StationDestroyed, so the bytes behind the tag would
// fit either message; 31 or 32 alone tells them apart.
struct StationCaptured {  // 31
  BaseId station;
  std::string station_name;  // not used
  std::uint8_t new_team = 0;
  std::uint8_t unused_u8 = 0;  // not used
  float unused_f32_a = 0.0f;   // not used
  float unused_f32_b = 0.0f;   // not used
  bool operator==(const StationCaptured&) const = default;
  template <class Io>
  friend void fields(Io& io, StationCaptured& v) {
    io(v.station, v.station_name, v.new_team, v.unused_u8, v.unused_f32_a, v.unused_f32_b);
  }
};
struct StationDestroyed {  // 32
  BaseId station;
  std::string station_name;      // not used
  std::uint8_t unused_u8_a = 0;  // not used
  std::uint8_t unused_u8_b = 0;  // not used
  float unused_f32_a = 0.0f;     // not used
  float unused_f32_b = 0.0f;     // not used
  bool operator==(const StationDestroyed&) const = default;
  template <class Io>
  friend void fields(Io& io, StationDestroyed& v) {
    io(v.station, v.station_name, v.unused_u8_a, v.unused_u8_b, v.unused_f32_a, v.unused_f32_b);
  }
};
struct Chat {  // 33
  std::uint64_t sender_id = 0;
  // A variant inside a variant: its index is a second tag, and only Private adds data, the target
  // id. Sender 7 saying hi on Global gives 21 07 00 02 68 69; a Private channel to 9 would put 01
  // 09 in place of the 00.
  ChatChannel channel;
  std::string text;
  bool operator==(const Chat&) const = default;
  template <class Io>
  friend void fields(Io& io, Chat& v) {
    io(v.sender_id, v.channel, v.text);
  }
};
struct NewsBounty {  // 34, ignored
  std::uint64_t affected = 0;
  std::int32_t amount = 0;
  std::uint64_t buyer = 0;
  std::string name;
  bool operator==(const NewsBounty&) const = default;
  template <class Io>
  friend void fields(Io& io, NewsBounty& v) {
    io(v.affected, v.amount, v.buyer, v.name);
  }
};
// The length counts bytes, not characters: ok gives 23 02 6F 6B, and a character that takes two
// bytes in UTF-8 counts as 2.
struct ServerText {  // 35
  std::string text;
  bool operator==(const ServerText&) const = default;
  template <class Io>
  friend void fields(Io& io, ServerText& v) {
    io(v.text);
  }
};
struct SquadBaseSpawned {  // 36
  BaseId base;
  std::uint8_t unused_u8 = 0;  // not used
  float x = 0.0f;
  float y = 0.0f;
  std::uint64_t unused_u64 = 0;  // not used
  bool operator==(const SquadBaseSpawned&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseSpawned& v) {
    io(v.base, v.unused_u8, v.x, v.y, v.unused_u64);
  }
};
struct SquadBaseDestroyed {  // 37
  BaseId base;
  std::uint64_t unused_u64 = 0;  // not used
  bool operator==(const SquadBaseDestroyed&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseDestroyed& v) {
    io(v.base, v.unused_u64);
  }
};
struct NewsSquadBaseKill {  // 38, ignored
  BaseId base;
  std::uint64_t killer = 0;
  std::int32_t bounty = 0;
  std::uint64_t zone = 0;
  bool operator==(const NewsSquadBaseKill&) const = default;
  template <class Io>
  friend void fields(Io& io, NewsSquadBaseKill& v) {
    io(v.base, v.killer, v.bounty, v.zone);
  }
};
struct NewsSquadBaseUpgrade {  // 39, ignored
  BaseId base;
  std::uint8_t level = 0;
  std::int32_t value = 0;
  bool operator==(const NewsSquadBaseUpgrade&) const = default;
  template <class Io>
  friend void fields(Io& io, NewsSquadBaseUpgrade& v) {
    io(v.base, v.level, v.value);
  }
};
// receiver comes first and sender last, with the amount between them. The two ids share a type, so
// mind the order when initialising one by position.
struct NewsTransfer {  // 40, ignored
  std::uint64_t receiver = 0;
  std::int64_t amount = 0;
  std::uint64_t sender = 0;
  bool operator==(const NewsTransfer&) const = default;
  template <class Io>
  friend void fields(Io& io, NewsTransfer& v) {
    io(v.receiver, v.amount, v.sender);
  }
};
// Has two pairs of same-typed neighbours, attacker with victim and loss with bounty; designated
// initialisers keep them from being exchanged when building one.
struct NewsNewbieBash {  // 41, ignored
  std::string location;
  std::uint64_t attacker = 0;
  std::uint64_t victim = 0;
  std::int32_t loss = 0;
  std::int32_t bounty = 0;
  bool operator==(const NewsNewbieBash&) const = default;
  template <class Io>
  friend void fields(Io& io, NewsNewbieBash& v) {
    io(v.location, v.attacker, v.victim, v.loss, v.bounty);
  }
};
struct TradePrices {  // 42
  BaseId station_id;
  // A listing with neither price still takes its name and two 00 presence bytes, so the rows
  // survive re-encoding even where the client skips them.
  std::vector<TradeListing> listings;
  bool operator==(const TradePrices&) const = default;
  template <class Io>
  friend void fields(Io& io, TradePrices& v) {
    io(v.station_id, v.listings);
  }
};
struct TradeOk {  // 43
  std::string good;
  // Unsigned, unlike funds, and the two encode differently: 1000 here is E8 07, while funds of
  // 1000 are zigzagged to 2000 and sent as D0 0F. Changing the signedness of a field changes the
  // protocol.
  std::uint32_t qty = 0;
  std::int64_t funds = 0;  // the account's new funds
  bool operator==(const TradeOk&) const = default;
  template <class Io>
  friend void fields(Io& io, TradeOk& v) {
    io(v.good, v.qty, v.funds);
  }
};
struct HangarCargo {  // 44
  std::uint8_t hangar_slot = 0;
  std::vector<SlotData> cargo;
  bool operator==(const HangarCargo&) const = default;
  template <class Io>
  friend void fields(Io& io, HangarCargo& v) {
    io(v.hangar_slot, v.cargo);
  }
};
struct ModuleInventoryState {  // 45
  // Text and not an enum, so the wire form sets no limit on the kinds; a reader has to deal with
  // one it does not know.
  std::string type;            // module kind
  std::vector<std::string> inv;
  std::int64_t funds = 0;
  bool operator==(const ModuleInventoryState&) const = default;
  template <class Io>
  friend void fields(Io& io, ModuleInventoryState& v) {
    io(v.type, v.inv, v.funds);
  }
};
struct HangarModules {  // 46
  std::uint8_t hangar_slot = 0;
  std::string module_kind;
  std::vector<std::string> definition_ids;
  bool operator==(const HangarModules&) const = default;
  template <class Io>
  friend void fields(Io& io, HangarModules& v) {
    io(v.hangar_slot, v.module_kind, v.definition_ids);
  }
};
struct PriceChange {  // 47, ignored
  BaseId station;
  std::string good;
  bool flag = false;
  std::uint8_t value_a = 0;
  std::uint8_t value_b = 0;
  bool operator==(const PriceChange&) const = default;
  template <class Io>
  friend void fields(Io& io, PriceChange& v) {
    io(v.station, v.good, v.flag, v.value_a, v.value_b);
  }
};
struct PriceChangeExpired {  // 48, ignored
  BaseId station;
  std::string good;
  bool operator==(const PriceChangeExpired&) const = default;
  template <class Io>
  friend void fields(Io& io, PriceChangeExpired& v) {
    io(v.station, v.good);
  }
};
// An empty record: the writer emits nothing after the tag, so the payload is the single byte 31.
// Giving it a member without also adding a field list stops the build, because the writer then
// looks for one.
struct ActionAck {  // 49
  bool operator==(const ActionAck&) const = default;
};
struct ShipBought {  // 50
  std::uint8_t hangar_slot = 0;
  // Goes through the core loadout's own field list, so a field added to that list changes this
  // message and ServerLoadout as well.
  ShipLoadout loadout;
  std::int64_t funds = 0;  // the account's new funds
  bool operator==(const ShipBought&) const = default;
  template <class Io>
  friend void fields(Io& io, ShipBought& v) {
    io(v.hangar_slot, v.loadout, v.funds);
  }
};
struct ShipSold {  // 51
  std::uint8_t hangar_slot = 0;
  std::int64_t unused_i64 = 0;  // not used
  std::int64_t funds = 0;       // the account's new funds
  bool operator==(const ShipSold&) const = default;
  template <class Io>
  friend void fields(Io& io, ShipSold& v) {
    io(v.hangar_slot, v.unused_i64, v.funds);
  }
};
struct HangarSlotSwapped {       // 52
  std::uint8_t hangar_slot = 0;  // the newly selected slot
  std::int64_t unused_i64 = 0;   // not used
  std::int64_t funds = 0;        // the account's new funds
  bool operator==(const HangarSlotSwapped&) const = default;
  template <class Io>
  friend void fields(Io& io, HangarSlotSwapped& v) {
    io(v.hangar_slot, v.unused_i64, v.funds);
  }
};
// fire_id is the one link to a later CargoRemoved, which carries no trade good or position.
struct CargoSpawned {  // 53
  BaseId fire_id;
  std::string trade_good_id;
  std::uint32_t quantity = 0;
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const CargoSpawned&) const = default;
  template <class Io>
  friend void fields(Io& io, CargoSpawned& v) {
    io(v.fire_id, v.trade_good_id, v.quantity, v.x, v.y);
  }
};
struct CargoRemoved {  // 54
  BaseId fire_id;
  std::uint64_t unused_u64 = 0;  // not used
  bool operator==(const CargoRemoved&) const = default;
  template <class Io>
  friend void fields(Io& io, CargoRemoved& v) {
    io(v.fire_id, v.unused_u64);
  }
};
struct SquadBaseInfo {  // 55
  BaseId base;
  float x = 0.0f;
  float y = 0.0f;
  std::uint8_t level = 0;
  float structure_hp = 0.0f;
  std::vector<std::string> guns;
  // A raw byte, unlike missile_ammo behind it, a 32-bit varint of one to five bytes.
  std::uint8_t shield_level = 0;
  std::uint32_t missile_ammo = 0;
  bool operator==(const SquadBaseInfo&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseInfo& v) {
    io(v.base, v.x, v.y, v.level, v.structure_hp, v.guns, v.shield_level, v.missile_ammo);
  }
};
struct SquadBaseActionOk {  // 56
  BaseId base;
  std::string action;
  // A float whatever the action, so whole numbers above 2^24 can lose precision: 16777217 becomes
  // 16777216.
  float new_value = 0.0f;
  bool operator==(const SquadBaseActionOk&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseActionOk& v) {
    io(v.base, v.action, v.new_value);
  }
};
struct SquadBaseRemoved {  // 57
  BaseId base;
  bool operator==(const SquadBaseRemoved&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadBaseRemoved& v) {
    io(v.base);
  }
};
struct DeathmatchBaseHealth {  // 58, ignored
  // A small number and not a BaseId, so it cannot be compared directly with the ids in the squad
  // base messages.
  std::uint8_t base = 0;
  float damage = 0.0f;
  bool operator==(const DeathmatchBaseHealth&) const = default;
  template <class Io>
  friend void fields(Io& io, DeathmatchBaseHealth& v) {
    io(v.base, v.damage);
  }
};
struct DeathmatchNewGame {  // 59, ignored
  // Floats take four bytes in little-endian order whatever the host, so two values give 3B, 02 and
  // eight bytes, ten in all.
  std::vector<float> values;
  bool operator==(const DeathmatchNewGame&) const = default;
  template <class Io>
  friend void fields(Io& io, DeathmatchNewGame& v) {
    io(v.values);
  }
};
struct DeathmatchEndGame {  // 60, ignored
  std::uint8_t value_u8 = 0;
  std::uint64_t value_u64 = 0;
  bool operator==(const DeathmatchEndGame&) const = default;
  template <class Io>
  friend void fields(Io& io, DeathmatchEndGame& v) {
    io(v.value_u8, v.value_u64);
  }
};
struct RaceNewGame {  // 61, ignored
  std::uint32_t value = 0;
  // Names a and bc give 02 01 61 02 62 63: the count, then a length ahead of each string.
  std::vector<std::string> names;
  bool operator==(const RaceNewGame&) const = default;
  template <class Io>
  friend void fields(Io& io, RaceNewGame& v) {
    io(v.value, v.names);
  }
};
struct RaceFinished {  // 62, ignored
  std::string text;
  std::uint8_t value = 0;
  bool operator==(const RaceFinished&) const = default;
  template <class Io>
  friend void fields(Io& io, RaceFinished& v) {
    io(v.text, v.value);
  }
};
struct RaceEnded {  // 63, ignored
  bool operator==(const RaceEnded&) const = default;
};
struct SquadWarStarting {  // 64, ignored
  std::vector<std::string> names;
  bool operator==(const SquadWarStarting&) const = default;
  template <class Io>
  friend void fields(Io& io, SquadWarStarting& v) {
    io(v.names);
  }
};
// Carries nothing but the tag, as do the next two; they stay separate types so that the tags 65,
// 66 and 67 keep their own meaning.
struct SquadWarBegin {  // 65, ignored
  bool operator==(const SquadWarBegin&) const = default;
};
struct SquadWarModeEnded {  // 66, ignored
  bool operator==(const SquadWarModeEnded&) const = default;
};
struct SquadWarInProgress {  // 67, ignored
  bool operator==(const SquadWarInProgress&) const = default;
};
struct KingOfTheFlag {  // 68, ignored
  std::string text_a;
  float value_a = 0.0f;
  float value_b = 0.0f;
  std::string text_b;
  bool operator==(const KingOfTheFlag&) const = default;
  template <class Io>
  friend void fields(Io& io, KingOfTheFlag& v) {
    io(v.text_a, v.value_a, v.value_b, v.text_b);
  }
};
// MeteorLife and MeteorDestroyed refer back by meteor_id and repeat none of the heading, target or
// type, so a receiver that needs those must keep them from here.
struct MeteorSpawned {  // 69
  BaseId meteor_id;
  float heading = 0.0f;
  std::string target_name;
  std::uint8_t meteor_type = 0;
  float life = 0.0f;
  float time_elapsed = 0.0f;
  bool operator==(const MeteorSpawned&) const = default;
  template <class Io>
  friend void fields(Io& io, MeteorSpawned& v) {
    io(v.meteor_id, v.heading, v.target_name, v.meteor_type, v.life, v.time_elapsed);
  }
};
struct MeteorLife {  // 70
  BaseId meteor_id;
  float life = 0.0f;
  bool operator==(const MeteorLife&) const = default;
  template <class Io>
  friend void fields(Io& io, MeteorLife& v) {
    io(v.meteor_id, v.life);
  }
};
struct MeteorDestroyed {  // 71
  BaseId meteor_id;
  std::string killer;
  bool operator==(const MeteorDestroyed&) const = default;
  template <class Io>
  friend void fields(Io& io, MeteorDestroyed& v) {
    io(v.meteor_id, v.killer);
  }
};
struct ServerLoadout {  // 72
  ShipLoadout loadout;  // assigned to the local player
  bool operator==(const ServerLoadout&) const = default;
  template <class Io>
  friend void fields(Io& io, ServerLoadout& v) {
    io(v.loadout);
  }
};
struct NeutralShip {  // 73, ignored
  std::string raw;
  bool operator==(const NeutralShip&) const = default;
  template <class Io>
  friend void fields(Io& io, NeutralShip& v) {
    io(v.raw);
  }
};
struct ShipStats {  // 74
  std::uint64_t ship_id = 0;
  float shield_hp = 0.0f;
  // Sits between the two values the client reads, so its four bytes have to be consumed to reach
  // structure_hp.
  float shield_max = 0.0f;  // not used
  float structure_hp = 0.0f;
  bool operator==(const ShipStats&) const = default;
  template <class Io>
  friend void fields(Io& io, ShipStats& v) {
    io(v.ship_id, v.shield_hp, v.shield_max, v.structure_hp);
  }
};
struct AdminMute {  // 75, ignored
  std::uint64_t player_id = 0;
  bool operator==(const AdminMute&) const = default;
  template <class Io>
  friend void fields(Io& io, AdminMute& v) {
    io(v.player_id);
  }
};
struct AdminTransfer {  // 76, ignored
  std::uint64_t player_id = 0;
  std::int64_t amount = 0;
  bool operator==(const AdminTransfer&) const = default;
  template <class Io>
  friend void fields(Io& io, AdminTransfer& v) {
    io(v.player_id, v.amount);
  }
};
struct AdminActionOk {  // 77, ignored
  std::string action;
  bool operator==(const AdminActionOk&) const = default;
  template <class Io>
  friend void fields(Io& io, AdminActionOk& v) {
    io(v.action);
  }
};
struct AdminActionFailed {  // 78, ignored
  std::string action;
  std::string reason;
  bool operator==(const AdminActionFailed&) const = default;
  template <class Io>
  friend void fields(Io& io, AdminActionFailed& v) {
    io(v.action, v.reason);
  }
};
// Holds tag 79 in place. Without it DebrisSpawned would drop to 79 and DebrisRemoved to 80, and a
// peer with the old numbering would misread both.
struct Reserved79 {  // 79, ignored
  std::uint32_t value_a = 0;
  std::uint32_t value_b = 0;
  std::uint32_t value_c = 0;
  bool operator==(const Reserved79&) const = default;
  template <class Io>
  friend void fields(Io& io, Reserved79& v) {
    io(v.value_a, v.value_b, v.value_c);
  }
};
struct DebrisSpawned {  // 80
  std::uint64_t debris_id = 0;
  // Same type as debris_id directly before it; DebrisRemoved refers back to debris_id, so
  // exchanging the two here would break the match.
  std::uint64_t owner_id = 0;
  std::uint8_t visual_id = 0;
  std::string ship_def_id;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  bool operator==(const DebrisSpawned&) const = default;
  template <class Io>
  friend void fields(Io& io, DebrisSpawned& v) {
    io(v.debris_id, v.owner_id, v.visual_id, v.ship_def_id, v.x, v.y, v.heading);
  }
};
// Tag 81 is the last. A new message goes behind it in the variant, so that existing tags keep
// their numbers; tags stay one byte up to 127.
struct DebrisRemoved {  // 81
  std::uint64_t debris_id = 0;
  bool operator==(const DebrisRemoved&) const = default;
  template <class Io>
  friend void fields(Io& io, DebrisRemoved& v) {
    io(v.debris_id);
  }
};

}  // namespace server_msg

// Everything the zone server sends; the alternative index is the wire tag.
using ServerMsg = std::variant<
    server_msg::Position, server_msg::PositionWithStatus, server_msg::PlayerJoined,
    server_msg::PlayerLeft, server_msg::Welcome, server_msg::Clock, server_msg::ClockReply,
    server_msg::ReplyCode, server_msg::ServerError, server_msg::PlayerList, server_msg::ZoneInfo,
    server_msg::GunFired, server_msg::MissileFired, server_msg::MissilePosition, server_msg::GunHit,
    server_msg::MissileHit, server_msg::SpecialActivation, server_msg::ProjectileRemoved,
    server_msg::FlareRetarget, server_msg::ProjectileExpired, server_msg::AiShipJoined,
    server_msg::WorldSnapshot, server_msg::AiShipSpawned, server_msg::StationAggro,
    server_msg::TrackerDocked, server_msg::TrackerUndocked, server_msg::TrackerShipChange,
    server_msg::TrackerTeamChange, server_msg::TrackerScore, server_msg::TrackerShipDestroyed,
    server_msg::TrackerBounty, server_msg::StationCaptured, server_msg::StationDestroyed,
    server_msg::Chat, server_msg::NewsBounty, server_msg::ServerText, server_msg::SquadBaseSpawned,
    server_msg::SquadBaseDestroyed, server_msg::NewsSquadBaseKill, server_msg::NewsSquadBaseUpgrade,
    server_msg::NewsTransfer, server_msg::NewsNewbieBash, server_msg::TradePrices,
    server_msg::TradeOk, server_msg::HangarCargo, server_msg::ModuleInventoryState,
    server_msg::HangarModules, server_msg::PriceChange, server_msg::PriceChangeExpired,
    server_msg::ActionAck, server_msg::ShipBought, server_msg::ShipSold,
    server_msg::HangarSlotSwapped, server_msg::CargoSpawned, server_msg::CargoRemoved,
    server_msg::SquadBaseInfo, server_msg::SquadBaseActionOk, server_msg::SquadBaseRemoved,
    server_msg::DeathmatchBaseHealth, server_msg::DeathmatchNewGame, server_msg::DeathmatchEndGame,
    server_msg::RaceNewGame, server_msg::RaceFinished, server_msg::RaceEnded,
    server_msg::SquadWarStarting, server_msg::SquadWarBegin, server_msg::SquadWarModeEnded,
    server_msg::SquadWarInProgress, server_msg::KingOfTheFlag, server_msg::MeteorSpawned,
    server_msg::MeteorLife, server_msg::MeteorDestroyed, server_msg::ServerLoadout,
    server_msg::NeutralShip, server_msg::ShipStats, server_msg::AdminMute,
    server_msg::AdminTransfer, server_msg::AdminActionOk, server_msg::AdminActionFailed,
    server_msg::Reserved79, server_msg::DebrisSpawned, server_msg::DebrisRemoved>;

// Returns a new buffer holding the tag and the fields, without any frame header. A default
// ServerMsg holds Position and so encodes to 22 bytes. A variant left valueless by an exception
// makes std::visit throw std::bad_variant_access.
[[nodiscard]] std::vector<std::uint8_t> encode(const ServerMsg& message);
// The result holds either a message or a DecodeError, so test it before use; reading the value of
// a failed result with * is undefined. The payload is one message without its frame.
[[nodiscard]] std::expected<ServerMsg, DecodeError> decode_server_msg(
    std::span<const std::uint8_t> payload);

}  // namespace kest::protocol
