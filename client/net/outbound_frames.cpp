#include "client/net/outbound_frames.h"

#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include "client/net/framing.h"

namespace kest::client::net {
namespace {

// A record's first byte: 0xff until the sender publishes it. A framed
// record's first byte is the top byte of its length field, always 0 below
// the held size.
constexpr std::uint8_t unpublished = 0xff;
constexpr std::uint8_t framed_marker = 0x00;
constexpr std::uint8_t held_marker = 0x01;
constexpr std::uint8_t too_long_marker = 0x02;
// Where the records of a full block end, unless they fill it.
constexpr std::uint8_t block_end_marker = 0x03;

// A held record: its marker, then the payload object at the next aligned byte.
constexpr std::size_t held_record_size = alignof(Payload) + sizeof(Payload);

// The claim word: bytes claimed, whether the block is full (no claim will
// follow), whether the consumer waits to be woken, and the incarnation.
constexpr std::uint64_t used_mask = 0xffff'ffff;
constexpr std::uint64_t sealed_bit = std::uint64_t{1} << 32;
constexpr std::uint64_t waiting_bit = std::uint64_t{1} << 33;
constexpr int incarnation_shift = 40;

std::size_t used(std::uint64_t claim) { return static_cast<std::size_t>(claim & used_mask); }

Payload* held_object(std::uint8_t* record) {
  const auto address = reinterpret_cast<std::uintptr_t>(record + 1);
  const std::uintptr_t aligned = (address + alignof(Payload) - 1) & ~(std::uintptr_t{alignof(Payload)} - 1);
  return reinterpret_cast<Payload*>(aligned);
}

}  // namespace

struct OutboundFrames::Block {
  static constexpr std::size_t capacity = 64 * 1024 - 128;
  std::atomic<std::uint64_t> claim{0};
  std::atomic<Block*> next{nullptr};
  Block* free_next = nullptr;    // in the free list
  Block* passed_next = nullptr;  // consumer: in the list of passed blocks
  alignas(64) std::uint8_t bytes[capacity];
};

struct OutboundFrames::Claim {
  std::uint8_t* record = nullptr;
  bool wake = false;
};

OutboundFrames::OutboundFrames() : head_(fresh_block()) { tail_.store(head_, std::memory_order_release); }

OutboundFrames::~OutboundFrames() {
  while (try_pop()) {
  }
  auto free_list = [](Block* block, Block* Block::*link) {
    while (block != nullptr) delete std::exchange(block, block->*link);
  };
  free_list(passed_, &Block::passed_next);
  free_list(free_.load(std::memory_order_acquire), &Block::free_next);
  for (Block* block = head_; block != nullptr;) delete std::exchange(block, block->next.load());
}

void OutboundFrames::publish(std::uint8_t* record, std::uint8_t marker) {
  std::atomic_ref<std::uint8_t>(*record).store(marker, std::memory_order_release);
}

bool OutboundFrames::push_copy(std::span<const std::uint8_t> payload) {
  const Claim claimed = claim(frame_header_size + payload.size());
  const auto header = length_field(payload.size());
  std::memcpy(claimed.record + 1, header.data() + 1, frame_header_size - 1);
  if (!payload.empty()) std::memcpy(claimed.record + frame_header_size, payload.data(), payload.size());
  publish(claimed.record, framed_marker);
  return claimed.wake;
}

bool OutboundFrames::push_held(Payload payload) {
  const Claim claimed = claim(held_record_size);
  new (held_object(claimed.record)) Payload(std::move(payload));
  publish(claimed.record, held_marker);
  return claimed.wake;
}

bool OutboundFrames::push_too_long() {
  const Claim claimed = claim(1);
  publish(claimed.record, too_long_marker);
  return claimed.wake;
}

OutboundFrames::Claim OutboundFrames::claim(std::size_t size) {
  bool wake = false;
  for (;;) {
    Block* block = tail_.load(std::memory_order_acquire);
    std::uint64_t seen = block->claim.load(std::memory_order_acquire);
    // Still the last block after its word was read: the word belongs to the
    // block's present incarnation, not to one before its reuse.
    if (tail_.load(std::memory_order_acquire) != block) continue;
    if ((seen & sealed_bit) != 0) {
      std::this_thread::yield();  // the sender that sealed it is linking the next one
      continue;
    }
    if (used(seen) + size > Block::capacity) {
      if (!block->claim.compare_exchange_weak(seen, (seen | sealed_bit) & ~waiting_bit, std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
        continue;
      }
      wake = wake || (seen & waiting_bit) != 0;
      Block* next = fresh_block();
      block->next.store(next, std::memory_order_release);
      if (used(seen) < Block::capacity) publish(block->bytes + used(seen), block_end_marker);
      tail_.store(next, std::memory_order_release);
      continue;
    }
    if (block->claim.compare_exchange_weak(seen, (seen + size) & ~waiting_bit, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
      return {block->bytes + used(seen), wake || (seen & waiting_bit) != 0};
    }
  }
}

OutboundFrames::Block* OutboundFrames::fresh_block() {
  Block* block = free_.exchange(nullptr, std::memory_order_acquire);
  if (block == nullptr) block = new Block;
  // Marked unpublished by the sender that fills it next, in one sweep, so
  // that its lines are this core's own when its records are written.
  std::memset(block->bytes, unpublished, Block::capacity);
  if (Block* rest = std::exchange(block->free_next, nullptr)) {
    Block* last = rest;
    while (last->free_next != nullptr) last = last->free_next;
    last->free_next = free_.load(std::memory_order_relaxed);
    while (!free_.compare_exchange_weak(last->free_next, rest, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }
  block->next.store(nullptr, std::memory_order_relaxed);
  const std::uint64_t incarnation = (block->claim.load(std::memory_order_relaxed) >> incarnation_shift) + 1;
  block->claim.store(incarnation << incarnation_shift, std::memory_order_release);
  return block;
}

void OutboundFrames::push_free(Block* block) {
  block->free_next = free_.load(std::memory_order_relaxed);
  while (!free_.compare_exchange_weak(block->free_next, block, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

std::optional<OutboundRecord> OutboundFrames::try_pop(std::size_t framed_bytes) {
  for (;;) {
    // Only the record markers are read here, never the claim word the
    // senders write, so a consumer close behind them does not slow them.
    std::uint8_t marker = block_end_marker;
    std::uint8_t* record = head_->bytes + head_offset_;
    if (head_offset_ < Block::capacity) marker = std::atomic_ref<std::uint8_t>(*record).load(std::memory_order_acquire);
    switch (marker) {
      case unpublished: return std::nullopt;
      case framed_marker: {
        // The framed records published after it in this block come along
        // while fewer than `framed_bytes` bytes are taken.
        const std::size_t start = head_offset_;
        std::size_t messages = 0;
        do {
          ++messages;
          const std::uint8_t* frame = head_->bytes + head_offset_;
          head_offset_ += frame_header_size + ((std::size_t{frame[1]} << 16) | (std::size_t{frame[2]} << 8) | frame[3]);
        } while (head_offset_ - start < framed_bytes && head_offset_ < Block::capacity &&
                 std::atomic_ref<std::uint8_t>(head_->bytes[head_offset_]).load(std::memory_order_acquire) ==
                     framed_marker);
        return OutboundRecord{.kind = OutboundRecord::Kind::Framed,
                              .framed = {record, head_offset_ - start},
                              .held = {},
                              .messages = messages};
      }
      case held_marker: {
        Payload* held = std::launder(held_object(record));
        OutboundRecord taken{.kind = OutboundRecord::Kind::Held, .framed = {}, .held = std::move(*held), .messages = 1};
        held->~Payload();
        head_offset_ += held_record_size;
        return taken;
      }
      case too_long_marker:
        head_offset_ += 1;
        return OutboundRecord{.kind = OutboundRecord::Kind::TooLong, .framed = {}, .held = {}, .messages = 0};
      default: {  // the end of a full block: the next one is linked before the marker is published
        Block* next = head_->next.load(std::memory_order_acquire);
        if (next == nullptr) return std::nullopt;  // filled to the last byte: its next block is on the way
        head_->passed_next = passed_;
        passed_ = std::exchange(head_, next);
        head_offset_ = 0;
      }
    }
  }
}

OutboundIdle OutboundFrames::ask_to_be_woken() {
  const std::uint64_t seen = head_->claim.fetch_or(waiting_bit, std::memory_order_seq_cst);
  if ((seen & sealed_bit) != 0 || used(seen) != head_offset_) return OutboundIdle::UnderWay;
  return OutboundIdle::Empty;
}

void OutboundFrames::recycle_passed() {
  while (passed_ != nullptr) push_free(std::exchange(passed_, passed_->passed_next));
}

}  // namespace kest::client::net
