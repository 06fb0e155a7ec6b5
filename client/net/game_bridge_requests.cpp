// The script-facing requests of KestGameBridge: each converts its arguments
// as the engine passed them (no range checks: integers keep their low bits,
// ids all 64 bits read as unsigned), builds one zone message and sends it.
#include <optional>
#include <vector>

#include "client/engine_text.h"
#include "client/net/game_bridge.h"
#include "engine/core/error_macros.h"

namespace kest::client::net {

namespace msg = protocol::client_msg;
namespace chat = protocol::chat_channel;
using godot::String;

namespace {

// A negative value wraps around: -1 becomes 18446744073709551615. No bit is lost, so casting back
// gives the same number.
std::uint64_t u64(int64_t value) { return static_cast<std::uint64_t>(value); }
// Keeps the low 32 bits: 4294967297 becomes 1, and -1 becomes 4294967295.
std::uint32_t u32(int64_t value) { return static_cast<std::uint32_t>(value); }
// Keeps the low 32 bits but reads them as signed, so small negative values survive while
// 2147483648 becomes -2147483648.
std::int32_t i32(int64_t value) { return static_cast<std::int32_t>(value); }
// Keeps the low 8 bits: 256 becomes 0, and -1 becomes 255.
std::uint8_t u8(int64_t value) { return static_cast<std::uint8_t>(value); }

// Used for the ids that scripts hold in packed entity form: shots, mines, flares, stations, squad
// bases and meteors. Player ids do not go through here; they are sent as plain 64-bit numbers by
// u64.
core::BaseId base(int64_t packed) { return core::unpack_entity_id(u64(packed)); }
// Takes type and id as two separate numbers, as the hit reports receive them.
// send_special_activation builds its id from a single packed word instead.
core::CombatId combat(int64_t type, int64_t id) { return core::CombatId::from_type_and_id(u64(type), u64(id)); }

// Order and duplicates are kept, and an empty array gives an empty vector. The reserve call makes
// room for the whole list at once.
std::vector<core::BaseId> bases(const godot::PackedInt64Array& packed) {
  std::vector<core::BaseId> ids;
  ids.reserve(static_cast<std::size_t>(packed.size()));
  for (int64_t value : packed) ids.push_back(base(value));
  return ids;
}

// The poses of the drones: every element that is an array of more than three
// entries gives its first four, which must be floats. None when one is not.
std::optional<std::vector<protocol::DronePose>> drone_poses(const godot::Array& drones) {
  // An empty list is a valid result and differs from nullopt: no drones, or only skipped elements,
  // still lets the position go out.
  std::vector<protocol::DronePose> poses;
  for (const godot::Variant& element : drones) {
    // An element of the wrong shape is skipped, whereas a wrong value inside a fitting one rejects
    // the whole list below.
    if (element.get_type() != godot::Variant::ARRAY) continue;
    const godot::Array entries = element;
    // Three entries are too few and the element is skipped; with five, the first four are used and
    // the fifth is not even checked for its type.
    if (entries.size() <= 3) continue;
    float values[4];
    for (int i = 0; i < 4; ++i) {
      // The check is strict: an integer 0 is not a FLOAT and fails too. Returning here also
      // discards the poses already collected.
      if (entries[i].get_type() != godot::Variant::FLOAT) return std::nullopt;
      // The engine's float variant is read as a double first and then narrowed to the precision
      // the message carries.
      values[i] = static_cast<float>(static_cast<double>(entries[i]));
    }
    poses.push_back(protocol::DronePose{values[0], values[1], values[2], values[3]});
  }
  return poses;
}

}  // namespace

void KestGameBridge::send_position(int64_t player_id, float x, float y, float heading, float velocity,
                                   const String& keys, const String& cloak, int64_t timestamp, float old_sector_x,
                                   float old_sector_y, int64_t error_check, const godot::Array& drones) {
  // The drones are converted before anything else, so one bad pose stops the whole position report
  // rather than sending it with fewer drones.
  auto poses = drone_poses(drones);
  if (!poses) {
    ERR_PRINT("send_position: a drone pose holds a value that is not a float; nothing sent");
    return;
  }
  // The fields are filled by position, so swapping neighbours of the same type, such as heading
  // and velocity, would compile and send wrong data. Moving the poses avoids copying the list,
  // which is not used again. Unlike bridge_send_position, which sends zeros there, this passes on
  // the old sector and error_check values.
  send(msg::Position{u64(player_id), x, y, heading, velocity, to_text(keys), to_text(cloak), u64(timestamp),
                     old_sector_x, old_sector_y, u32(error_check), std::move(*poses)});
}

void KestGameBridge::send_position_inactive() { send(msg::PositionInactive{}); }

// Builds the same message as bridge_send_gun_fired, but the two take their parameters in a
// different order, so a call cannot be carried over from one to the other unchanged.
void KestGameBridge::send_gun_fired(int64_t player_id, float x, float y, float velocity, float rotation,
                                    const String& gun_type, int64_t fire_id, int64_t timestamp, bool is_turret) {
  send(msg::GunFired{u64(player_id), x, y, velocity, rotation, to_text(gun_type), base(fire_id), u64(timestamp),
                     is_turret});
}

void KestGameBridge::send_missile_fired(int64_t player_id, float x, float y, float velocity, float rotation,
                                        const String& missile_type, int64_t fire_id, int64_t timestamp,
                                        int64_t target_id) {
  // Every negative id means no target, not just -1, while 0 counts as a real target. Testing the
  // sign before the conversion matters, because as an unsigned number -1 would look like a very
  // large id.
  const std::optional<std::uint64_t> target = target_id >= 0 ? std::optional(u64(target_id)) : std::nullopt;
  send(msg::MissileFired{u64(player_id), x, y, velocity, rotation, to_text(missile_type), base(fire_id), u64(timestamp),
                         target});
}

void KestGameBridge::send_gun_hit(int64_t shooter_type, int64_t shooter_id, int64_t fire_id, int64_t target_type,
                                  int64_t target_id, bool hit_shield, float shield_hp, float structure_hp) {
  // Shooter and target are both (type, id) pairs; the target travels inside HitInfo together with
  // the shield flag and the two hit point values, which are passed on as given.
  send(msg::GunHit{combat(shooter_type, shooter_id), base(fire_id),
                   protocol::HitInfo{combat(target_type, target_id), hit_shield, shield_hp, structure_hp}});
}

// Takes the same arguments as send_gun_hit and fills the same fields; only the message type tells
// the server which weapon hit.
void KestGameBridge::send_missile_hit(int64_t shooter_type, int64_t shooter_id, int64_t fire_id, int64_t target_type,
                                      int64_t target_id, bool hit_shield, float shield_hp, float structure_hp) {
  send(msg::MissileHit{combat(shooter_type, shooter_id), base(fire_id),
                       protocol::HitInfo{combat(target_type, target_id), hit_shield, shield_hp, structure_hp}});
}

// The shooter is packed by shifting the id up two bits and placing the type below it: type 1 with
// id 5 gives 1 | 20 = 21. The type must lie in 0 to 3 to stay within its two bits, and the top two
// bits of the id are shifted out.
void KestGameBridge::send_special_activation(int64_t shooter_type, int64_t shooter_id, const String& special_type,
                                             int64_t fire_id, float x, float y, float velocity, float rotation) {
  // One packed word, as scripts hold it: the type in bits 0-1, the id above.
  const core::CombatId shooter = core::CombatId::from_packed(u64(shooter_type) | (u64(shooter_id) << 2));
  send(msg::SpecialActivation{shooter, to_text(special_type), base(fire_id), x, y, velocity, rotation});
}

void KestGameBridge::send_mine_hit(int64_t mine_id) { send(msg::MineHit{base(mine_id)}); }

void KestGameBridge::send_flare_retarget(int64_t flare_id, const godot::PackedInt64Array& missile_ids) {
  // The whole list goes out in one message, even when it is empty.
  send(msg::FlareRetarget{base(flare_id), bases(missile_ids)});
}

void KestGameBridge::send_flare_expired(int64_t flare_id) { send(msg::FlareExpired{base(flare_id)}); }

void KestGameBridge::send_buy_module(const String& module_type, const String& def_id) {
  send(msg::BuyModule{to_text(module_type), to_text(def_id)});
}

void KestGameBridge::send_sell_module(const String& module_type, const String& def_id) {
  send(msg::SellModule{to_text(module_type), to_text(def_id)});
}

void KestGameBridge::send_equip_module(int64_t hangar_slot, const String& module_type, int64_t module_slot,
                                       const String& def_id) {
  // The two slots have different widths: hangar_slot keeps 8 bits and module_slot 32, so -1 would
  // arrive as 255 and 4294967295 respectively.
  send(msg::EquipModule{u8(hangar_slot), to_text(module_type), u32(module_slot), to_text(def_id)});
}

void KestGameBridge::send_unequip_module(int64_t hangar_slot, const String& module_type, int64_t module_slot) {
  // The slots are narrowed exactly as in send_equip_module, so the same numbers name the same slot
  // in both requests.
  send(msg::UnequipModule{u8(hangar_slot), to_text(module_type), u32(module_slot)});
}

// All four chat requests share one message type; the channel value in its first field decides who
// is addressed.
void KestGameBridge::send_chat_global(const String& message) { send(msg::Chat{chat::Global{}, to_text(message)}); }

void KestGameBridge::send_chat_team(const String& message) { send(msg::Chat{chat::Team{}, to_text(message)}); }

void KestGameBridge::send_chat_squad(const String& message) { send(msg::Chat{chat::Squad{}, to_text(message)}); }

void KestGameBridge::send_chat_private(int64_t target_id, const String& message) {
  // Here the channel value itself carries the recipient's id.
  send(msg::Chat{chat::Private{u64(target_id)}, to_text(message)});
}

// The second field is always left empty, as scripts have no argument for it.
void KestGameBridge::send_tracker_docked(int64_t player_id) { send(msg::TrackerDocked{u64(player_id), std::nullopt}); }

void KestGameBridge::send_tracker_undocked(int64_t player_id, double x, double y, double heading, double velocity) {
  // These arguments arrive as doubles, and the casts are required: brace initialization rejects an
  // implicit narrowing from double to float.
  send(msg::TrackerUndocked{u64(player_id), static_cast<float>(x), static_cast<float>(y), static_cast<float>(heading),
                            static_cast<float>(velocity)});
}

void KestGameBridge::send_tracker_ship_change(int64_t player_id, const String& ship_def_id, int64_t error_check) {
  send(msg::TrackerShipChange{u64(player_id), to_text(ship_def_id), u32(error_check)});
}

void KestGameBridge::send_tracker_team_change(int64_t player_id, int64_t team_number) {
  // Only 8 bits of the team number are sent, so 256 would arrive as 0.
  send(msg::TrackerTeamChange{u64(player_id), u8(team_number)});
}

void KestGameBridge::send_tracker_score(int64_t player_id, int64_t score_award) {
  // Converted as signed, so a negative award such as -50 keeps its value.
  send(msg::TrackerScore{u64(player_id), i32(score_award)});
}

void KestGameBridge::send_tracker_ship_destroyed(int64_t player_id, int64_t killer_id, int64_t veteran_level,
                                                 int64_t total_bounty, int64_t veteran_bounty) {
  // The killer is sent as a plain number with no special case for negatives, unlike the target in
  // send_missile_fired. The level is cut to 8 unsigned bits, while both bounties stay signed.
  send(msg::TrackerShipDestroyed{u64(player_id), u64(killer_id), u8(veteran_level), i32(total_bounty),
                                 i32(veteran_bounty)});
}

void KestGameBridge::send_trade_request_prices(int64_t station_id) { send(msg::TradeRequestPrices{base(station_id)}); }

void KestGameBridge::send_trade_buy(int64_t station_id, const String& trade_good_id, int64_t quantity) {
  // The quantity is unsigned, so the direction of a trade lies in the message type and not in the
  // sign: -1 would be sent as 4294967295.
  send(msg::TradeBuy{base(station_id), to_text(trade_good_id), u32(quantity)});
}

void KestGameBridge::send_trade_sell(int64_t station_id, const String& trade_good_id, int64_t quantity) {
  send(msg::TradeSell{base(station_id), to_text(trade_good_id), u32(quantity)});
}

void KestGameBridge::send_squad_base_request_info(int64_t base_id) { send(msg::SquadBaseRequestInfo{base(base_id)}); }

void KestGameBridge::send_squad_base_damage(int64_t base_id, float damage) {
  send(msg::SquadBaseDamage{base(base_id), damage});
}

void KestGameBridge::send_jump_drive(float x, float y) { send(msg::JumpDrive{x, y}); }

void KestGameBridge::send_pickup_cargo(int64_t fire_id) { send(msg::PickupCargo{base(fire_id)}); }

void KestGameBridge::send_meteor_damage(int64_t meteor_id, int64_t player_id, int64_t error_check) {
  // The meteor id is unpacked as an entity id, while the player id beside it stays a plain number.
  send(msg::MeteorDamage{base(meteor_id), u64(player_id), u32(error_check)});
}

// Makes the requests callable from scripts. The first string in D_METHOD is the name scripts call,
// and the rest label the arguments in the order of the C++ parameters. No default values are
// given, so a script must pass every argument. A new request needs its line here as well as its
// declaration; the bridge_send_ methods are left out because the world calls them directly from
// C++.
void KestGameBridge::_bind_methods() {
  using godot::ClassDB;
  // clang-format off
  ClassDB::bind_method(D_METHOD("send_position", "player_id", "x", "y", "heading", "velocity", "keys", "cloak", "timestamp", "old_sector_x", "old_sector_y", "error_check", "drones"), &KestGameBridge::send_position);
  ClassDB::bind_method(D_METHOD("send_position_inactive"), &KestGameBridge::send_position_inactive);
  ClassDB::bind_method(D_METHOD("send_gun_fired", "player_id", "x", "y", "velocity", "rotation", "gun_type", "fire_id", "timestamp", "is_turret"), &KestGameBridge::send_gun_fired);
  ClassDB::bind_method(D_METHOD("send_missile_fired", "player_id", "x", "y", "velocity", "rotation", "missile_type", "fire_id", "timestamp", "target_id"), &KestGameBridge::send_missile_fired);
  ClassDB::bind_method(D_METHOD("send_gun_hit", "shooter_type", "shooter_id", "fire_id", "target_type", "target_id", "hit_shield", "shield_hp", "structure_hp"), &KestGameBridge::send_gun_hit);
  ClassDB::bind_method(D_METHOD("send_missile_hit", "shooter_type", "shooter_id", "fire_id", "target_type", "target_id", "hit_shield", "shield_hp", "structure_hp"), &KestGameBridge::send_missile_hit);
  ClassDB::bind_method(D_METHOD("send_special_activation", "shooter_type", "shooter_id", "special_type", "fire_id", "x", "y", "velocity", "rotation"), &KestGameBridge::send_special_activation);
  ClassDB::bind_method(D_METHOD("send_mine_hit", "mine_id"), &KestGameBridge::send_mine_hit);
  ClassDB::bind_method(D_METHOD("send_flare_retarget", "flare_id", "missile_ids"), &KestGameBridge::send_flare_retarget);
  ClassDB::bind_method(D_METHOD("send_flare_expired", "flare_id"), &KestGameBridge::send_flare_expired);
  ClassDB::bind_method(D_METHOD("send_buy_module", "module_type", "def_id"), &KestGameBridge::send_buy_module);
  ClassDB::bind_method(D_METHOD("send_sell_module", "module_type", "def_id"), &KestGameBridge::send_sell_module);
  ClassDB::bind_method(D_METHOD("send_equip_module", "hangar_slot", "module_type", "module_slot", "def_id"), &KestGameBridge::send_equip_module);
  ClassDB::bind_method(D_METHOD("send_unequip_module", "hangar_slot", "module_type", "module_slot"), &KestGameBridge::send_unequip_module);
  ClassDB::bind_method(D_METHOD("send_chat_global", "message"), &KestGameBridge::send_chat_global);
  ClassDB::bind_method(D_METHOD("send_chat_team", "message"), &KestGameBridge::send_chat_team);
  ClassDB::bind_method(D_METHOD("send_chat_squad", "message"), &KestGameBridge::send_chat_squad);
  ClassDB::bind_method(D_METHOD("send_chat_private", "target_id", "message"), &KestGameBridge::send_chat_private);
  ClassDB::bind_method(D_METHOD("send_tracker_docked", "player_id"), &KestGameBridge::send_tracker_docked);
  // Argument types come from the member pointer, so the strings here are labels only and do not
  // show that this request takes doubles.
  ClassDB::bind_method(D_METHOD("send_tracker_undocked", "player_id", "x", "y", "heading", "velocity"), &KestGameBridge::send_tracker_undocked);
  ClassDB::bind_method(D_METHOD("send_tracker_ship_change", "player_id", "ship_def_id", "error_check"), &KestGameBridge::send_tracker_ship_change);
  ClassDB::bind_method(D_METHOD("send_tracker_team_change", "player_id", "team_number"), &KestGameBridge::send_tracker_team_change);
  ClassDB::bind_method(D_METHOD("send_tracker_score", "player_id", "score_award"), &KestGameBridge::send_tracker_score);
  ClassDB::bind_method(D_METHOD("send_tracker_ship_destroyed", "player_id", "killer_id", "veteran_level", "total_bounty", "veteran_bounty"), &KestGameBridge::send_tracker_ship_destroyed);
  ClassDB::bind_method(D_METHOD("send_trade_request_prices", "station_id"), &KestGameBridge::send_trade_request_prices);
  ClassDB::bind_method(D_METHOD("send_trade_buy", "station_id", "trade_good_id", "quantity"), &KestGameBridge::send_trade_buy);
  ClassDB::bind_method(D_METHOD("send_trade_sell", "station_id", "trade_good_id", "quantity"), &KestGameBridge::send_trade_sell);
  ClassDB::bind_method(D_METHOD("send_squad_base_request_info", "base_id"), &KestGameBridge::send_squad_base_request_info);
  ClassDB::bind_method(D_METHOD("send_squad_base_damage", "base_id", "damage"), &KestGameBridge::send_squad_base_damage);
  ClassDB::bind_method(D_METHOD("send_jump_drive", "x", "y"), &KestGameBridge::send_jump_drive);
  ClassDB::bind_method(D_METHOD("send_pickup_cargo", "fire_id"), &KestGameBridge::send_pickup_cargo);
  ClassDB::bind_method(D_METHOD("send_meteor_damage", "meteor_id", "player_id", "error_check"), &KestGameBridge::send_meteor_damage);
  // clang-format on
}

}  // namespace kest::client::net
