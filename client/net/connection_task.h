// One server connection: a task on the runtime that connects, sets up TLS
// where told to, exchanges versions, reports the outcome, then moves frames
// until the connection ends, and reports that too. It owns its stream and
// prints nothing: everything it has to say is a status event.
#pragma once

#include <asio/any_io_executor.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "client/net/mailbox.h"
#include "client/net/outbound_channel.h"
#include "client/net/received_frames.h"
#include "client/net/socket_status.h"
#include "client/net/trust_anchors.h"

namespace kest::client::net {

struct ConnectionSettings {
  // Connecting, TLS and the version handshake together must finish within
  // this time, or the attempt ends with an error event.
  std::chrono::milliseconds setup_time_limit{10'000};
  TrustAnchors trust_anchors = default_trust_anchors();
};

struct ConnectionTask {
  Channel channel = Channel::Game;
  std::uint64_t generation = 0;
  std::string address;  // "host:port" exactly as given: the prefix of error texts
  std::string host;     // also the TLS server name
  std::int64_t port = 0;
  bool use_tls = false;
  MailboxSender<SocketStatus> status_tx;
  OutboundReceiver outbound_rx;
  MailboxSender<ReceivedChunk> inbound_tx;
  std::shared_ptr<SpentBuffers> spent_buffers;  // read buffers the main thread gives back
  std::shared_ptr<std::atomic<std::uint32_t>> flush_count;
  ConnectionSettings settings;
};

// Starts the task detached on `strand`, the executor its outbound channel
// was made for.
void start_connection_task(const asio::any_io_executor& strand, ConnectionTask task);

}  // namespace kest::client::net
