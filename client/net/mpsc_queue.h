// An unbounded lock-free queue with many producers and one consumer. Items of
// one producer come out in the order they went in; a push that is still under
// way may hide the items pushed after it until it completes.
#pragma once

#include <atomic>
#include <optional>
#include <utility>

namespace kest::client::net {

template <class T>
class MpscQueue {
 public:
  MpscQueue() : head_(new Node), tail_(head_.load(std::memory_order_relaxed)) {}
  ~MpscQueue() {
    while (tail_ != nullptr) {
      Node* next = tail_->next.load(std::memory_order_relaxed);
      delete tail_;
      tail_ = next;
    }
  }
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  // Any thread.
  void push(T value) {
    Node* node = new Node;
    node->value.emplace(std::move(value));
    Node* previous = head_.exchange(node, std::memory_order_acq_rel);
    previous->next.store(node, std::memory_order_release);
  }

  // The consumer only; never waits.
  std::optional<T> try_pop() {
    Node* next = tail_->next.load(std::memory_order_acquire);
    if (next == nullptr) return std::nullopt;
    T value = std::move(*next->value);
    next->value.reset();
    delete tail_;
    tail_ = next;
    return std::optional<T>(std::move(value));
  }

 private:
  struct Node {
    std::atomic<Node*> next{nullptr};
    std::optional<T> value;
  };
  std::atomic<Node*> head_;  // the last node pushed
  Node* tail_;               // the consumer's stub: its successor is the next item
};

}  // namespace kest::client::net
