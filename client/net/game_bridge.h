// KestGameBridge: the engine node (autoload "GameBridge") through which the
// client sends typed messages to the zone server. It holds a clone of the
// zone channel's outbound sender, given by the socket on every connect_game,
// and counts what it sends until the socket's pump takes the counts. Scripts
// send through its bound methods, the world's frame step through its senders.
#pragma once

#include <cstdint>
#include <optional>

#include "client/net/outbound_channel.h"
#include "client/net/payload.h"
#include "client/world/bridge_seams.h"
#include "engine/scene/node.h"
#include "engine/variant/array.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/string.h"
#include "protocol/client_msg.h"

namespace kest::client::net {

// What the bridge counted since the counts were last taken.
struct TakenCounts {
  std::uint64_t tx_bytes = 0;
  std::uint32_t tx_msgs = 0;
  bool operator==(const TakenCounts&) const = default;
};

class KestGameBridge : public godot::Node, public world::GameBridgeSenders {
  GDCLASS(KestGameBridge, godot::Node)

 public:
  KestGameBridge() = default;

  // Encodes, counts and queues one message. Without a sender it is dropped
  // silently; every other failure is a warning, never the caller's concern.
  void send(const protocol::ClientMsg& message);

  // The sender of the latest zone channel; none drops sends silently again.
  void set_sender(std::optional<OutboundSender> sender) { sender_ = std::move(sender); }
  bool has_sender() const { return sender_.has_value(); }

  // The counts since the last call; both start again at 0.
  TakenCounts take_counters();
  const TakenCounts& counters() const { return counted_; }

  // The world's reports of the local player's doings (game_bridge_senders.cpp).
  void bridge_send_position(std::uint64_t player_id, std::string_view keys, std::string_view cloak,
                            std::uint64_t timestamp, std::span<const protocol::DronePose> drones, float x, float y,
                            float heading, float velocity) override;
  void bridge_send_gun_fired(std::uint64_t player_id, std::string_view gun_type, const core::BaseId& fire_id,
                             std::uint64_t timestamp, bool is_turret, float x, float y, float velocity,
                             float rotation) override;
  void bridge_send_missile_fired(std::uint64_t player_id, std::string_view missile_type, const core::BaseId& fire_id,
                                 std::uint64_t timestamp, std::optional<std::uint64_t> target, float x, float y,
                                 float velocity, float rotation) override;
  void bridge_send_combat_pair(const core::BaseId& fire_id, const core::CombatId& target) override;
  void bridge_send_special_activation(const core::CombatId& shooter, std::string_view special_type,
                                      const core::BaseId& fire_id, float x, float y, float velocity,
                                      float rotation) override;

  // The script-facing requests, one zone message each (game_bridge_requests.cpp).
  void send_position(int64_t player_id, float x, float y, float heading, float velocity, const godot::String& keys,
                     const godot::String& cloak, int64_t timestamp, float old_sector_x, float old_sector_y,
                     int64_t error_check, const godot::Array& drones);
  void send_position_inactive();
  void send_gun_fired(int64_t player_id, float x, float y, float velocity, float rotation,
                      const godot::String& gun_type, int64_t fire_id, int64_t timestamp, bool is_turret);
  void send_missile_fired(int64_t player_id, float x, float y, float velocity, float rotation,
                          const godot::String& missile_type, int64_t fire_id, int64_t timestamp, int64_t target_id);
  void send_gun_hit(int64_t shooter_type, int64_t shooter_id, int64_t fire_id, int64_t target_type, int64_t target_id,
                    bool hit_shield, float shield_hp, float structure_hp);
  void send_missile_hit(int64_t shooter_type, int64_t shooter_id, int64_t fire_id, int64_t target_type,
                        int64_t target_id, bool hit_shield, float shield_hp, float structure_hp);
  void send_special_activation(int64_t shooter_type, int64_t shooter_id, const godot::String& special_type,
                               int64_t fire_id, float x, float y, float velocity, float rotation);
  void send_mine_hit(int64_t mine_id);
  void send_flare_retarget(int64_t flare_id, const godot::PackedInt64Array& missile_ids);
  void send_flare_expired(int64_t flare_id);
  void send_buy_module(const godot::String& module_type, const godot::String& def_id);
  void send_sell_module(const godot::String& module_type, const godot::String& def_id);
  void send_equip_module(int64_t hangar_slot, const godot::String& module_type, int64_t module_slot,
                         const godot::String& def_id);
  void send_unequip_module(int64_t hangar_slot, const godot::String& module_type, int64_t module_slot);
  void send_chat_global(const godot::String& message);
  void send_chat_team(const godot::String& message);
  void send_chat_squad(const godot::String& message);
  void send_chat_private(int64_t target_id, const godot::String& message);
  void send_tracker_docked(int64_t player_id);
  void send_tracker_undocked(int64_t player_id, double x, double y, double heading, double velocity);
  void send_tracker_ship_change(int64_t player_id, const godot::String& ship_def_id, int64_t error_check);
  void send_tracker_team_change(int64_t player_id, int64_t team_number);
  void send_tracker_score(int64_t player_id, int64_t score_award);
  void send_tracker_ship_destroyed(int64_t player_id, int64_t killer_id, int64_t veteran_level, int64_t total_bounty,
                                   int64_t veteran_bounty);
  void send_trade_request_prices(int64_t station_id);
  void send_trade_buy(int64_t station_id, const godot::String& trade_good_id, int64_t quantity);
  void send_trade_sell(int64_t station_id, const godot::String& trade_good_id, int64_t quantity);
  void send_squad_base_request_info(int64_t base_id);
  void send_squad_base_damage(int64_t base_id, float damage);
  void send_jump_drive(float x, float y);
  void send_pickup_cargo(int64_t fire_id);
  void send_meteor_damage(int64_t meteor_id, int64_t player_id, int64_t error_check);

 protected:
  static void _bind_methods();

 private:
  std::optional<OutboundSender> sender_;
  Payload encoded_;  // the message being sent; its storage is kept for the next
  TakenCounts counted_;
};

}  // namespace kest::client::net
