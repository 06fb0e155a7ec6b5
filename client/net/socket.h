// KestNetworkSocket: the engine node (autoload "NetworkSocket") that owns the
// asynchronous runtime and the main-thread ends of the auth and zone
// connections. A thin shell over NetworkSocketCore.
#pragma once

#include "client/entry/class_documentation.h"
#include "client/instance_handle.h"
#include "client/net/socket_core.h"
#include "client/net/warning_limiter.h"
#include "client/world/world_requests.h"
#include "engine/scene/node.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/string.h"
#include "protocol/account_response.h"
#include "protocol/client_msg.h"
#include "protocol/server_msg.h"

namespace kest::client {
class KestWorld;
}

namespace kest::client::net {

class KestNetworkSocket : public godot::Node {
  GDCLASS(KestNetworkSocket, godot::Node)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  KestNetworkSocket() = default;

  void _enter_tree() override;
  void _ready() override;
  void _process(double delta) override;
  void _exit_tree() override;

  void connect_auth(const godot::String& host, int64_t port);
  void connect_game(const godot::String& host, int64_t port);
  void send_auth(const godot::PackedByteArray& data);
  void send_game(const godot::PackedByteArray& data);
  double rx_kbps() const { return core_.stats().rx_kbps; }
  double tx_kbps() const { return core_.stats().tx_kbps; }
  double rx_pps() const { return core_.stats().rx_pps; }
  double tx_pps() const { return core_.stats().tx_pps; }
  double tx_fps() const { return core_.stats().tx_fps; }
  double tx_batch_avg() const { return core_.stats().tx_batch_avg; }
  void disconnect_game();

  NetworkSocketCore& core() { return core_; }
  // The "World" node found by the last connect; null before one, or once freed.
  KestWorld* world() const;

  // The per-frame pump (socket_pump.cpp): rates, status events, the world's
  // requests, then the auth and the zone channel's frames.
  void process(double delta);
  // Encodes, counts and queues one zone message; dropped without a zone connection.
  void send_game_msg(const protocol::ClientMsg& message);
  void dispatch_account_response(protocol::AccountResponse response);
  void dispatch_server_msg(protocol::ServerMsg message);
  // Decodes one batch of zone frames, then dispatches each message in order.
  void dispatch_zone_frames(const std::vector<Payload>& frames);
  void dispatch_zone_frames(const ReceivedFrames& frames);

 protected:
  static void _bind_methods();

 private:
  void open(Channel channel, const godot::String& host, int64_t port);
  void act_on_status(const SocketStatus& event);
  void act_on_request(world::WorldRequest request);
  void find_world(Channel channel);
  void dispatch_zone_messages(std::vector<protocol::ServerMsg> messages);
  // A connection that has ended takes no more sends, from the socket or its bridge.
  void release_senders(Channel channel);
  // The summary lines of the warnings held back in the last second.
  void summarise_warnings(double delta);

  // The rate-limited warnings of one channel's current connection.
  struct ChannelWarnings {
    WarningLimiter undecodable;  // frames that do not decode
    WarningLimiter refused;      // sends refused by a full queue (summaries only)
  };
  ChannelWarnings& warnings(Channel channel) { return channel == Channel::Auth ? auth_warnings_ : zone_warnings_; }

  NetworkSocketCore core_;
  Payload encoded_;  // the world's zone message being sent; its storage is kept for the next
  InstanceHandle<KestWorld> world_;
  ChannelWarnings auth_warnings_;
  ChannelWarnings zone_warnings_;
};

}  // namespace kest::client::net
