// KestNetworkSocket: the engine node (autoload "NetworkSocket") that owns the
// asynchronous runtime and the main-thread ends of the auth and zone
// connections. A thin shell over NetworkSocketCore.
#pragma once

#include "client/net/socket_core.h"
#include "engine/scene/node.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/string.h"

namespace kest::client::net {

class KestNetworkSocket : public godot::Node {
  GDCLASS(KestNetworkSocket, godot::Node)

 public:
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

 protected:
  static void _bind_methods();

 private:
  void open(Channel channel, const godot::String& host, int64_t port);
  void report(const SocketStatus& event);

  NetworkSocketCore core_;
};

}  // namespace kest::client::net
