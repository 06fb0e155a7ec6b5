// A channel whose receiver takes what is queued without waiting: the inbound
// payloads of one connection and the status events of every connection, read
// by the main thread each frame. Senders are cheap to copy; once the receiver
// is gone, what they send is dropped.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include "client/net/mpsc_queue.h"

namespace kest::client::net {

template <class T>
struct MailboxState {
  MpscQueue<T> queue;
  std::atomic<bool> receiver_gone{false};
};

template <class T>
class MailboxSender {
 public:
  explicit MailboxSender(std::shared_ptr<MailboxState<T>> state) : state_(std::move(state)) {}

  // False when the receiver is gone and the value was dropped.
  bool send(T value) const {
    if (state_->receiver_gone.load(std::memory_order_acquire)) return false;
    state_->queue.push(std::move(value));
    return true;
  }

 private:
  std::shared_ptr<MailboxState<T>> state_;
};

template <class T>
class MailboxReceiver {
 public:
  explicit MailboxReceiver(std::shared_ptr<MailboxState<T>> state) : state_(std::move(state)) {}
  MailboxReceiver(MailboxReceiver&&) noexcept = default;
  MailboxReceiver& operator=(MailboxReceiver&& other) noexcept {
    close();
    state_ = std::move(other.state_);
    return *this;
  }
  ~MailboxReceiver() { close(); }

  std::optional<T> try_receive() { return state_ ? state_->queue.try_pop() : std::nullopt; }

 private:
  void close() {
    if (state_) state_->receiver_gone.store(true, std::memory_order_release);
  }
  std::shared_ptr<MailboxState<T>> state_;
};

template <class T>
struct Mailbox {
  MailboxSender<T> sender;
  MailboxReceiver<T> receiver;
};

template <class T>
Mailbox<T> make_mailbox() {
  auto state = std::make_shared<MailboxState<T>>();
  return {MailboxSender<T>(state), MailboxReceiver<T>(state)};
}

}  // namespace kest::client::net
