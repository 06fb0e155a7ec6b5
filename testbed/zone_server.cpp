/*
 * Answers zone clients over a frame transport, decoding each payload as one client message. A
 * login token turns a session into a player; after that, on_frame passes the session's messages to
 * serve, which works on the player's copy of the account, and then writes that copy back to the
 * shared account book. Players, module inventories and docked marks are all keyed by session.
 * Messages from a session that has not joined get no answer.
 */
#include "testbed/zone_server.h"

#include <algorithm>
#include <chrono>

#include "core/def/loadout.h"
#include "protocol/snapshot.h"
#include "testbed/definitions.h"
#include "testbed/hangar_rules.h"

namespace kest::testbed {
namespace {

namespace cm = protocol::client_msg;
namespace sm = protocol::server_msg;
using protocol::ErrorReason;

// Wall-clock milliseconds, not a steady clock, so the value can jump if the system time is
// changed.
std::uint64_t now_ms() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

// The testbed's trade goods and their prices at every station.
const std::vector<protocol::TradeListing>& listings() {
  static const std::vector<protocol::TradeListing> goods = {
      {"food", 100, std::nullopt}, {"ore", 35, std::nullopt}, {"medicine", 120, std::nullopt}};
  return goods;
}

// An unknown good gives nullopt, which the trade branch of serve turns into an error reply.
std::optional<std::int64_t> price_of(const std::string& good) {
  for (const auto& listing : listings()) {
    if (listing.good == good) return listing.price;
  }
  return std::nullopt;
}

}  // namespace

// The handler captures `this`, and the session maps are declared after the transport and so
// constructed after it. The handler must not run before construction is complete.
ZoneServer::ZoneServer(ServerOptions options, AccountBook& accounts, std::uint64_t zone_id)
    : accounts_(accounts), zone_id_(zone_id),
      transport_(std::move(options),
                 [this](std::uint64_t session, const Bytes& payload) { on_frame(session, payload); }) {}

void ZoneServer::push(const protocol::ServerMsg& message, std::uint64_t session) {
  transport_.send(session, protocol::encode(message));
}

std::vector<protocol::ClientMsg> ZoneServer::messages() const {
  return decoded_received(transport_.log(), [](const Bytes& payload) { return protocol::decode_client_msg(payload); });
}

void ZoneServer::on_frame(std::uint64_t session, const Bytes& payload) {
  auto message = protocol::decode_client_msg(payload);
  // A payload that does not decode is dropped without a reply.
  if (!message) return;
  // Login is handled before the lookup, because join is what creates the players_ entry.
  if (const auto* login = std::get_if<cm::ZoneLogin>(&*message)) {
    join(session, login->token);
    return;
  }
  const auto player = players_.find(session);
  if (player == players_.end()) return;  // nothing is served before the join
  serve(session, player->second, *message);
  // This also runs after a refused request: the early returns in serve leave only its visitor.
  accounts_.update(player->second);
}

void ZoneServer::join(std::uint64_t session, const std::string& token) {
  auto account = accounts_.redeem(token);
  if (!account) {
    send(session, sm::ServerError{ErrorReason::Kicked});
    return;
  }
  // The player's older session goes before any list is built, so it is neither listed nor sent the
  // announcements below.
  drop_earlier_sessions(session, account->player_id);
  Account& player = players_[session] = *account;
  const AccountProfile& profile = player.profile;
  const bool flying = profile.arrival == Arrival::Flying;
  send(session, sm::Welcome{player.player_id, 0});
  send(session,
       sm::ZoneInfo{
           .zone_id = zone_id_, .width = 5000.0f, .height = 5000.0f, .objects = contents_.objects, .names = {}});
  send(session, sm::WorldSnapshot{protocol::encode_snapshot(contents_.state)});
  if (flying) {
    // A session may log in more than once, so an earlier docked mark has to be cleared.
    docked_.erase(session);
  } else {
    docked_.insert(session);
  }
  for (const auto& [other_session, other] : players_) {
    // The joining player is sent its own entry even when docked; other docked players are skipped.
    // If A flies and B is docked when C joins, C gets PlayerJoined for A and C, while the player
    // list further down names all three.
    if (docked_.contains(other_session) && other_session != session) continue;  // no ship in the zone
    send(session, sm::PlayerJoined{.pid = other.player_id,
                                   .name = other.profile.username,
                                   .x = other.profile.x,
                                   .y = other.profile.y,
                                   .team = other.profile.team,
                                   .ship_def_id = other.profile.ship_def_id});
  }
  // The selected slot can be empty, and then no loadout is sent.
  if (player.record.ships[player.record.selected_ship]) {
    send(session, sm::ServerLoadout{*player.record.ships[player.record.selected_ship]});
  }
  send(session, player_list());
  if (!flying) send(session, sm::TrackerDocked{player.player_id});
  // The others hear of the join only after the new player has been sent its own first messages.
  announce_join(session);
}

void ZoneServer::serve(std::uint64_t session, Account& account, const protocol::ClientMsg& message) {
  auto& record = account.record;
  // The branch is picked at compile time from the message type; a type without a branch gets no
  // reply. `return send(...)` ends the visitor after an error, so the checks in a branch must come
  // before its changes to the record.
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, cm::ClockRequest>) {
          send(session, sm::ClockReply{m.client_time_ms, now_ms()});
        } else if constexpr (std::is_same_v<M, cm::Chat>) {
          // No session is given, so this goes to the transport with session 0 rather than the
          // sender's number.
          push(sm::Chat{account.player_id, m.channel, m.message});
        } else if constexpr (std::is_same_v<M, cm::GunFired>) {
          push(sm::GunFired{core::CombatId{core::CombatId::Player{account.player_id}}, m.x, m.y, m.velocity, m.rotation,
                            m.gun_type, m.fire_id, m.timestamp, m.is_turret});
        } else if constexpr (std::is_same_v<M, cm::TrackerDocked>) {
          docked_.insert(session);
          // Only the other players are told; the sender gets no echo.
          relay(session, sm::TrackerDocked{account.player_id});
        } else if constexpr (std::is_same_v<M, cm::TrackerUndocked>) {
          docked_.erase(session);
          relay(session, sm::TrackerUndocked{account.player_id, m.x, m.y, m.heading, m.velocity});
        } else if constexpr (std::is_same_v<M, cm::BuyShip>) {
          const core::ShipDef* ship = definitions().find_ship(m.ship_def_id);
          // The range check comes first because the slot is used as an index below.
          if (m.slot >= record.ships.size() || ship == nullptr)
            return send(session, sm::ServerError{ErrorReason::InvalidSlot});
          if (record.ships[m.slot]) return send(session, sm::ServerError{ErrorReason::SlotOccupied});
          const auto cost = static_cast<std::int64_t>(ship->cost);
          if (record.funds < cost) return send(session, sm::ServerError{ErrorReason::InsufficientFunds});
          record.funds -= cost;
          record.ships[m.slot] = core::ShipLoadout::starter_for_ship(definitions(), m.ship_def_id);
          send(session, sm::ShipBought{m.slot, *record.ships[m.slot], record.funds});
        } else if constexpr (std::is_same_v<M, cm::SellShip>) {
          if (m.slot >= record.ships.size() || !record.ships[m.slot])
            return send(session, sm::ServerError{ErrorReason::InvalidSlot});
          const auto owned =
              std::count_if(record.ships.begin(), record.ships.end(), [](const auto& s) { return s.has_value(); });
          // A player keeps at least one ship.
          if (owned <= 1) return send(session, sm::ServerError{ErrorReason::CannotSellLastShip});
          // The definition is looked up while the slot is still filled, since reset() discards the
          // id. Half the cost is refunded, rounded down: 1001 gives 500. A ship without a
          // definition refunds nothing.
          const core::ShipDef* ship = definitions().find_ship(record.ships[m.slot]->ship_def_id);
          record.funds += ship != nullptr ? static_cast<std::int64_t>(ship->cost / 2) : 0;
          // The sold ship may be the selected one, and selected_ship is left as it is. Code that
          // reads that slot must therefore allow for an empty one, as join and the trade branch
          // do.
          record.ships[m.slot].reset();
          send(session, sm::ShipSold{m.slot, 0, record.funds});
        } else if constexpr (std::is_same_v<M, cm::SwapShip>) {
          if (m.slot >= record.ships.size() || !record.ships[m.slot])
            return send(session, sm::ServerError{ErrorReason::InvalidSlot});
          record.selected_ship = m.slot;
          send(session, sm::HangarSlotSwapped{m.slot, 0, record.funds});
        } else if constexpr (std::is_same_v<M, cm::BuyModule> || std::is_same_v<M, cm::SellModule>) {
          // The inventory is created empty on first use. It belongs to the session and is not part
          // of the account that on_frame writes back.
          auto& inventory = modules_[session];
          const auto done = std::is_same_v<M, cm::BuyModule> ? buy_module(record, inventory, m.module_type, m.def_id)
                                                             : sell_module(record, inventory, m.module_type, m.def_id);
          if (!done) return send(session, sm::ServerError{done.error()});
          send(session, sm::ModuleInventoryState{m.module_type, inventory[m.module_type], record.funds});
        } else if constexpr (std::is_same_v<M, cm::EquipModule> || std::is_same_v<M, cm::UnequipModule>) {
          if (m.hangar_slot >= record.ships.size() || !record.ships[m.hangar_slot]) {
            return send(session, sm::ServerError{ErrorReason::InvalidSlot});
          }
          auto& inventory = modules_[session];
          core::ShipLoadout& ship = *record.ships[m.hangar_slot];
          std::expected<std::vector<std::string>, ErrorReason> ids;
          if constexpr (std::is_same_v<M, cm::EquipModule>) {
            ids = equip_module(ship, inventory, m.module_type, m.module_slot, m.def_id);
          } else {
            ids = unequip_module(ship, inventory, m.module_type, m.module_slot);
          }
          // Equipping and unequipping both yield a list of ids or an error, so the two share one
          // reply path.
          if (!ids) return send(session, sm::ServerError{ids.error()});
          send(session, sm::HangarModules{m.hangar_slot, m.module_type, *ids});
          send(session, sm::ModuleInventoryState{m.module_type, inventory[m.module_type], record.funds});
        } else if constexpr (std::is_same_v<M, cm::TradeRequestPrices>) {
          send(session, sm::TradePrices{m.station_id, listings()});
        } else if constexpr (std::is_same_v<M, cm::TradeBuy> || std::is_same_v<M, cm::TradeSell>) {
          const auto price = price_of(m.trade_good_id);
          auto& ship = record.ships[record.selected_ship];
          // An unknown good and an empty selected slot get the same error.
          if (!price || !ship) return send(session, sm::ServerError{ErrorReason::NotEnoughCargo});
          const bool buying = std::is_same_v<M, cm::TradeBuy>;
          // The sign carries the direction, so one formula serves both ways. Buying 3 ore at 35
          // has units 3 and takes 105 from the funds; selling 3 has units -3, and subtracting -105
          // adds 105.
          const std::int64_t units = buying ? std::int64_t{m.quantity} : -std::int64_t{m.quantity};
          if (buying && record.funds < *price * units)
            return send(session, sm::ServerError{ErrorReason::InsufficientFunds});
          // Cargo changes before funds, so a refused cargo change costs nothing.
          if (auto changed = change_cargo(*ship, m.trade_good_id, units); !changed) {
            return send(session, sm::ServerError{changed.error()});
          }
          record.funds -= *price * units;
          send(session, sm::TradeOk{m.trade_good_id, m.quantity, record.funds});
          send(session, sm::HangarCargo{record.selected_ship, ship->cargo});
        }
      },
      message);
}

}  // namespace kest::testbed
