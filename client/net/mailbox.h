// A channel whose receiver takes what is queued without waiting: the inbound
// payloads of one connection and the status events of every connection, read
// by the main thread each frame. Senders are cheap to copy; once the receiver
// is gone, what they send is dropped. A sender may hand over several values
// at once (the payloads cut from one read): they travel as one queue entry,
// and the receiver still takes them one at a time, in order.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/net/mpsc_queue.h"

namespace kest::client::net {

template <class T>
struct MailboxState {
  MpscQueue<std::vector<T>> queue;
  std::atomic<bool> receiver_gone{false};
};

template <class T>
class MailboxSender {
 public:
  explicit MailboxSender(std::shared_ptr<MailboxState<T>> state) : state_(std::move(state)) {}

  // False when the receiver is gone and the value was dropped.
  bool send(T value) const {
    if (state_->receiver_gone.load(std::memory_order_acquire)) return false;
    std::vector<T> one;
    one.push_back(std::move(value));
    state_->queue.push(std::move(one));
    return true;
  }

  // Sends every value of `values` in order and leaves it empty. False when
  // the receiver is gone and they were dropped.
  bool send_all(std::vector<T>& values) const {
    std::vector<T> batch = std::move(values);
    values.clear();
    if (state_->receiver_gone.load(std::memory_order_acquire)) return false;
    if (!batch.empty()) state_->queue.push(std::move(batch));
    return true;
  }

 private:
  std::shared_ptr<MailboxState<T>> state_;
};

template <class T>
class MailboxReceiver {
 public:
  explicit MailboxReceiver(std::shared_ptr<MailboxState<T>> state) : state_(std::move(state)) {}
  MailboxReceiver(MailboxReceiver&& other) noexcept { take_from(other); }
  MailboxReceiver& operator=(MailboxReceiver&& other) noexcept {
    close();
    take_from(other);
    return *this;
  }
  ~MailboxReceiver() { close(); }

  std::optional<T> try_receive() {
    if (!state_) return std::nullopt;
    while (next_ == batch_.size()) {
      auto batch = state_->queue.try_pop();
      if (!batch) return std::nullopt;
      batch_ = std::move(*batch);
      next_ = 0;
    }
    return std::optional<T>(std::move(batch_[next_++]));
  }

 private:
  void close() {
    if (state_) state_->receiver_gone.store(true, std::memory_order_release);
  }
  void take_from(MailboxReceiver& other) {
    state_ = std::move(other.state_);
    batch_ = std::move(other.batch_);
    next_ = std::exchange(other.next_, 0);
    other.batch_.clear();
  }
  std::shared_ptr<MailboxState<T>> state_;
  std::vector<T> batch_;  // the entry being taken apart
  std::size_t next_ = 0;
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
