/*
 * Keeps the main-thread ends of the auth and zone connections and the runtime their tasks run on.
 * start() must succeed before connect(), which makes fresh queues, stores one end of each and
 * gives the other to a new task on its own strand. Sends go into the outbound queue, while
 * received chunks and status events wait in mailboxes until the take functions fetch them. A
 * generation number per channel tells the current connection's events from those of one it
 * replaced.
 */
#include "client/net/socket_core.h"

#include <algorithm>
#include <utility>

#include "client/net/server_name.h"

namespace kest::client::net {

NetworkSocketCore::NetworkSocketCore(ConnectionSettings settings, unsigned io_threads)
    : settings_(std::move(settings)), io_threads_(io_threads) {}

NetworkSocketCore::~NetworkSocketCore() { stop(); }

std::expected<void, std::string> NetworkSocketCore::start() {
  // The new runtime is built before the old one is stopped, so a failure here leaves a running one
  // as it was.
  auto runtime = NetRuntime::create(io_threads_);
  if (!runtime) return std::unexpected(runtime.error());
  if (runtime_) runtime_->stop();
  runtime_ = std::move(*runtime);
  auto status = make_mailbox<SocketStatus>();
  status_tx_.emplace(std::move(status.sender));
  status_rx_.emplace(std::move(status.receiver));
  return {};
}

// May be called twice, as when the destructor follows an explicit stop. The status receiver is
// kept, so events already queued can still be taken afterwards.
void NetworkSocketCore::stop() {
  for (ChannelEnds* channel : {&auth_, &game_}) {
    channel->tx.reset();
    channel->rx.reset();
    channel->spent.reset();
    channel->received.reset();
  }
  if (runtime_) runtime_->stop();
  runtime_.reset();
  status_tx_.reset();
}

std::expected<ConnectOutcome, std::string> NetworkSocketCore::connect(Channel channel, std::string_view host,
                                                                      std::int64_t port) {
  std::string address = std::string(host) + ":" + std::to_string(port);
  if (!runtime_ || runtime_->stopped()) return std::unexpected(std::string("runtime not ready"));
  if (!status_tx_) return std::unexpected(std::string("status channel not ready"));

  const asio::any_io_executor strand = runtime_->make_strand();
  auto outbound = make_outbound_channel(strand, runtime_->context_keepalive(), settings_.send_bound);
  auto inbound = make_mailbox<ReceivedChunk>();
  auto spent = std::make_shared<SpentBuffers>();
  // Each connection gets its own count, so bytes still held by a replaced task do not use up the
  // new one's bound.
  auto received = std::make_shared<QueuedBytes>(settings_.receive_bound);
  // This copy has to be taken before the original is moved into the channel's ends below.
  OutboundSender bridge_sender = outbound.sender;

  ChannelEnds& channel_ends = ends(channel);
  channel_ends.tx.emplace(std::move(outbound.sender));
  channel_ends.rx.emplace(std::move(inbound.receiver));
  channel_ends.spent = spent;
  channel_ends.received = received;
  // take_refused subtracts this from the current sender's count. A larger value left from the
  // previous sender would make the unsigned difference wrap.
  channel_ends.refused_taken = 0;
  // Raised before any status is made for this connection, since take_status drops events whose
  // generation differs from this one.
  ++channel_ends.generation;

  // The zone channel is always plain TCP: its zone token, chat lines and
  // game messages travel in the clear. The auth channel carries the
  // password, so plain TCP is used only to this machine or a host named in
  // the settings.
  const bool use_tls = channel == Channel::Auth && port % 2 == 0;
  const bool in_clear = channel == Channel::Auth && !use_tls && !is_loopback_host(host);
  // The host must be listed exactly as it is given: another spelling of the same machine does not
  // match.
  if (in_clear && std::ranges::find(settings_.plain_auth_hosts, host) == settings_.plain_auth_hosts.end()) {
    // No task: nothing is sent, and the channel's sends find it closed.
    { const OutboundReceiver refused = std::move(outbound.receiver); }
    // The refusal travels as a status event, so the caller meets it in take_status like the events
    // of a running task.
    status_tx_->send(make_status(channel, Outcome::Error, channel_ends.generation,
                                 address + ": " + std::string(plain_auth_refusal)));
    return ConnectOutcome{std::move(address), false, false, std::move(bridge_sender)};
  }
  ConnectionTask task{
      .channel = channel,
      .generation = channel_ends.generation,
      .address = address,
      .host = std::string(host),
      .port = port,
      .use_tls = use_tls,
      .status_tx = *status_tx_,
      .outbound_rx = std::move(outbound.receiver),
      .inbound_tx = std::move(inbound.sender),
      .spent_buffers = std::move(spent),
      .received_bytes = std::move(received),
      .flush_count = flush_count_,
      .settings = settings_,
  };
  start_connection_task(strand, std::move(task));
  return ConnectOutcome{std::move(address), use_tls, in_clear, std::move(bridge_sender)};
}

// The generation stays as it is, so late status events of the dropped connection still come out of
// take_status.
void NetworkSocketCore::disconnect_game() {
  game_.tx.reset();
  game_.rx.reset();
  game_.spent.reset();
  game_.received.reset();
}

// The receiving end stays, so frames that have already arrived can still be taken.
void NetworkSocketCore::release_sender(Channel channel) { ends(channel).tx.reset(); }

std::uint64_t NetworkSocketCore::take_refused(Channel channel) {
  ChannelEnds& channel_ends = ends(channel);
  if (!channel_ends.tx) return 0;
  const std::uint64_t refused = channel_ends.tx->refused();
  // Gives the refusals since the last call: with 5 taken before and 8 now, it answers 3 and
  // remembers 8.
  return refused - std::exchange(channel_ends.refused_taken, refused);
}

// Counts the message as sent before the queue has answered, so refused sends are in the rates too.
// The pointer is valid until the channel's sender is reset or replaced.
const OutboundSender* NetworkSocketCore::counted_sender(Channel channel, std::size_t size) {
  ChannelEnds& channel_ends = ends(channel);
  if (!channel_ends.tx) return nullptr;
  stats_.count_tx(size);
  return &*channel_ends.tx;
}

bool NetworkSocketCore::send(Channel channel, Payload payload) {
  const OutboundSender* tx = counted_sender(channel, payload.size());
  return tx != nullptr && tx->send(std::move(payload));
}

bool NetworkSocketCore::send_copy(Channel channel, std::span<const std::uint8_t> payload) {
  const OutboundSender* tx = counted_sender(channel, payload.size());
  return tx != nullptr && tx->send(payload);
}

bool NetworkSocketCore::send_encoded(Channel channel, Payload& buffer) {
  const OutboundSender* tx = counted_sender(channel, buffer.size());
  if (tx != nullptr) return static_cast<bool>(tx->send_encoded(buffer));
  buffer.clear();  // dropped: the next encoding must not land behind it
  return false;
}

std::vector<SocketStatus> NetworkSocketCore::take_status() {
  std::vector<SocketStatus> events;
  if (!status_rx_) return events;
  while (auto event = status_rx_->try_receive()) {
    // After a reconnect raises the generation from 2 to 3, an event stamped 2 is counted as stale
    // and dropped, so the old connection's end is not taken for the new one's.
    if (event->generation != ends(event->channel()).generation) {
      ++stale_events_;
      continue;
    }
    events.push_back(std::move(*event));
  }
  return events;
}

ReceivedFrames NetworkSocketCore::take_received(Channel channel, ReceiveBudget budget) {
  ChannelEnds& channel_ends = ends(channel);
  if (!channel_ends.rx) return {};
  ReceivedFrames frames(channel_ends.spent);
  std::size_t bytes = 0;
  // The budget is checked between chunks, so the last one may pass it: with a budget of 100 bytes
  // and chunks of 60, two are taken. The rest wait for the next call.
  while (bytes < budget.bytes && frames.size() < budget.frames) {
    auto chunk = channel_ends.rx->try_receive();
    if (!chunk) break;
    for (const FrameSlice& slice : chunk->frames) stats_.count_rx(slice.size);
    bytes += chunk->queued_bytes;
    // The bytes stop counting against the receive bound once taken, not when the frames are
    // destroyed. This and the counting above must come before the chunk is moved away.
    channel_ends.received->remove(chunk->queued_bytes);
    frames.append(std::move(*chunk));
  }
  return frames;
}

std::vector<Payload> NetworkSocketCore::take_frames(Channel channel) {
  const ReceivedFrames received = take_received(channel);
  std::vector<Payload> frames;
  frames.reserve(received.size());
  // Each frame is copied out because the views point into buffers that `received` gives up when
  // this function returns.
  for (const std::span<const std::uint8_t> frame : received) frames.emplace_back(frame.begin(), frame.end());
  return frames;
}

void NetworkSocketCore::advance_stats(double delta) {
  // Reading and zeroing in one atomic step loses no flush that a task counts in between.
  stats_.advance(delta, flush_count_->exchange(0, std::memory_order_acq_rel));
}

}  // namespace kest::client::net
