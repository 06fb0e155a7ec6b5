/*
 * Turns one decoded server message into changes of the client world. `dispatch_server_msg` visits
 * the message with a short-lived `ZoneDispatch`; overload resolution picks the handler by message
 * type, and the handler passes the fields to the world functions inside `edit`, which holds the
 * world's record while they run. Kinds that are treated alike meet in a private helper such as
 * `position` or `hit`. Handlers may move texts out of the message, so it is spent after the visit.
 * The ignored kinds are listed once, and both the empty handler and `acts_on_server_msg` follow
 * from that list.
 */
#include "client/net/zone_dispatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>
#include <variant>

#include "client/world/docking.h"
#include "client/world/hangar.h"
#include "client/world/inventory.h"
#include "client/world/kest_world.h"
#include "client/world/player_registry.h"
#include "client/world/projectiles.h"
#include "client/world/requests.h"
#include "client/world/ship_nodes.h"
#include "client/world/stations.h"
#include "client/world/trade.h"
#include "client/world/zone_content.h"
#include "client/world/zone_reset.h"
#include "engine/core/utility_functions.h"

namespace kest::client::net {

namespace zone_values {

// `find_first_of` takes "C1" as a set of characters, not as a word, so either one alone is enough.
// That test comes first and wins over the other: "S1" gives 2, "S" gives 1 and an empty text gives
// 0. Only upper-case letters match.
std::int64_t cloak_status(std::string_view cloak) {
  if (cloak.find_first_of("C1") != std::string_view::npos) return 2;
  return cloak.find('S') != std::string_view::npos ? 1 : 0;
}

// Uses the same packing as `packed` below, so the text and the number made from one id agree.
std::string packed_id_text(const core::BaseId& id) { return std::to_string(core::pack_entity_id(id)); }

// The table is indexed, unchecked, by the number of the variant's alternative. Its order and
// length must therefore follow the alternatives of `ChatChannel`; a channel added there needs its
// name here at the same position.
std::string_view chat_channel_name(const protocol::ChatChannel& channel) {
  static constexpr std::array<std::string_view, 7> names = {"Global", "Private", "Team", "Squad",
                                                            "Arena",  "War",     "Staff"};
  return names[channel.index()];
}

// A text that holds quotes cannot be mistaken for the end of its entry: a"b comes out as "a\"b".
// An empty list gives []. Other characters, line breaks included, pass through as they are.
std::string debug_list(std::span<const std::string> texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    for (const char c : texts[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "]";
}

// The largest finite float has 39 digits before the point, so with a sign and the terminator it
// still fits the 64 characters. The clamp turns a negative error result into an empty text and
// keeps the length within the buffer. Small negative values keep their sign: -0.4 gives "-0".
std::string rounded_number_text(float value) {
  std::array<char, 64> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(value));
  return std::string(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 63)));
}

}  // namespace zone_values

namespace {

namespace sm = protocol::server_msg;
using world::WorldRecord;
using zone_values::packed_id_text;

std::uint64_t packed(const core::BaseId& id) { return core::pack_entity_id(id); }

void print_net(const std::string& line) { godot::print(godot::String("[net] " + line)); }

// The message kinds the client decodes and discards whole.
template <class Message>
inline constexpr bool is_ignored =
    std::is_same_v<Message, sm::Clock> || std::is_same_v<Message, sm::NewsBounty> ||
    std::is_same_v<Message, sm::NewsSquadBaseKill> || std::is_same_v<Message, sm::NewsSquadBaseUpgrade> ||
    std::is_same_v<Message, sm::NewsTransfer> || std::is_same_v<Message, sm::NewsNewbieBash> ||
    std::is_same_v<Message, sm::PriceChange> || std::is_same_v<Message, sm::PriceChangeExpired> ||
    std::is_same_v<Message, sm::DeathmatchBaseHealth> || std::is_same_v<Message, sm::DeathmatchNewGame> ||
    std::is_same_v<Message, sm::DeathmatchEndGame> || std::is_same_v<Message, sm::RaceNewGame> ||
    std::is_same_v<Message, sm::RaceFinished> || std::is_same_v<Message, sm::RaceEnded> ||
    std::is_same_v<Message, sm::SquadWarStarting> || std::is_same_v<Message, sm::SquadWarBegin> ||
    std::is_same_v<Message, sm::SquadWarModeEnded> || std::is_same_v<Message, sm::SquadWarInProgress> ||
    std::is_same_v<Message, sm::KingOfTheFlag> || std::is_same_v<Message, sm::NeutralShip> ||
    std::is_same_v<Message, sm::AdminMute> || std::is_same_v<Message, sm::AdminTransfer> ||
    std::is_same_v<Message, sm::AdminActionOk> || std::is_same_v<Message, sm::AdminActionFailed> ||
    std::is_same_v<Message, sm::Reserved79>;

// Expands over the alternative numbers of `ServerMsg` and puts one flag per message kind at that
// kind's own number: false for an ignored kind, true for one with a handler.
template <std::size_t... Index>
constexpr std::array<bool, sizeof...(Index)> acted_on_kinds(std::index_sequence<Index...>) {
  return {!is_ignored<std::variant_alternative_t<Index, protocol::ServerMsg>>...};
}
// Computed at compile time and sized by the variant, so it grows with each new message kind. A new
// kind that is neither listed in `is_ignored` nor given a handler does not go unnoticed: the
// `std::visit` at the end of the file no longer compiles.
constexpr auto kActedOn = acted_on_kinds(std::make_index_sequence<std::variant_size_v<protocol::ServerMsg>>());

// One handler per message kind; each holds the world for its one operation.
class ZoneDispatch {
 public:
  // The pointer is borrowed for the one visit and may be null; handlers that reach past `edit`
  // have to check it themselves.
  explicit ZoneDispatch(KestWorld* world) : world_(world) {}

  // `Message` is deduced as the plain type only for an rvalue; for an lvalue it would be a
  // reference type, which `is_ignored` does not match. For kinds with a handler the constraint
  // fails, so this template never competes with them.
  template <class Message>
  requires is_ignored<Message>
  void operator()(Message&&) const {}

  void operator()(sm::Position&& m) const { position(m); }
  void operator()(sm::PositionWithStatus&& m) const { position(m); }

  // Adds the ship, except when the local player's ship is already there. The progress line comes
  // first, so it appears without a world too, and it has to read the name before the edit below
  // moves it away.
  void operator()(sm::PlayerJoined&& m) const {
    print_net("PlayerJoined pid=" + std::to_string(m.pid) + " name='" + m.name + "' team=" + std::to_string(m.team) +
              " pos=(" + zone_values::rounded_number_text(m.x) + "," + zone_values::rounded_number_text(m.y) + ")");
    // Needed because the next step calls `with_record` directly to get an answer back, past the
    // null check in `edit`.
    if (world_ == nullptr) return;
    // Both conditions must hold: a join of the local player whose ship does not exist yet still
    // creates it, and a join of another player is passed on whether or not a ship with that id
    // exists.
    const bool local_ship_exists = world_->with_record("PlayerJoined", [&](const WorldRecord& w) {
      return world::is_local_player(w, m.pid) && w.game_state.ship_by_id(m.pid) != nullptr;
    });
    if (local_ship_exists) {
      print_net("skipping PlayerJoined for local player (ship already exists)");
      return;
    }
    edit("PlayerJoined", [&](WorldRecord& w) {
      world::add_ship(w, m.pid, std::move(m.name), m.team, std::move(m.ship_def_id), m.x, m.y, m.invuln_timer);
    });
  }

  void operator()(sm::PlayerLeft&& m) const {
    print_net("PlayerLeft pid=" + std::to_string(m.pid));
    edit("PlayerLeft", [&](WorldRecord& w) { world::player_left(w, m.pid); });
  }

  void operator()(sm::Welcome&& m) const {
    edit("Welcome", [&](WorldRecord& w) { world::assign_local_player(w, m.local_player_id, m.second_id); });
  }

  // Goes to the world object rather than to its record, so there is no `edit` here and the null
  // check is written out.
  void operator()(sm::ClockReply&& m) const {
    if (world_ != nullptr) world_->forward_clock_reply(m.client_time, static_cast<std::int64_t>(m.server_time));
  }

  // `pending_reply` is assigned, not queued: a reply that arrives while an earlier one is still
  // there replaces it. The same goes for `ActionAck` and the hangar replies.
  void operator()(sm::ReplyCode&& m) const {
    edit("ReplyCode", [&](WorldRecord& w) { w.pending_reply = world::pending_reply::ReplyCode{m.code}; });
  }

  void operator()(sm::ServerError&& m) const {
    edit("ServerError",
         [&](WorldRecord& w) { world::set_last_server_error(w, protocol::error_reason_name(m.reason)); });
  }

  // All rows are merged while the record is held once. Rows are only added or updated here; a
  // player absent from the list is not removed by this handler.
  void operator()(sm::PlayerList&& m) const {
    edit("PlayerList", [&](WorldRecord& w) {
      for (protocol::PlayerInfo& row : m.players) {
        world::upsert_player_entry(w, row.player_id, std::move(row.name), row.team, row.score, row.bounty);
      }
    });
  }

  // The reset runs first as its own operation, then each object is spawned in another one, so the
  // record is released between objects. Spawning has to follow the reset, since the objects belong
  // to the zone it sets up.
  void operator()(sm::ZoneInfo&& m) const {
    edit("ZoneInfo", [&](WorldRecord& w) { world::reset_zone(w, m.width, m.height); });
    for (protocol::ZoneObject& object : m.objects) {
      // Only a nav point carries a destination; the other kinds get an empty one. The pointer is
      // not const so that the text can be moved out.
      auto* nav_point = std::get_if<protocol::zone_object_kind::NavPoint>(&object.kind);
      world::ZoneObjectSpec fields{static_cast<std::int64_t>(packed(object.id)),
                                   std::move(object.name),
                                   std::string(protocol::zone_object_kind_name(object.kind)),
                                   object.x,
                                   object.y,
                                   object.level,
                                   nav_point != nullptr ? std::move(nav_point->destination) : std::string(),
                                   object.team};
      edit("ZoneInfo", [&](WorldRecord& w) { world::spawn_zone_object(w, fields); });
    }
  }

  // A gun shot has no target, hence -1. The flag after it is false here and true for a missile,
  // and the last one is the turret flag, which a missile passes as false.
  void operator()(sm::GunFired&& m) const {
    edit("GunFired", [&](WorldRecord& w) {
      world::add_projectile(w, shot(m.fire_id, m.shooter, m.x, m.y, m.velocity, m.heading, std::move(m.gun_def_id)), -1,
                            false, m.is_turret);
    });
  }

  void operator()(sm::MissileFired&& m) const {
    // A missing target becomes -1, while target 42 stays 42. The world functions take signed ids,
    // so an id above the signed 64-bit range would turn negative here.
    const std::int64_t target = m.target ? static_cast<std::int64_t>(*m.target) : -1;
    edit("MissileFired", [&](WorldRecord& w) {
      world::add_projectile(w, shot(m.fire_id, m.shooter, m.x, m.y, m.velocity, m.heading, std::move(m.missile_def_id)),
                            target, true, false);
    });
  }

  void operator()(sm::MissilePosition&& m) const {
    edit("MissilePosition", [&](WorldRecord& w) {
      world::update_missile_position(w, packed(m.fire_id), m.x, m.y, m.velocity, m.heading);
    });
  }

  void operator()(sm::GunHit&& m) const { hit(m.fire_id, m.hit); }
  void operator()(sm::MissileHit&& m) const { hit(m.fire_id, m.hit); }

  void operator()(sm::SpecialActivation&& m) const {
    edit("SpecialActivation", [&](WorldRecord& w) {
      world::add_special_projectile(
          w, shot(m.fire_id, m.shooter, m.x, m.y, m.velocity, m.heading, std::move(m.special_def_id)));
    });
  }

  void operator()(sm::ProjectileRemoved&& m) const { remove_projectile(m.fire_id); }
  void operator()(sm::ProjectileExpired&& m) const { remove_projectile(m.fire_id); }

  void operator()(sm::FlareRetarget&& m) const {
    edit("FlareRetarget", [&](WorldRecord& w) {
      world::apply_flare_retarget(w, packed(m.flare_fire_id), world::collect_packed_ids(m.missile_fire_ids));
    });
  }

  // A joined and a spawned AI ship are handled exactly alike, and both run under the operation
  // name "AiShipJoined".
  void operator()(sm::AiShipJoined&& m) const {
    ai_ship(m.ai_ship_id, std::move(m.name), std::move(m.ship_def_id), m.team, m.owner, m.x, m.y, m.invuln_timer);
  }
  void operator()(sm::AiShipSpawned&& m) const {
    ai_ship(m.ai_ship_id, std::move(m.name), std::move(m.ship_def_id), m.team, m.owner, m.x, m.y, m.invuln_timer);
  }

  void operator()(sm::WorldSnapshot&& m) const {
    print_net("WorldSnapshot (" + std::to_string(m.snapshot.size()) + " bytes)");
    // `*world_` may be dereferenced in the body because `edit` runs it only when the pointer is
    // not null. The debris handler relies on the same rule.
    edit("WorldSnapshot", [&](WorldRecord& w) { world::apply_snapshot(w, *world_, m.snapshot); });
  }

  void operator()(sm::StationAggro&& m) const {
    edit("StationAggro",
         [&](WorldRecord& w) { world::update_station_aggro(w, packed(m.station), std::move(m.kos_ids)); });
  }

  // Works in two operations: the ship of whoever docked is removed first, then the docked station
  // is filled in if it was the local player.
  void operator()(sm::TrackerDocked&& m) const {
    print_net("TrackerDocked pid=" + std::to_string(m.pid));
    edit("TrackerDocked", [&](WorldRecord& w) { world::remove_docked_ship(w, m.pid); });
    edit("TrackerDocked", [&](WorldRecord& w) {
      // A station already recorded (0 or above) is kept, so this is only a fallback. It takes the
      // first station of the game state, not one from the message, and leaves -1 when there are no
      // stations.
      if (!world::is_local_player(w, m.pid) || w.docked_station >= 0) return;
      const auto& stations = w.game_state.stations;
      w.docked_station = stations.empty() ? -1 : static_cast<std::int64_t>(packed(stations.front().id));
    });
  }

  void operator()(sm::TrackerUndocked&& m) const {
    edit("TrackerUndocked",
         [&](WorldRecord& w) { world::restore_undocked_ship(w, m.player_id, m.x, m.y, m.heading, m.velocity); });
  }

  void operator()(sm::TrackerShipChange&& m) const {
    edit("TrackerShipChange", [&](WorldRecord& w) { world::update_ship_def(w, m.player_id, m.ship_def_id); });
  }

  void operator()(sm::TrackerTeamChange&& m) const {
    edit("TrackerTeamChange", [&](WorldRecord& w) { world::update_ship_team(w, m.player_id, m.team); });
  }

  // Score and bounty arrive in separate messages but share one world function; each handler passes
  // 0 in the other's place.
  void operator()(sm::TrackerScore&& m) const {
    edit("TrackerScore",
         [&](WorldRecord& w) { world::update_tracker_stats(w, m.player_id, m.score_delta, 0, false, false); });
  }

  void operator()(sm::TrackerShipDestroyed&& m) const {
    edit("TrackerShipDestroyed",
         [&](WorldRecord& w) { world::mark_ship_destroyed(w, m.player_id, m.killer_id, m.bounty); });
  }

  void operator()(sm::TrackerBounty&& m) const {
    edit("TrackerBounty",
         [&](WorldRecord& w) { world::update_tracker_stats(w, m.player_id, 0, m.bounty, false, false); });
  }

  void operator()(sm::StationCaptured&& m) const {
    edit("StationCaptured", [&](WorldRecord& w) { world::station_captured(w, packed(m.station), m.new_team); });
  }

  void operator()(sm::StationDestroyed&& m) const {
    edit("StationDestroyed", [&](WorldRecord& w) { world::station_destroyed(w, packed(m.station)); });
  }

  void operator()(sm::Chat&& m) const {
    // Only a private line names a recipient; the other channels pass -1 as the target.
    const auto* direct = std::get_if<protocol::chat_channel::Private>(&m.channel);
    const std::int64_t target = direct != nullptr ? static_cast<std::int64_t>(direct->target) : -1;
    edit("Chat", [&](WorldRecord& w) {
      world::push_chat_line(w, m.sender_id, std::string(zone_values::chat_channel_name(m.channel)), target,
                            std::move(m.text));
    });
  }

  void operator()(sm::ServerText&& m) const {
    edit("ServerText", [&](WorldRecord& w) { world::push_server_text(w, std::move(m.text)); });
  }

  void operator()(sm::SquadBaseSpawned&& m) const {
    edit("SquadBaseSpawned", [&](WorldRecord& w) { world::spawn_squad_base(w, packed_id_text(m.base), m.x, m.y); });
  }

  void operator()(sm::SquadBaseDestroyed&& m) const { destroy_squad_base(m.base); }
  void operator()(sm::SquadBaseRemoved&& m) const { destroy_squad_base(m.base); }

  void operator()(sm::TradePrices&& m) const {
    edit("TradePrices", [&](WorldRecord& w) {
      world::store_trade_prices(w, packed(m.station_id), world::clone_trade_listings(m.listings));
    });
  }

  void operator()(sm::TradeOk&& m) const {
    // Overwrites the balance with the amount in the message instead of adding a difference, so a
    // repeated reply does no harm to it.
    edit("TradeOk", [&](WorldRecord& w) { w.funds = m.funds; });
  }

  void operator()(sm::HangarCargo&& m) const {
    edit("HangarCargo", [&](WorldRecord& w) { world::set_hangar_slot_cargo(w, m.hangar_slot, std::move(m.cargo)); });
  }

  void operator()(sm::ModuleInventoryState&& m) const {
    // Has to stay ahead of the edit, which moves the type and the inventory out of the message;
    // printed afterwards they could come out empty.
    print_net("ModuleInventoryState type=" + m.type + " inv=" + zone_values::debug_list(m.inv) +
              " funds=" + std::to_string(m.funds));
    edit("ModuleInventoryState",
         [&](WorldRecord& w) { world::set_module_inventory(w, std::move(m.type), std::move(m.inv), m.funds); });
  }

  void operator()(sm::HangarModules&& m) const {
    edit("HangarModules", [&](WorldRecord& w) {
      world::apply_module_slot_update(w, m.hangar_slot, m.module_kind, std::move(m.definition_ids));
    });
  }

  void operator()(sm::ActionAck&&) const {
    edit("ActionAck", [](WorldRecord& w) { w.pending_reply = world::pending_reply::ActionAck{}; });
  }

  // The loadout and the reply are applied under one hold of the record. The loadout is passed
  // without a move because the reply still reads its ship definition id.
  void operator()(sm::ShipBought&& m) const {
    edit("ShipBought", [&](WorldRecord& w) {
      world::set_hangar_slot_loadout(w, m.hangar_slot, m.loadout);
      hangar_reply(w, world::pending_reply::ShipBought{m.loadout.ship_def_id, m.hangar_slot, m.funds});
    });
  }

  void operator()(sm::ShipSold&& m) const {
    edit("ShipSold", [&](WorldRecord& w) {
      hangar_reply(w, world::pending_reply::ShipSold{m.hangar_slot, m.unused_i64, m.funds});
    });
  }

  void operator()(sm::HangarSlotSwapped&& m) const {
    edit("HangarSlotSwapped", [&](WorldRecord& w) {
      hangar_reply(w, world::pending_reply::SlotSwapped{m.hangar_slot, m.unused_i64, m.funds});
    });
  }

  // Cargo is keyed by its packed `fire_id`; `CargoRemoved` packs the same field, which is how it
  // finds the cargo again.
  void operator()(sm::CargoSpawned&& m) const {
    edit("CargoSpawned",
         [&](WorldRecord& w) { world::spawn_cargo(w, packed(m.fire_id), m.trade_good_id, m.quantity, m.x, m.y); });
  }

  void operator()(sm::CargoRemoved&& m) const {
    edit("CargoRemoved", [&](WorldRecord& w) { world::remove_cargo(w, packed(m.fire_id)); });
  }

  void operator()(sm::SquadBaseInfo&& m) const {
    edit("SquadBaseInfo", [&](WorldRecord& w) {
      world::update_squad_base_info(
          w, packed_id_text(m.base),
          world::SquadBaseInfo{m.x, m.y, m.level, m.structure_hp, std::move(m.guns), m.shield_level, m.missile_ammo});
    });
  }

  void operator()(sm::SquadBaseActionOk&& m) const {
    edit("SquadBaseActionOk",
         [&](WorldRecord& w) { world::squad_base_action_ok(w, packed_id_text(m.base), m.action, m.new_value); });
  }

  void operator()(sm::MeteorSpawned&& m) const {
    edit("MeteorSpawned", [&](WorldRecord& w) {
      world::spawn_meteor(w, world::MeteorSpawn{packed_id_text(m.meteor_id), m.heading, std::move(m.target_name),
                                                m.meteor_type, m.life, m.time_elapsed});
    });
  }

  void operator()(sm::MeteorLife&& m) const {
    edit("MeteorLife", [&](WorldRecord& w) { world::update_meteor_life(w, packed_id_text(m.meteor_id), m.life); });
  }

  void operator()(sm::MeteorDestroyed&& m) const {
    edit("MeteorDestroyed", [&](WorldRecord& w) { world::destroy_meteor(w, packed_id_text(m.meteor_id), m.killer); });
  }

  void operator()(sm::ServerLoadout&& m) const {
    edit("ServerLoadout", [&](WorldRecord& w) { w.server_loadout = std::move(m.loadout); });
  }

  void operator()(sm::ShipStats&& m) const {
    edit("ShipStats", [&](WorldRecord& w) {
      // Stats for a ship the game state does not hold are dropped without a trace. Otherwise both
      // values replace the old ones.
      if (core::Ship* ship = w.game_state.ship_by_id(m.ship_id)) {
        ship->shield = m.shield_hp;
        ship->structure = m.structure_hp;
      }
    });
  }

  void operator()(sm::DebrisSpawned&& m) const {
    edit("DebrisSpawned", [&](WorldRecord& w) {
      world::spawn_debris(w, *world_,
                          world::DebrisSpawn{m.debris_id, static_cast<std::int64_t>(m.owner_id), m.visual_id,
                                             std::move(m.ship_def_id), m.x, m.y, m.heading});
    });
  }

  void operator()(sm::DebrisRemoved&& m) const {
    edit("DebrisRemoved", [&](WorldRecord& w) { world::remove_debris(w, m.debris_id); });
  }

 private:
  // Runs `body` on the world's record, holding it for that one operation.
  template <class Body>
  void edit(const char* operation, Body&& body) const {
    // Without a world the body never runs, so the handler changes nothing and moves nothing out of
    // the message. The body's result is dropped, which is why `PlayerJoined` calls `with_record`
    // itself when it needs one.
    if (world_ != nullptr) world_->with_record(operation, std::forward<Body>(body));
  }

  // A template because the two position messages are separate types; whatever it reads must exist
  // in both. The key list is moved out, so a report can be applied only once.
  template <class Report>
  void position(Report& m) const {
    edit("Position", [&](WorldRecord& w) {
      world::update_position(w, m.player_id, zone_values::cloak_status(m.cloak), m.timestamp, std::move(m.keys), m.x,
                             m.y, m.heading, m.velocity);
    });
  }

  // Splits the shooter into a type code and a packed id, the pair in which `hit` also passes its
  // target. The definition id is taken by value so that callers can move their text in.
  static world::ShotReport shot(const core::BaseId& fire_id, const core::CombatId& shooter, float x, float y,
                                float velocity, float heading, std::string def_id) {
    return world::ShotReport{
        packed(fire_id), shooter.type_code(), static_cast<std::int64_t>(shooter.packed_id()), x, y, velocity,
        heading,         std::move(def_id)};
  }

  void hit(const core::BaseId& fire_id, const protocol::HitInfo& hit) const {
    edit("Hit", [&](WorldRecord& w) {
      world::apply_hit(w, hit.target.type_code(), static_cast<std::int64_t>(hit.target.packed_id()), packed(fire_id),
                       hit.hit_shield, hit.shield_hp, hit.structure_hp);
    });
  }

  void remove_projectile(const core::BaseId& fire_id) const {
    edit("ProjectileRemoved", [&](WorldRecord& w) { world::remove_projectile(w, packed(fire_id)); });
  }

  void ai_ship(std::uint64_t id, std::string name, std::string ship_def_id, std::uint8_t team,
               std::optional<std::uint64_t> owner, float x, float y, float invuln_timer) const {
    world::NewShip ship{
        id, std::move(name), team, std::move(ship_def_id), core::ShipOrigin::Ai, std::nullopt, std::nullopt, x,
        y,  invuln_timer};
    // An absent owner and an owner of 0 both count as none and leave `owner_id` unset; owner 42 is
    // stored as 42.
    if (owner.value_or(0) > 0) ship.owner_id = owner;
    edit("AiShipJoined", [&](WorldRecord& w) { world::add_ai_ship(w, std::move(ship)); });
  }

  void destroy_squad_base(const core::BaseId& base) const {
    edit("SquadBaseDestroyed", [&](WorldRecord& w) { world::destroy_squad_base(w, packed_id_text(base)); });
  }

  // The hangar update of a ship or slot reply, then the reply for the screen.
  static void hangar_reply(WorldRecord& w, world::PendingReply reply) {
    // The update must come first: it reads the reply, which the next line moves into the record.
    world::apply_hangar_update(w, reply);
    w.pending_reply = std::move(reply);
  }

  KestWorld* world_;
};

}  // namespace

// The wire index is taken as the number of the alternative in `ServerMsg`. The size check comes
// first, so an index past the last kind gives false instead of reading beyond the table.
bool acts_on_server_msg(std::size_t wire_index) { return wire_index < kActedOn.size() && kActedOn[wire_index]; }

void dispatch_server_msg(KestWorld* world, protocol::ServerMsg&& message) {
  // The message is passed on as an rvalue because the handlers take `&&` parameters and move texts
  // out of it; the caller must not read it afterwards.
  std::visit(ZoneDispatch(world), std::move(message));
}

}  // namespace kest::client::net
