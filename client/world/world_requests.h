// What the world hands to the network side and what waits in it for the
// screens: the outgoing request queue's entries, the one-slot reply mailbox,
// and the entries of the chat, server-text and notice inboxes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace kest::client::world {

namespace world_request {
struct ConnectGame {
  std::string host;
  std::int64_t port = 0;
  bool operator==(const ConnectGame&) const = default;
};
struct JoinZone {
  std::string token;
  bool operator==(const JoinZone&) const = default;
};
struct BuyShip {
  std::string ship_def_id;
  std::int64_t slot = 0;  // as the script gave it
  bool operator==(const BuyShip&) const = default;
};
struct SellShip {
  std::uint8_t slot = 0;
  bool operator==(const SellShip&) const = default;
};
struct SwapSlot {
  std::uint8_t slot = 0;
  bool operator==(const SwapSlot&) const = default;
};
struct Docked {
  std::uint64_t player_id = 0;
  std::string station_name;  // empty when there is none
  bool operator==(const Docked&) const = default;
};
struct Undocked {
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  bool operator==(const Undocked&) const = default;
};
struct Position {
  std::uint64_t player_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float velocity = 0.0f;
  std::string keys;
  std::string cloak;
  std::uint64_t timestamp_ms = 0;  // wall clock, milliseconds since the Unix epoch
  bool operator==(const Position&) const = default;
};
struct TeamChange {
  std::uint64_t player_id = 0;
  std::uint8_t team = 0;
  bool operator==(const TeamChange&) const = default;
};
struct ShipChange {
  std::uint64_t player_id = 0;
  std::string ship_def_id;
  bool operator==(const ShipChange&) const = default;
};
struct BuyModule {
  std::string module_type;
  std::string def_id;
  bool operator==(const BuyModule&) const = default;
};
struct SellModule {
  std::string module_type;
  std::string def_id;
  bool operator==(const SellModule&) const = default;
};
struct EquipModule {
  std::uint8_t hangar_slot = 0;
  std::string module_type;
  std::uint32_t module_slot = 0;
  std::string def_id;
  bool operator==(const EquipModule&) const = default;
};
struct UnequipModule {
  std::uint8_t hangar_slot = 0;
  std::string module_type;
  std::uint32_t module_slot = 0;
  bool operator==(const UnequipModule&) const = default;
};
struct TradePrices {
  std::uint64_t station_id = 0;  // PackedEntityId as the script gave it
  bool operator==(const TradePrices&) const = default;
};
struct TradeBuy {
  std::uint64_t station_id = 0;
  std::string trade_good_id;
  std::uint32_t quantity = 0;
  bool operator==(const TradeBuy&) const = default;
};
struct TradeSell {
  std::uint64_t station_id = 0;
  std::string trade_good_id;
  std::uint32_t quantity = 0;
  bool operator==(const TradeSell&) const = default;
};
}  // namespace world_request

// One request to the zone server (or, for ConnectGame, to the socket); the
// socket turns each into its zone message in queue order.
using WorldRequest =
    std::variant<world_request::ConnectGame, world_request::JoinZone, world_request::BuyShip, world_request::SellShip,
                 world_request::SwapSlot, world_request::Docked, world_request::Undocked, world_request::Position,
                 world_request::TeamChange, world_request::ShipChange, world_request::BuyModule,
                 world_request::SellModule, world_request::EquipModule, world_request::UnequipModule,
                 world_request::TradePrices, world_request::TradeBuy, world_request::TradeSell>;

namespace pending_reply {
struct None {
  bool operator==(const None&) const = default;
};
struct ZoneTokenDenied {
  std::string reason;
  bool operator==(const ZoneTokenDenied&) const = default;
};
struct Banned {
  std::string duration;
  bool operator==(const Banned&) const = default;
};
struct PasswordChanged {
  bool operator==(const PasswordChanged&) const = default;
};
struct PasswordChangeFailed {
  bool operator==(const PasswordChangeFailed&) const = default;
};
struct ReplyCode {
  std::uint32_t code = 0;
  bool operator==(const ReplyCode&) const = default;
};
struct ServerError {
  std::string reason;
  bool operator==(const ServerError&) const = default;
};
struct LoginFailed {
  std::string reason;
  bool operator==(const LoginFailed&) const = default;
};
struct Welcome {
  std::uint64_t local_player_id = 0;
  std::uint64_t second = 0;
  bool operator==(const Welcome&) const = default;
};
struct ActionAck {
  bool operator==(const ActionAck&) const = default;
};
struct ShipBought {
  std::string ship_def_id;
  std::uint8_t slot = 0;
  std::int64_t funds = 0;
  bool operator==(const ShipBought&) const = default;
};
struct ShipSold {
  std::uint8_t slot = 0;
  std::int64_t second = 0;
  std::int64_t funds = 0;
  bool operator==(const ShipSold&) const = default;
};
struct SlotSwapped {
  std::uint8_t slot = 0;
  std::int64_t second = 0;
  std::int64_t funds = 0;
  bool operator==(const SlotSwapped&) const = default;
};
// A sign-up typed into the menu was refused (its name is taken).
struct SignupFailed {
  std::string reason;
  bool operator==(const SignupFailed&) const = default;
};
}  // namespace pending_reply

// The one-slot mailbox: a new reply replaces one nobody has taken.
using PendingReply = std::variant<pending_reply::None, pending_reply::ZoneTokenDenied, pending_reply::Banned,
                                  pending_reply::PasswordChanged, pending_reply::PasswordChangeFailed,
                                  pending_reply::ReplyCode, pending_reply::ServerError, pending_reply::LoginFailed,
                                  pending_reply::Welcome, pending_reply::ActionAck, pending_reply::ShipBought,
                                  pending_reply::ShipSold, pending_reply::SlotSwapped, pending_reply::SignupFailed>;

struct ChatLine {
  std::uint64_t sender_id = 0;
  std::string channel;          // "Global", "Private", "Team", ...
  std::int64_t target_id = -1;  // the addressed player of a private line, else -1
  std::string text;
  bool operator==(const ChatLine&) const = default;
};

struct SystemNotice {
  std::string sender = "HOST";
  std::string text;
  bool operator==(const SystemNotice&) const = default;
};

}  // namespace kest::client::world
