#include "client/net/outbound_channel.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>
#include <utility>

#include "client/net/framing.h"

namespace kest::client::net {

struct OutboundState {
  explicit OutboundState(std::size_t bound) : queued(bound) {}
  std::shared_ptr<void> keepalive;  // destroyed last: the strand needs its context
  asio::any_io_executor strand;
  OutboundFrames frames;
  QueuedBytes queued;
  std::atomic<std::uint64_t> refused{0};
  // Steady-clock ticks of the first refusal since the queue was last below
  // half its bound; 0 while it is not full.
  std::atomic<std::int64_t> full_since{0};
  std::atomic<int> senders{0};
  std::atomic<bool> closed{false};         // every sender dropped
  std::atomic<bool> receiver_gone{false};  // the task has ended
  std::atomic<bool> waiting{false};        // the receiver sleeps and wants a wakeup
  asio::steady_timer* wakeup = nullptr;    // strand only: the timer the receiver sleeps on

  // Any thread, after a send that found the receiver asking to be woken, or
  // after the close: wakes a sleeping receiver once.
  static void wake(const std::shared_ptr<OutboundState>& state) {
    if (!state->waiting.exchange(false, std::memory_order_seq_cst)) return;
    asio::post(state->strand, [state] {
      if (state->wakeup != nullptr) state->wakeup->cancel();
    });
  }
};

namespace {

std::int64_t ticks_now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

SendResult refuse(OutboundState& state) {
  state.refused.fetch_add(1, std::memory_order_relaxed);
  std::int64_t none = 0;
  state.full_since.compare_exchange_strong(none, ticks_now(), std::memory_order_relaxed);
  return {SendOutcome::Full};
}

// Queues one payload of `size` bytes: framed in place when small, as itself
// when large, as the marker that ends the connection above the limit.
template <class Copy, class Hold>
SendResult push(const std::shared_ptr<OutboundState>& state, std::size_t size, Copy copy, Hold hold) {
  if (!state || state->receiver_gone.load(std::memory_order_acquire)) return {SendOutcome::Closed};
  OutboundFrames& frames = state->frames;
  bool wake = false;
  if (size > max_frame_payload) {
    wake = frames.push_too_long();
  } else if (size < held_payload_size) {
    if (!state->queued.try_add(frame_header_size + size)) return refuse(*state);
    wake = copy(frames);
  } else {
    if (!state->queued.try_add(size)) return refuse(*state);
    wake = hold(frames);
  }
  if (wake) OutboundState::wake(state);
  return {SendOutcome::Queued};
}

}  // namespace

OutboundSender::OutboundSender(std::shared_ptr<OutboundState> state) : state_(std::move(state)) {
  state_->senders.fetch_add(1, std::memory_order_relaxed);
}

OutboundSender::OutboundSender(const OutboundSender& other) : state_(other.state_) {
  if (state_) state_->senders.fetch_add(1, std::memory_order_relaxed);
}

OutboundSender& OutboundSender::operator=(const OutboundSender& other) {
  if (this != &other) {
    OutboundSender copy(other);
    *this = std::move(copy);
  }
  return *this;
}

OutboundSender& OutboundSender::operator=(OutboundSender&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::move(other.state_);
  }
  return *this;
}

OutboundSender::~OutboundSender() { release(); }

void OutboundSender::release() {
  if (!state_) return;
  if (state_->senders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    state_->closed.store(true, std::memory_order_seq_cst);
    // Never post to a task that has ended: its context may be shut down.
    if (!state_->receiver_gone.load(std::memory_order_acquire)) OutboundState::wake(state_);
  }
  state_.reset();
}

SendResult OutboundSender::send(Payload payload) const {
  return push(
      state_, payload.size(), [&](OutboundFrames& frames) { return frames.push_copy(payload); },
      [&](OutboundFrames& frames) { return frames.push_held(std::move(payload)); });
}

SendResult OutboundSender::send(std::span<const std::uint8_t> payload) const {
  return push(
      state_, payload.size(), [&](OutboundFrames& frames) { return frames.push_copy(payload); },
      [&](OutboundFrames& frames) { return frames.push_held(Payload(payload.begin(), payload.end())); });
}

SendResult OutboundSender::send_encoded(Payload& buffer) const {
  if (buffer.size() >= held_payload_size) return send(std::exchange(buffer, Payload{}));
  const SendResult sent = send(std::span<const std::uint8_t>(buffer));
  buffer.clear();
  return sent;
}

std::uint64_t OutboundSender::refused() const { return state_ ? state_->refused.load(std::memory_order_relaxed) : 0; }

OutboundReceiver::OutboundReceiver(std::shared_ptr<OutboundState> state)
    : state_(std::move(state)), wakeup_(std::make_unique<asio::steady_timer>(state_->strand)) {}

OutboundReceiver::~OutboundReceiver() {
  if (!state_) return;
  state_->wakeup = nullptr;
  state_->receiver_gone.store(true, std::memory_order_release);
}

std::optional<OutboundRecord> OutboundReceiver::try_receive(std::size_t framed_bytes) {
  if (interrupted_) return std::nullopt;
  return taken(state_->frames.try_pop(framed_bytes));
}

std::optional<OutboundRecord> OutboundReceiver::taken(std::optional<OutboundRecord> record) {
  if (!record) return record;
  if (const std::size_t bytes = record->queued_bytes(); bytes != 0) {
    state_->queued.remove(bytes);
    if (state_->full_since.load(std::memory_order_relaxed) != 0 &&
        state_->queued.queued() < state_->queued.bound() / 2) {
      state_->full_since.store(0, std::memory_order_relaxed);
    }
  }
  return record;
}

std::size_t OutboundReceiver::discard_queued() {
  state_->receiver_gone.store(true, std::memory_order_release);
  std::size_t messages = 0;
  while (auto record = taken(state_->frames.try_pop(held_payload_size))) messages += record->messages;
  state_->frames.recycle_passed();
  return messages;
}

std::optional<std::chrono::steady_clock::duration> OutboundReceiver::full_for() const {
  const std::int64_t since = state_->full_since.load(std::memory_order_relaxed);
  if (since == 0) return std::nullopt;
  return std::chrono::steady_clock::duration(ticks_now() - since);
}

bool OutboundReceiver::closed() const { return state_->closed.load(std::memory_order_acquire); }

void OutboundReceiver::recycle_written() { state_->frames.recycle_passed(); }

void OutboundReceiver::interrupt() {
  interrupted_ = true;
  wakeup_->cancel();
}

bool OutboundReceiver::linger(std::optional<std::chrono::steady_clock::time_point>& idle_since) {
  // The sends of one burst follow each other within microseconds: looking
  // again for a short while spares each of them a wakeup of this task, and
  // the task the wait for the wakeup.
  constexpr auto lingering = std::chrono::microseconds(50);
  const auto now = std::chrono::steady_clock::now();
  if (!idle_since) idle_since = now;
  return now - *idle_since < lingering;
}

asio::awaitable<void> OutboundReceiver::pause(int polls) {
  // A send publishes within moments of its claim unless its thread was
  // preempted: look again at once a few times, then at a gentler pace.
  constexpr int quick_polls = 64;
  if (polls < quick_polls) {
    co_await asio::post(state_->strand, asio::use_awaitable);
    co_return;
  }
  wakeup_->expires_after(std::chrono::microseconds(200));
  state_->wakeup = wakeup_.get();
  co_await wakeup_->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
  state_->wakeup = nullptr;
}

asio::awaitable<std::optional<OutboundRecord>> OutboundReceiver::receive(std::size_t framed_bytes) {
  // Once a send is seen under way, its record is looked for without asking
  // again: asking writes the word every send writes.
  bool under_way = false;
  int polls = 0;
  std::optional<std::chrono::steady_clock::time_point> idle_since;
  while (!interrupted_) {
    if (auto record = taken(state_->frames.try_pop(framed_bytes))) co_return record;
    if (state_->closed.load(std::memory_order_acquire)) {
      // Everything sent happened before the last sender went: one more look.
      co_return taken(state_->frames.try_pop(framed_bytes));
    }
    if (!under_way && linger(idle_since)) {
      co_await asio::post(state_->strand, asio::use_awaitable);
      continue;
    }
    if (!under_way) {
      state_->waiting.store(true, std::memory_order_seq_cst);
      under_way = state_->frames.ask_to_be_woken() == OutboundIdle::UnderWay;
    }
    if (under_way) {
      state_->waiting.store(false, std::memory_order_relaxed);
      co_await pause(polls++);
      continue;
    }
    if (state_->closed.load(std::memory_order_seq_cst)) continue;
    wakeup_->expires_at(asio::steady_timer::time_point::max());
    state_->wakeup = wakeup_.get();
    co_await wakeup_->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    state_->wakeup = nullptr;
  }
  co_return std::nullopt;
}

OutboundChannel make_outbound_channel(asio::any_io_executor strand, std::shared_ptr<void> keepalive,
                                      std::size_t bound) {
  auto state = std::make_shared<OutboundState>(bound);
  state->keepalive = std::move(keepalive);
  state->strand = std::move(strand);
  return {OutboundSender(state), OutboundReceiver(state)};
}

}  // namespace kest::client::net
