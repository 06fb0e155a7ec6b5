// The channel of encoded payloads from the main thread to one connection
// task: ordered, many senders, one receiver that waits on the task's strand.
// It holds at most its bound of queued bytes: a send that would pass it is
// refused, and the time since the queue filled is kept for the task, which
// ends a connection whose peer leaves it full. It closes when its last
// sender is dropped; the receiver reports that only after taking everything
// queued before. Small payloads are framed as they are sent (see
// OutboundFrames).
#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "client/net/outbound_frames.h"
#include "client/net/payload.h"
#include "client/net/queued_bytes.h"

namespace kest::client::net {

struct OutboundState;

enum class SendOutcome : std::uint8_t {
  Queued,
  Full,    // dropped: the queue holds its bound (counted in refused())
  Closed,  // dropped: the receiving task has ended
};

struct SendResult {
  SendOutcome outcome = SendOutcome::Queued;
  explicit operator bool() const { return outcome == SendOutcome::Queued; }
  bool closed() const { return outcome == SendOutcome::Closed; }
};

// The bytes an outbound channel holds unless told otherwise: four frames of
// the largest size.
inline constexpr std::size_t default_send_bound = 4 * max_frame_payload;

class OutboundSender {
 public:
  explicit OutboundSender(std::shared_ptr<OutboundState> state);
  OutboundSender(const OutboundSender& other);
  OutboundSender& operator=(const OutboundSender& other);
  OutboundSender(OutboundSender&& other) noexcept = default;
  OutboundSender& operator=(OutboundSender&& other) noexcept;
  ~OutboundSender();

  // Queues the payload, or drops it when the queue is full or the
  // receiving task has ended.
  SendResult send(Payload payload) const;
  // The same for bytes the caller keeps: copied in.
  SendResult send(std::span<const std::uint8_t> payload) const;
  // Sends what `buffer` holds and leaves it empty for the next encoding: a
  // small payload is copied in, so the buffer keeps its storage and no
  // allocation is made or freed per message; a large one travels as itself.
  SendResult send_encoded(Payload& buffer) const;
  // Sends refused so far because the queue was full.
  std::uint64_t refused() const;

 private:
  void release();
  std::shared_ptr<OutboundState> state_;
};

class OutboundReceiver {
 public:
  explicit OutboundReceiver(std::shared_ptr<OutboundState> state);
  OutboundReceiver(OutboundReceiver&&) noexcept = default;
  OutboundReceiver& operator=(OutboundReceiver&&) = delete;
  ~OutboundReceiver();

  // On the strand. The next record, or none once the channel is closed or
  // the receiver was interrupted. `framed_bytes`: see OutboundFrames::try_pop.
  asio::awaitable<std::optional<OutboundRecord>> receive(std::size_t framed_bytes = 0);
  // On the strand, never waits: the next record already queued.
  std::optional<OutboundRecord> try_receive(std::size_t framed_bytes = 0);
  // On the strand: the framed bytes of the records taken so far are written
  // and their room may be reused.
  void recycle_written();
  // On the strand: ends the current and every later receive.
  void interrupt();
  // On the strand, once the connection is over: later sends are refused as
  // closed, and what is still queued is dropped. Answers the messages dropped.
  std::size_t discard_queued();
  // Any thread: how long the queue has been full (none unless a send was
  // refused and it has not since emptied to half).
  std::optional<std::chrono::steady_clock::duration> full_for() const;
  // Whether every sender has gone.
  bool closed() const;

 private:
  // A record taken: its bytes leave the queue.
  std::optional<OutboundRecord> taken(std::optional<OutboundRecord> record);
  // Whether to look again at once rather than ask to be woken: true for a
  // short while after nothing was found the first time (`idle_since`).
  static bool linger(std::optional<std::chrono::steady_clock::time_point>& idle_since);
  // Gives a send that has claimed room the moment to publish it.
  asio::awaitable<void> pause(int polls);

  std::shared_ptr<OutboundState> state_;
  std::unique_ptr<asio::steady_timer> wakeup_;
  bool interrupted_ = false;
};

struct OutboundChannel {
  OutboundSender sender;
  OutboundReceiver receiver;
};

// `strand` is the executor of the task that will receive. `keepalive` holds
// the execution context alive as long as any end of the channel exists.
OutboundChannel make_outbound_channel(asio::any_io_executor strand, std::shared_ptr<void> keepalive,
                                      std::size_t bound = default_send_bound);

}  // namespace kest::client::net
