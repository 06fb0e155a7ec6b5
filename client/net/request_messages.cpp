/*
 * Maps a queued world request to the zone message it stands for. std::visit picks the overload for
 * the request's type, which builds the message and moves the request's texts into it. Two kinds of
 * request give nothing, so a caller has to check the result before sending.
 */
#include "client/net/request_messages.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace kest::client::net {

namespace {

namespace cm = protocol::client_msg;
namespace wr = world::world_request;

// Each overload takes its request by rvalue and returns Result, so a request type added to the
// variant needs an overload here before std::visit compiles.
struct ToMessage {
  using Result = std::optional<protocol::ClientMsg>;

  Result operator()(wr::ConnectGame&&) const { return std::nullopt; }
  Result operator()(wr::JoinZone&&) const { return std::nullopt; }
  Result operator()(wr::BuyShip&& r) const {
    // The cast narrows to eight bits, so a slot arrives unchanged only from 0 to 255.
    return cm::BuyShip{std::move(r.ship_def_id), static_cast<std::uint8_t>(r.slot)};
  }
  Result operator()(wr::SellShip&& r) const { return cm::SellShip{r.slot}; }
  Result operator()(wr::SwapSlot&& r) const { return cm::SwapShip{r.slot}; }
  Result operator()(wr::Docked&& r) const {
    cm::TrackerDocked message{r.player_id, std::nullopt};
    // An empty name stays nullopt, so the message says there is no name instead of carrying an
    // empty one.
    if (!r.station_name.empty()) message.station_name = std::move(r.station_name);
    return message;
  }
  Result operator()(wr::Undocked&& r) const {
    return cm::TrackerUndocked{r.player_id, r.x, r.y, r.heading, r.velocity};
  }
  Result operator()(wr::Position&& r) const {
    cm::Position message;
    message.player_id = r.player_id;
    message.x = r.x;
    message.y = r.y;
    message.heading = r.heading;
    message.velocity = r.velocity;
    message.keys = std::move(r.keys);
    message.cloak = std::move(r.cloak);
    message.timestamp = r.timestamp_ms;
    return message;
  }
  Result operator()(wr::TeamChange&& r) const { return cm::TrackerTeamChange{r.player_id, r.team}; }
  Result operator()(wr::ShipChange&& r) const {
    // The last field is a constant 0, not taken from the request.
    return cm::TrackerShipChange{r.player_id, std::move(r.ship_def_id), 0};
  }
  Result operator()(wr::BuyModule&& r) const { return cm::BuyModule{std::move(r.module_type), std::move(r.def_id)}; }
  Result operator()(wr::SellModule&& r) const { return cm::SellModule{std::move(r.module_type), std::move(r.def_id)}; }
  Result operator()(wr::EquipModule&& r) const {
    return cm::EquipModule{r.hangar_slot, std::move(r.module_type), r.module_slot, std::move(r.def_id)};
  }
  Result operator()(wr::UnequipModule&& r) const {
    return cm::UnequipModule{r.hangar_slot, std::move(r.module_type), r.module_slot};
  }
  Result operator()(wr::TradePrices&& r) const { return cm::TradeRequestPrices{core::unpack_entity_id(r.station_id)}; }
  Result operator()(wr::TradeBuy&& r) const {
    return cm::TradeBuy{core::unpack_entity_id(r.station_id), std::move(r.trade_good_id), r.quantity};
  }
  Result operator()(wr::TradeSell&& r) const {
    return cm::TradeSell{core::unpack_entity_id(r.station_id), std::move(r.trade_good_id), r.quantity};
  }
};

}  // namespace

std::optional<protocol::ClientMsg> zone_message_for(world::WorldRequest request) {
  // The move is required, not just cheaper: the overloads take rvalues, and an lvalue request
  // would match none of them.
  return std::visit(ToMessage{}, std::move(request));
}

}  // namespace kest::client::net
