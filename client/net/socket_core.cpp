#include "client/net/socket_core.h"

#include "client/net/server_name.h"

namespace kest::client::net {

NetworkSocketCore::NetworkSocketCore(ConnectionSettings settings, unsigned io_threads)
    : settings_(std::move(settings)), io_threads_(io_threads) {}

NetworkSocketCore::~NetworkSocketCore() { stop(); }

std::expected<void, std::string> NetworkSocketCore::start() {
  auto runtime = NetRuntime::create(io_threads_);
  if (!runtime) return std::unexpected(runtime.error());
  if (runtime_) runtime_->stop();
  runtime_ = std::move(*runtime);
  auto status = make_mailbox<SocketStatus>();
  status_tx_.emplace(std::move(status.sender));
  status_rx_.emplace(std::move(status.receiver));
  return {};
}

void NetworkSocketCore::stop() {
  for (ChannelEnds* channel : {&auth_, &game_}) {
    channel->tx.reset();
    channel->rx.reset();
    channel->spent.reset();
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
  auto outbound = make_outbound_channel(strand, runtime_->context_keepalive());
  auto inbound = make_mailbox<ReceivedChunk>();
  auto spent = std::make_shared<SpentBuffers>();
  OutboundSender bridge_sender = outbound.sender;

  ChannelEnds& channel_ends = ends(channel);
  channel_ends.tx.emplace(std::move(outbound.sender));
  channel_ends.rx.emplace(std::move(inbound.receiver));
  channel_ends.spent = spent;
  ++channel_ends.generation;

  const bool use_tls = channel == Channel::Auth && port % 2 == 0;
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
      .flush_count = flush_count_,
      .settings = settings_,
  };
  start_connection_task(strand, std::move(task));
  const bool in_clear = channel == Channel::Auth && !use_tls && !is_loopback_host(host);
  return ConnectOutcome{std::move(address), use_tls, in_clear, std::move(bridge_sender)};
}

void NetworkSocketCore::disconnect_game() {
  game_.tx.reset();
  game_.rx.reset();
  game_.spent.reset();
}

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
  if (tx != nullptr) return tx->send_encoded(buffer);
  buffer.clear();  // dropped: the next encoding must not land behind it
  return false;
}

std::vector<SocketStatus> NetworkSocketCore::take_status() {
  std::vector<SocketStatus> events;
  if (!status_rx_) return events;
  while (auto event = status_rx_->try_receive()) {
    if (event->generation != ends(event->channel()).generation) {
      ++stale_events_;
      continue;
    }
    events.push_back(std::move(*event));
  }
  return events;
}

ReceivedFrames NetworkSocketCore::take_received(Channel channel) {
  ChannelEnds& channel_ends = ends(channel);
  if (!channel_ends.rx) return {};
  ReceivedFrames frames(channel_ends.spent);
  while (auto chunk = channel_ends.rx->try_receive()) {
    for (const FrameSlice& slice : chunk->frames) stats_.count_rx(slice.size);
    frames.append(std::move(*chunk));
  }
  return frames;
}

std::vector<Payload> NetworkSocketCore::take_frames(Channel channel) {
  const ReceivedFrames received = take_received(channel);
  std::vector<Payload> frames;
  frames.reserve(received.size());
  for (const std::span<const std::uint8_t> frame : received) frames.emplace_back(frame.begin(), frame.end());
  return frames;
}

void NetworkSocketCore::advance_stats(double delta) {
  stats_.advance(delta, flush_count_->exchange(0, std::memory_order_acq_rel));
}

}  // namespace kest::client::net
