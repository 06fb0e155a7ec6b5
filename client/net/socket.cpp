/*
 * Connects the engine's node callbacks and script methods to the socket core. Entering the tree
 * starts the runtime, each frame pumps it and leaving the tree stops it, so a channel can be
 * opened only in between. Opening one yields two senders for the same queue: the core keeps one
 * for the socket's own sends and the channel's bridge gets the other.
 */
#include "client/net/socket.h"

#include "client/engine_adapter.h"
#include "client/engine_bytes.h"
#include "client/engine_text.h"
#include "client/net/bridge_links.h"
#include "engine/core/error_macros.h"

namespace kest::client::net {

void KestNetworkSocket::_enter_tree() {
  // Back in the tree after leaving it: the runtime stopped on the way out.
  if (is_node_ready() && !core_.started()) _ready();
}

void KestNetworkSocket::_ready() {
  if (auto started = core_.start(); !started)
    engine_adapter::fatal("async runtime failed to build: " + started.error());
}

// Both channels lose their ends here, so a node that enters the tree again has no connection until
// the next connect call.
void KestNetworkSocket::_exit_tree() { core_.stop(); }

void KestNetworkSocket::_process(double delta) { process(delta); }

void KestNetworkSocket::open(Channel channel, const godot::String& host, int64_t port) {
  auto outcome = core_.connect(channel, to_text(host), port);
  // connect() reports an error only when the runtime or the status channel is missing, as before
  // _ready or after _exit_tree. A refused plain-text auth connection is not an error here: it
  // comes later as a status event.
  if (!outcome) engine_adapter::fatal(outcome.error());
  // The new connection starts with fresh limiters, so warnings held back for the previous one are
  // not counted against it.
  warnings(channel) = ChannelWarnings{};
  // The bridge's previous sender goes now, so the replaced channel closes
  // once the socket's own sender is gone too.
  if (channel == Channel::Auth) {
    if (KestAuthBridge* bridge = find_auth_bridge(*this)) bridge->set_sender(std::move(outcome->bridge_sender));
  } else {
    if (KestGameBridge* bridge = find_game_bridge(*this)) bridge->set_sender(std::move(outcome->bridge_sender));
    // Another zone server, another clock: no sample of the previous one may skew it.
    if (KestClockSync* clock = find_clock_sync(*this)) clock->restart();
  }
  // The world is looked up again at each connect, since the node found last time may have been
  // freed.
  find_world(channel);
  // Stays false for a refused connection, which sends no credentials, and for plain TCP to this
  // machine.
  if (outcome->credentials_in_clear) {
    WARN_PRINT("Auth connection to " + outcome->address +
               " is not encrypted: credentials will travel in the clear (allowed by KEST_PLAIN_AUTH_HOSTS)");
  }
}

void KestNetworkSocket::connect_auth(const godot::String& host, int64_t port) { open(Channel::Auth, host, port); }

void KestNetworkSocket::connect_game(const godot::String& host, int64_t port) { open(Channel::Game, host, port); }

void KestNetworkSocket::send_auth(const godot::PackedByteArray& data) {
  // The result is dropped: without an auth connection, or when the queue refuses the bytes, the
  // script is not told.
  core_.send_copy(Channel::Auth, bytes_of(data));
}

void KestNetworkSocket::send_game(const godot::PackedByteArray& data) {
  core_.send_copy(Channel::Game, bytes_of(data));
}

void KestNetworkSocket::disconnect_game() {
  core_.disconnect_game();
  // Dropping the core's sender is not enough, because the bridge holds its own to the same queue
  // and could go on sending through it.
  if (KestGameBridge* bridge = find_game_bridge(*this)) bridge->set_sender(std::nullopt);
}

// Scripts call the methods by the names given here, so renaming one breaks its callers even though
// the C++ still compiles.
void KestNetworkSocket::_bind_methods() {
  using godot::ClassDB;
  ClassDB::bind_method(D_METHOD("connect_auth", "host", "port"), &KestNetworkSocket::connect_auth);
  ClassDB::bind_method(D_METHOD("connect_game", "host", "port"), &KestNetworkSocket::connect_game);
  ClassDB::bind_method(D_METHOD("send_auth", "data"), &KestNetworkSocket::send_auth);
  ClassDB::bind_method(D_METHOD("send_game", "data"), &KestNetworkSocket::send_game);
  ClassDB::bind_method(D_METHOD("rx_kbps"), &KestNetworkSocket::rx_kbps);
  ClassDB::bind_method(D_METHOD("tx_kbps"), &KestNetworkSocket::tx_kbps);
  ClassDB::bind_method(D_METHOD("rx_pps"), &KestNetworkSocket::rx_pps);
  ClassDB::bind_method(D_METHOD("tx_pps"), &KestNetworkSocket::tx_pps);
  ClassDB::bind_method(D_METHOD("tx_fps"), &KestNetworkSocket::tx_fps);
  ClassDB::bind_method(D_METHOD("tx_batch_avg"), &KestNetworkSocket::tx_batch_avg);
  ClassDB::bind_method(D_METHOD("disconnect_game"), &KestNetworkSocket::disconnect_game);
}

// The method names repeat those bound in _bind_methods and must change with them. The texts are
// markup, so a literal "greater than" sign has to be written as an entity, as in the tx_batch_avg
// text.
ClassDocumentation KestNetworkSocket::class_documentation() {
  return {
      "<class name=\"KestNetworkSocket\"><brief_description>Core network singleton that owns the asynchronous "
      "runtime and the TCP channels.</brief_description><description>Autoloaded as [code]NetworkSocket[/code]. "
      "It manages two independent connections: [b]Auth[/b] talks to [code]kest-authd[/code] for login, account "
      "management and leaderboards, and inbound [[code]AccountResponse[/code]] messages are dispatched through "
      "direct [code]KestWorld[/code] method calls; [b]Game[/b] talks to [code]kest-zoned[/code] for all in-zone "
      "gameplay, and inbound [[code]ServerMsg[/code]] messages are decoded and dispatched through "
      "[code]KestWorld[/code] methods every frame. The node holds no game state and is a pure I/O "
      "bridge.</description></class>",
      {{"connect_auth",
        "Open a TCP connection to the auth server at [code]host:port[/code]. Spawns an asynchronous "
        "task on the runtime that reads and writes length-delimited frames; inbound bytes are "
        "forwarded to [code]self.auth_rx[/code] and drained each frame in process."},
       {"connect_game",
        "Open a TCP connection to the zone/game server at [code]host:port[/code]. Works like "
        "connect_auth but for the game channel; inbound bytes are forwarded to "
        "[code]self.game_rx[/code]."},
       {"send_auth", "Send raw bytes to the auth server (low-level — prefer [[code]KestAuthBridge[/code]])."},
       {"send_game", "Send raw bytes to the game server (low-level — prefer [[code]KestGameBridge[/code]])."},
       {"rx_kbps", "Inbound kilobits per second (updated every 1s)."},
       {"tx_kbps", "Outbound kilobits per second (updated every 1s)."},
       {"rx_pps", "Inbound packets per second (updated every 1s)."},
       {"tx_pps", "Outbound packets per second (updated every 1s)."},
       {"tx_fps",
        "Outbound wire flushes per second — one per drain+flush cycle, i.e. the actual "
        "[code]write()[/code] syscall rate (updated every 1s)."},
       {"tx_batch_avg",
        "Average number of messages per outbound flush — how many messages get coalesced into a "
        "single wire write by the feed+flush batcher. Values &gt; 1 mean batching is active; ~1.0 "
        "means flush-per-message."},
       {"disconnect_game", "Drop the game channel, closing the TCP connection."}}};
}

}  // namespace kest::client::net
