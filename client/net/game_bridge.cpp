/*
 * Encodes each message into one reused buffer, then counts and queues it, provided a sender is set
 * and the encoded size passes the frame check.
 */
#include "client/net/game_bridge.h"

#include <utility>

#include "client/net/payload.h"
#include "engine/core/error_macros.h"

namespace kest::client::net {

void KestGameBridge::send(const protocol::ClientMsg& message) {
  if (!sender_) return;
  protocol::encode(message, encoded_);
  if (const auto problem = frame_size_problem(encoded_.size())) {
    encoded_ = Payload{};
    WARN_PRINT("game_bridge: serialize failed: " + *problem);
    return;
  }
  // Counted before queuing, so totals include messages a closed channel drops.
  counted_.tx_bytes += encoded_.size();
  counted_.tx_msgs += 1;
  if (sender_->send_encoded(encoded_).closed()) WARN_PRINT("game_bridge: channel closed, message dropped");
}

TakenCounts KestGameBridge::take_counters() { return std::exchange(counted_, TakenCounts{}); }

}  // namespace kest::client::net
