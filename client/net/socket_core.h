// What the socket node does, without the engine: owns the runtime, the status
// channel and the main-thread ends of the auth and zone connections, starts a
// connection task per connect, queues outbound payloads, hands out what
// arrived and keeps the traffic counters. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/connection_task.h"
#include "client/net/mailbox.h"
#include "client/net/net_runtime.h"
#include "client/net/outbound_channel.h"
#include "client/net/payload.h"
#include "client/net/received_frames.h"
#include "client/net/socket_status.h"
#include "client/net/traffic_stats.h"

namespace kest::client::net {

struct ConnectOutcome {
  std::string address;                // "host:port"
  bool use_tls = false;               // auth on an even port
  bool credentials_in_clear = false;  // plain auth to a host off this machine, allowed by name
  OutboundSender bridge_sender;       // the clone for the channel's bridge node
};

// Why a login over plain TCP to a host off this machine is not attempted.
inline constexpr std::string_view plain_auth_refusal =
    "refused to send credentials in the clear: an odd auth port is plain TCP and the host is not on this machine "
    "(use an even port for TLS, or name the host in KEST_PLAIN_AUTH_HOSTS)";

// How much of one channel's received frames the main thread takes in one go:
// whole reads until either count is reached (at least one read). The rest
// waits, in order, for the next take.
struct ReceiveBudget {
  std::size_t bytes = 0;
  std::size_t frames = 0;
};
inline constexpr ReceiveBudget unlimited_receive{SIZE_MAX, SIZE_MAX};
// What the pump takes per frame: at 60 frames a second far more than a zone
// server sends, and no more than the pump decodes and dispatches in a few
// milliseconds.
inline constexpr ReceiveBudget pump_receive_budget{4 * 1024 * 1024, 16'384};

class NetworkSocketCore {
 public:
  explicit NetworkSocketCore(ConnectionSettings settings = {}, unsigned io_threads = 0);
  ~NetworkSocketCore();
  NetworkSocketCore(const NetworkSocketCore&) = delete;
  NetworkSocketCore& operator=(const NetworkSocketCore&) = delete;

  // Builds the runtime and the status channel (replacing earlier ones).
  std::expected<void, std::string> start();
  // Drops both connections and stops the runtime: its threads are joined and
  // every task has ended when this returns.
  void stop();
  bool started() const { return runtime_ != nullptr; }
  // The limits of the connections opened from now on.
  void set_settings(ConnectionSettings settings) { settings_ = std::move(settings); }
  const ConnectionSettings& settings() const { return settings_; }

  // Starts a connection task for the channel, replacing that channel's ends.
  // Fails with "runtime not ready" or "status channel not ready", changing
  // nothing.
  std::expected<ConnectOutcome, std::string> connect(Channel channel, std::string_view host, std::int64_t port);
  // Drops the zone connection's ends; its task writes what is queued and ends.
  void disconnect_game();
  // Drops the channel's sender once its connection has ended, so nothing more
  // is queued to it; what it received is still taken.
  void release_sender(Channel channel);

  // Queues one payload and counts it. Without a connection nothing is queued
  // or counted; with a full queue, or after the task has ended, it is counted
  // and dropped (false).
  bool send(Channel channel, Payload payload);
  // The same for bytes the caller keeps, copied straight into the channel.
  bool send_copy(Channel channel, std::span<const std::uint8_t> payload);
  // The same for the payload in a caller's encoding buffer, left empty for
  // the next encoding (see OutboundSender::send_encoded).
  bool send_encoded(Channel channel, Payload& buffer);

  // Every status event queued, in order, without those of tasks that a newer
  // connect on their channel replaced (counted in stale_events()).
  std::vector<SocketStatus> take_status();
  // The frames received on the channel, within the budget, counted as received.
  ReceivedFrames take_received(Channel channel, ReceiveBudget budget = unlimited_receive);
  // The same, each payload copied out on its own.
  std::vector<Payload> take_frames(Channel channel);
  // Takes the flushes since the last call and the frame time into the rates.
  void advance_stats(double delta);

  const TrafficStats& stats() const { return stats_; }
  TrafficStats& stats() { return stats_; }
  std::uint64_t stale_events() const { return stale_events_; }
  // Sends refused on the channel's current connection because its queue was
  // full, since the last call.
  std::uint64_t take_refused(Channel channel);
  bool connected_ends(Channel channel) const { return ends(channel).tx.has_value(); }
  const std::shared_ptr<NetRuntime>& runtime() const { return runtime_; }

 private:
  struct ChannelEnds {
    std::optional<OutboundSender> tx;
    std::optional<MailboxReceiver<ReceivedChunk>> rx;
    std::shared_ptr<SpentBuffers> spent;  // where taken frames give their buffers back
    std::shared_ptr<QueuedBytes> received;
    std::uint64_t generation = 0;
    std::uint64_t refused_taken = 0;
  };
  // The channel's sender with `size` bytes counted, or none without a connection.
  const OutboundSender* counted_sender(Channel channel, std::size_t size);
  ChannelEnds& ends(Channel channel) { return channel == Channel::Auth ? auth_ : game_; }
  const ChannelEnds& ends(Channel channel) const { return channel == Channel::Auth ? auth_ : game_; }

  ConnectionSettings settings_;
  unsigned io_threads_;
  std::shared_ptr<NetRuntime> runtime_;
  std::optional<MailboxSender<SocketStatus>> status_tx_;
  std::optional<MailboxReceiver<SocketStatus>> status_rx_;
  std::shared_ptr<std::atomic<std::uint32_t>> flush_count_ = std::make_shared<std::atomic<std::uint32_t>>(0);
  ChannelEnds auth_;
  ChannelEnds game_;
  TrafficStats stats_;
  std::uint64_t stale_events_ = 0;
};

}  // namespace kest::client::net
