#include "client/net/outbound_channel.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <utility>

namespace kest::client::net {

struct OutboundState {
  std::shared_ptr<void> keepalive;  // destroyed last: the strand needs its context
  asio::any_io_executor strand;
  MpscQueue<Payload> queue;
  std::atomic<int> senders{0};
  std::atomic<bool> closed{false};         // every sender dropped
  std::atomic<bool> receiver_gone{false};  // the task has ended
  std::atomic<bool> waiting{false};        // the receiver sleeps and wants a wakeup
  asio::steady_timer* wakeup = nullptr;    // strand only: the timer the receiver sleeps on

  // Any thread, after a push or the close: wakes a sleeping receiver.
  static void wake(const std::shared_ptr<OutboundState>& state) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A plain load first: while the receiver is busy, sends write nothing it reads.
    if (!state->waiting.load(std::memory_order_relaxed)) return;
    if (!state->waiting.exchange(false, std::memory_order_acq_rel)) return;
    asio::post(state->strand, [state] {
      if (state->wakeup != nullptr) state->wakeup->cancel();
    });
  }
};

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
    state_->closed.store(true, std::memory_order_release);
    // Never post to a task that has ended: its context may be shut down.
    if (!state_->receiver_gone.load(std::memory_order_acquire)) OutboundState::wake(state_);
  }
  state_.reset();
}

bool OutboundSender::send(Payload payload) const {
  if (!state_ || state_->receiver_gone.load(std::memory_order_acquire)) return false;
  state_->queue.push(std::move(payload));
  OutboundState::wake(state_);
  return true;
}

OutboundReceiver::OutboundReceiver(std::shared_ptr<OutboundState> state)
    : state_(std::move(state)), wakeup_(std::make_unique<asio::steady_timer>(state_->strand)) {}

OutboundReceiver::~OutboundReceiver() {
  if (!state_) return;
  state_->wakeup = nullptr;
  state_->receiver_gone.store(true, std::memory_order_release);
}

std::optional<Payload> OutboundReceiver::try_receive() {
  if (interrupted_) return std::nullopt;
  return state_->queue.try_pop();
}

void OutboundReceiver::interrupt() {
  interrupted_ = true;
  wakeup_->cancel();
}

asio::awaitable<std::optional<Payload>> OutboundReceiver::receive() {
  while (!interrupted_) {
    if (auto payload = state_->queue.try_pop()) co_return payload;
    if (state_->closed.load(std::memory_order_acquire)) {
      // Everything sent happened before the last sender went: one more look.
      co_return state_->queue.try_pop();
    }
    state_->waiting.store(true, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (auto payload = state_->queue.try_pop()) {
      state_->waiting.store(false, std::memory_order_relaxed);
      co_return payload;
    }
    if (state_->closed.load(std::memory_order_acquire)) continue;
    wakeup_->expires_at(asio::steady_timer::time_point::max());
    state_->wakeup = wakeup_.get();
    co_await wakeup_->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    state_->wakeup = nullptr;
  }
  co_return std::nullopt;
}

OutboundChannel make_outbound_channel(asio::any_io_executor strand, std::shared_ptr<void> keepalive) {
  auto state = std::make_shared<OutboundState>();
  state->keepalive = std::move(keepalive);
  state->strand = std::move(strand);
  return {OutboundSender(state), OutboundReceiver(state)};
}

}  // namespace kest::client::net
