// The outbound frames of one connection, framed on the sending side: a send
// copies the length field and a small payload into a chain of byte blocks,
// so the connection task writes runs of frames straight from the blocks. A
// large payload travels as itself (its storage is written as it is) and a
// payload above the frame limit as a marker that ends the connection.
//
// Many threads may send; one consumer takes the records in order. A sender
// claims room in the last block with one compare-and-swap of the block's
// claim word, fills it and publishes it by storing the record's first byte,
// so senders never wait for each other except while a full block is being
// replaced. Blocks the consumer has passed are reused, never freed while
// the queue lives: a claim word carries its block's incarnation, so a
// sender that read a block before its reuse fails its claim and retries.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "client/net/payload.h"

namespace kest::client::net {

// Payloads from this size on travel as themselves, not copied.
inline constexpr std::size_t held_payload_size = 2'048;

// One record as the consumer takes it.
struct OutboundRecord {
  enum class Kind { Framed, Held, TooLong };
  Kind kind = Kind::Framed;
  std::span<const std::uint8_t> framed;  // Framed: one or more frames, valid until the block is recycled
  Payload held;                          // Held: the payload, unframed
  std::size_t messages = 1;              // the frames it holds (0 for TooLong)
  // The bytes it held in the queue: what a push of it added to the queued bytes.
  std::size_t queued_bytes() const { return kind == Kind::Framed ? framed.size() : held.size(); }
};

// What the consumer found when nothing was ready.
enum class OutboundIdle {
  Empty,     // nothing claimed: senders will wake the consumer (it asked to be woken)
  UnderWay,  // a send has claimed room and not yet published: look again soon
};

class OutboundFrames {
 public:
  OutboundFrames();
  ~OutboundFrames();
  OutboundFrames(const OutboundFrames&) = delete;
  OutboundFrames& operator=(const OutboundFrames&) = delete;

  // Any thread. Each answers whether the consumer asked to be woken.
  bool push_copy(std::span<const std::uint8_t> payload);  // below held_payload_size
  bool push_held(Payload payload);                        // up to the frame limit
  bool push_too_long();

  // The consumer only: the next published record, or none. A framed record
  // takes the framed records published after it in the same block along
  // while it holds fewer than `framed_bytes` bytes: one record per run.
  std::optional<OutboundRecord> try_pop(std::size_t framed_bytes = 0);
  // The consumer only, after try_pop found nothing: asks the senders to wake
  // it when nothing is under way.
  OutboundIdle ask_to_be_woken();
  // The consumer only: makes the blocks passed so far reusable. The bytes of
  // the records taken from them must no longer be needed.
  void recycle_passed();

 private:
  struct Block;
  struct Claim;
  // Claims `size` bytes in the last block; answers where and whether the
  // consumer asked to be woken.
  Claim claim(std::size_t size);
  Block* fresh_block();
  void push_free(Block* block);
  static void publish(std::uint8_t* record, std::uint8_t marker);

  alignas(64) std::atomic<Block*> tail_;  // senders: the block being filled
  std::atomic<Block*> free_{nullptr};     // recycled blocks, taken by senders
  alignas(64) Block* head_;               // consumer: the block being read
  std::size_t head_offset_ = 0;           // consumer: the next record in head_
  Block* passed_ = nullptr;               // consumer: blocks read, their bytes maybe still in use
};

}  // namespace kest::client::net
