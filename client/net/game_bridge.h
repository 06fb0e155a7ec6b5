// KestGameBridge: the engine node (autoload "GameBridge") through which the
// client sends typed messages to the zone server. It holds a clone of the
// zone channel's outbound sender, given by the socket on every connect_game,
// and counts what it sends until the socket's pump takes the counts.
#pragma once

#include <cstdint>
#include <optional>

#include "client/net/outbound_channel.h"
#include "engine/scene/node.h"
#include "protocol/client_msg.h"

namespace kest::client::net {

// What the bridge counted since the counts were last taken.
struct TakenCounts {
  std::uint64_t tx_bytes = 0;
  std::uint32_t tx_msgs = 0;
  bool operator==(const TakenCounts&) const = default;
};

class KestGameBridge : public godot::Node {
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

 protected:
  static void _bind_methods();

 private:
  std::optional<OutboundSender> sender_;
  TakenCounts counted_;
};

}  // namespace kest::client::net
