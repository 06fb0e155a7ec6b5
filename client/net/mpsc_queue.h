// An unbounded lock-free queue with many producers and one consumer. Items of
// one producer come out in the order they went in; a push that is still under
// way may hide the items pushed after it until it completes.
//
// Items live in blocks of slots, so a push costs no allocation except once
// per block. A producer claims a slot with one atomic increment, fills it and
// marks it ready; the consumer takes ready slots in order. A block the
// consumer has passed is freed once no push is under way, so no producer can
// still be looking at it.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>

namespace kest::client::net {

template <class T>
class MpscQueue {
 public:
  MpscQueue() : head_(new Block) { tail_.store(head_, std::memory_order_relaxed); }
  ~MpscQueue() {
    while (try_pop()) {
    }
    free_retired_list(retired_);
    free_chain(head_);
  }
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  // Any thread.
  void push(T value) {
    pushes_under_way_.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
      Block* block = tail_.load(std::memory_order_seq_cst);
      const std::size_t index = block->claimed.fetch_add(1, std::memory_order_acq_rel);
      if (index < block_slots) {
        Slot& slot = block->slots[index];
        new (slot.storage) T(std::move(value));
        slot.ready.store(true, std::memory_order_release);
        break;
      }
      // The block is full: link a new one (or the one another producer
      // linked first) and move the tail on.
      Block* next = block->next.load(std::memory_order_acquire);
      if (next == nullptr) {
        auto* fresh = new Block;
        if (block->next.compare_exchange_strong(next, fresh, std::memory_order_acq_rel)) {
          next = fresh;
        } else {
          delete fresh;
        }
      }
      tail_.compare_exchange_strong(block, next, std::memory_order_acq_rel);
    }
    pushes_under_way_.fetch_sub(1, std::memory_order_seq_cst);
  }

  // The consumer only; never waits.
  std::optional<T> try_pop() {
    for (;;) {
      if (head_index_ == block_slots) {
        Block* next = head_->next.load(std::memory_order_acquire);
        if (next == nullptr) return std::nullopt;
        head_->retired_next = retired_;
        retired_ = head_;
        ++retired_count_;
        head_ = next;
        head_index_ = 0;
        continue;
      }
      Slot& slot = head_->slots[head_index_];
      if (!slot.ready.load(std::memory_order_acquire)) {
        free_retired();
        return std::nullopt;
      }
      T* item = std::launder(reinterpret_cast<T*>(slot.storage));
      std::optional<T> value(std::move(*item));
      item->~T();
      ++head_index_;
      return value;
    }
  }

 private:
  static constexpr std::size_t block_slots = 64;
  static constexpr std::size_t blocks_freed_together = 4;
  // A cache line each, so the consumer reading one slot does not stall the
  // producer filling the next.
  struct alignas(64) Slot {
    std::atomic<bool> ready{false};
    alignas(T) unsigned char storage[sizeof(T)];
  };
  struct Block {
    std::atomic<std::size_t> claimed{0};
    std::atomic<Block*> next{nullptr};
    Slot slots[block_slots];
    Block* retired_next = nullptr;  // consumer only: the list of passed blocks
  };

  // Every push that could have read a passed block from the tail began
  // before the consumer passed it, so with none under way they are free.
  // Looked at only once a few blocks wait, so the consumer seldom reads what
  // every push writes.
  void free_retired() {
    if (retired_count_ < blocks_freed_together || pushes_under_way_.load(std::memory_order_seq_cst) != 0) return;
    free_retired_list(retired_);
    retired_ = nullptr;
    retired_count_ = 0;
  }
  static void free_retired_list(Block* block) {
    while (block != nullptr) {
      Block* next = block->retired_next;
      delete block;
      block = next;
    }
  }
  static void free_chain(Block* block) {
    while (block != nullptr) {
      Block* next = block->next.load(std::memory_order_relaxed);
      delete block;
      block = next;
    }
  }

  std::atomic<Block*> tail_;  // producers: the block being filled
  std::atomic<std::size_t> pushes_under_way_{0};
  Block* head_;                 // consumer: the block being emptied
  std::size_t head_index_ = 0;  // consumer: the next slot of head_
  Block* retired_ = nullptr;    // consumer: passed blocks not yet freed
  std::size_t retired_count_ = 0;
};

}  // namespace kest::client::net
