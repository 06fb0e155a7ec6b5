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
#include <vector>

#include "client/net/mailbox.h"
#include "client/net/outbound_channel.h"
#include "client/net/queued_bytes.h"
#include "client/net/received_frames.h"
#include "client/net/socket_status.h"
#include "client/net/trust_anchors.h"

namespace kest::client::net {

std::vector<std::string> plain_auth_hosts_from_environment();

// The limits of every connection. The times are far beyond what a healthy
// server takes: the zone answers the clock request every 2 s, so 30 s of
// silence means it is gone; a healthy peer reads what it is sent at once, so
// a write stuck for 15 s, or a send queue of four frame limits left full for
// 10 s, means it has stopped reading.
struct ConnectionSettings {
  // Connecting, TLS and the version handshake together must finish within
  // this time, or the attempt ends with an error event.
  std::chrono::milliseconds setup_time_limit{10'000};
  std::chrono::milliseconds write_stall_limit{15'000};
  // Zone channel only: the auth server may rightly say nothing for as long
  // as the player stays in a zone; TCP keepalive finds a vanished one.
  std::chrono::milliseconds zone_silence_limit{30'000};
  std::chrono::milliseconds send_full_limit{10'000};
  // A connection whose senders have all gone (replaced or disconnected) has
  // this long to write what was queued.
  std::chrono::milliseconds closing_time_limit{5'000};
  // Bytes received and not yet taken by the main thread, and bytes queued to
  // send, per connection: room for four frames of the largest size.
  std::size_t receive_bound = 4 * max_frame_payload;
  std::size_t send_bound = default_send_bound;
  // Hosts off this machine to which the auth channel may send credentials
  // over plain TCP (an odd port); by default those named, comma-separated,
  // in the environment variable KEST_PLAIN_AUTH_HOSTS.
  std::vector<std::string> plain_auth_hosts = plain_auth_hosts_from_environment();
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
  std::shared_ptr<QueuedBytes> received_bytes;  // received, not yet taken by the main thread
  std::shared_ptr<std::atomic<std::uint32_t>> flush_count;
  ConnectionSettings settings;
};

// Starts the task detached on `strand`, the executor its outbound channel
// was made for.
void start_connection_task(const asio::any_io_executor& strand, ConnectionTask task);

}  // namespace kest::client::net
