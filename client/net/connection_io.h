// The steps a connection task runs on its stream once it is connected: the
// version handshake and the framed I/O loop. Templates over the stream type,
// for the plain TCP stream and the TLS stream alike.
#pragma once

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/ssl/error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "client/net/framing.h"
#include "client/net/mailbox.h"
#include "client/net/outbound_channel.h"
#include "client/net/queued_bytes.h"
#include "client/net/write_batch.h"

namespace kest::client::net {

inline constexpr auto as_result = asio::experimental::as_tuple(asio::use_awaitable);

// Above this many bytes the write batch goes out before the next frame is
// added; the batch copies only small payloads, so this bounds the copied
// bytes too.
inline constexpr std::size_t write_buffer_high_water = 8'192;

// The time limits of one connection's I/O loop; 0: no limit.
struct IoLimits {
  std::chrono::milliseconds write_stall{0};  // a write that makes no progress this long ends it
  std::chrono::milliseconds silence{0};      // nothing received this long ends it
  std::chrono::milliseconds send_full{0};    // the send queue left full this long ends it
  std::chrono::milliseconds closing{0};      // once every sender has gone, the rest must be written within this
};

// Turns a failed operation into the text an error event carries.
using DescribeFailure = std::function<std::string(const asio::error_code&)>;

// Writes 0 1, reads two bytes and requires 0 1. None on success, else the
// failure's text.
template <class Stream>
asio::awaitable<std::optional<std::string>> version_handshake(Stream& stream, const DescribeFailure& describe) {
  static constexpr std::array<std::uint8_t, 2> local{0, 1};
  if (auto [error, written] = co_await asio::async_write(stream, asio::buffer(local), as_result); error) {
    co_return "version write failed: " + describe(error);
  }
  std::array<std::uint8_t, 2> peer{};
  if (auto [error, read] = co_await asio::async_read(stream, asio::buffer(peer), as_result); error) {
    co_return "version read failed: " + describe(error);
  }
  if (peer != local) {
    co_return "protocol version mismatch: local 0.1 != peer " + std::to_string(peer[0]) + "." + std::to_string(peer[1]);
  }
  co_return std::nullopt;
}

namespace detail {

// A plain TCP stream is read and written directly while it has data or room,
// which spares each read and write a trip through the scheduler; it waits
// through the runtime only when the socket would block. The TLS stream
// always goes through the runtime.
template <class Stream>
inline constexpr bool direct_io = std::is_same_v<Stream, asio::ip::tcp::socket>;

// Reads that may complete directly in a row before one goes through the
// runtime, which lets the writer on the same strand take its turn.
inline constexpr int direct_reads_in_a_row = 8;

// What is left of `buffers` once their first `written` bytes are gone.
inline std::vector<asio::const_buffer> unwritten(const std::vector<asio::const_buffer>& buffers, std::size_t written) {
  std::vector<asio::const_buffer> rest;
  for (const asio::const_buffer& buffer : buffers) {
    if (written >= buffer.size()) {
      written -= buffer.size();
      continue;
    }
    rest.push_back(buffer + written);
    written = 0;
  }
  return rest;
}

// What the reader, the writer and the watchdog of one connection share, on
// its strand. The first to end the connection gives the cause.
class IoState {
 public:
  IoState(std::function<void(bool)> close_stream, OutboundReceiver& outbound, asio::steady_timer& watchdog)
      : close_stream_(std::move(close_stream)), outbound_(outbound), watchdog_(watchdog) {}

  // Ends the connection for `cause`. Unless the client closes it after
  // writing everything, it is aborted: what the kernel still holds to send
  // is dropped at once rather than offered to a peer that may never take it.
  void end(std::string cause, bool abort = true) {
    if (cause_) return;
    cause_ = std::move(cause);
    close_stream_(abort);
    outbound_.interrupt();
    watchdog_.cancel();
  }
  bool ended() const { return cause_.has_value(); }
  const std::string& cause() const { return *cause_; }

  // Since when the write under way has made no progress; none between writes.
  std::optional<std::chrono::steady_clock::time_point> writing_since;
  std::chrono::steady_clock::time_point last_received = std::chrono::steady_clock::now();

 private:
  std::function<void(bool)> close_stream_;
  OutboundReceiver& outbound_;
  asio::steady_timer& watchdog_;
  std::optional<std::string> cause_;
};

inline std::string describe_write_failure(const asio::error_code& error) {
  if (error.category() == asio::error::get_ssl_category()) return "TLS failure: " + error.message();
  if (error == asio::error::connection_reset || error == asio::error::broken_pipe) return "connection reset";
  return "write failed: " + error.message();
}

inline std::string describe_read_end(const asio::error_code& error, bool at_frame_boundary) {
  if (error == asio::error::eof || error == asio::ssl::error::stream_truncated) {
    return at_frame_boundary ? "peer closed" : "frame cut short";
  }
  if (error == asio::error::connection_reset) return "connection reset";
  if (error.category() == asio::error::get_ssl_category()) return "TLS failure: " + error.message();
  return "read failed: " + error.message();
}

// Writes the whole batch and empties it, marking each step of progress.
// `more_follows` tells the kernel that the batch goes on (an early
// write-out), so it sends full segments only and pushes the rest with the
// batch's last write.
template <class Stream>
asio::awaitable<asio::error_code> write_all(Stream& stream, WriteBatch& batch, PayloadPool& spent, IoState& io,
                                            bool more_follows) {
  const std::vector<asio::const_buffer>& buffers = batch.buffers();
  asio::error_code error;
  std::size_t written = 0;
  io.writing_since = std::chrono::steady_clock::now();
  if constexpr (direct_io<Stream>) {
    if (stream.non_blocking()) {
      const asio::socket_base::message_flags flags = more_follows ? MSG_MORE : 0;
      while (!error && written < batch.size()) {
        const std::size_t sent =
            written == 0 ? stream.send(buffers, flags, error) : stream.send(unwritten(buffers, written), flags, error);
        if (sent != 0) io.writing_since = std::chrono::steady_clock::now();
        written += sent;
        if (error == asio::error::would_block) {
          std::tie(error) = co_await stream.async_wait(asio::socket_base::wait_write, as_result);
        }
      }
    }
  }
  while (!error && written < batch.size()) {
    auto [failure, sent] = co_await stream.async_write_some(unwritten(buffers, written), as_result);
    if (!failure && sent == 0) failure = asio::error::no_buffer_space;  // a write that accepts no byte
    error = failure;
    written += sent;
    io.writing_since = std::chrono::steady_clock::now();
  }
  io.writing_since.reset();
  batch.clear(spent);
  co_return error;
}

// One read into `space`: directly while the socket has data and the run of
// direct reads is not used up, else through the runtime.
template <class Stream>
asio::awaitable<std::tuple<asio::error_code, std::size_t>> read_some(Stream& stream, std::span<std::uint8_t> space,
                                                                     int& direct_reads) {
  if constexpr (direct_io<Stream>) {
    if (direct_reads < direct_reads_in_a_row && stream.non_blocking()) {
      asio::error_code error;
      const std::size_t read = stream.read_some(asio::buffer(space.data(), space.size()), error);
      if (error != asio::error::would_block) {
        ++direct_reads;
        co_return std::tuple(error, read);
      }
    }
  }
  direct_reads = 0;
  co_return co_await stream.async_read_some(asio::buffer(space.data(), space.size()), as_result);
}

// Reads frames until the stream ends, fails, carries a length above the
// limit or would make the main thread hold more than the receive bound. The
// frames completed by one read are handed on together, as soon as that read
// is cut into frames.
template <class Stream>
asio::awaitable<void> read_frames(Stream& stream, const MailboxSender<ReceivedChunk>& inbound, QueuedBytes& received,
                                  PayloadPool& spares, SpentBuffers& given_back, IoState& io) {
  FrameDecoder decoder(spares);
  std::vector<ReceivedChunk> completed;
  int direct_reads = 0;
  while (!io.ended()) {
    while (auto buffer = given_back.try_pop()) spares.give(std::move(*buffer));
    auto [error, read] = co_await read_some(stream, decoder.prepare(), direct_reads);
    if (error) {
      io.end(describe_read_end(error, decoder.at_frame_boundary()));
      break;
    }
    io.last_received = std::chrono::steady_clock::now();
    decoder.commit(read);
    const auto well_formed = decoder.take_completed(completed);
    std::size_t bytes = 0;
    for (ReceivedChunk& chunk : completed) bytes += chunk.queued_bytes = chunk.bytes.capacity();
    if (!received.try_add(bytes)) {
      io.end("receive bound exceeded: more than " + std::to_string(received.bound()) + " bytes waiting");
      break;
    }
    if (!inbound.send_all(completed)) received.remove(bytes);  // a closed inbound channel swallows them
    if (!well_formed) {
      io.end("frame over the limit (" + std::to_string(well_formed.error().length) + " bytes)");
      break;
    }
  }
}

// Waits for a payload, then feeds every payload already queued into one
// write batch and flushes it once. Answers the messages taken that were not
// written.
template <class Stream>
asio::awaitable<std::size_t> write_frames(Stream& stream, OutboundReceiver& outbound,
                                          std::atomic<std::uint32_t>& flushes, PayloadPool& spent, IoState& io) {
  WriteBatch batch;
  std::size_t in_batch = 0;  // messages
  // Frames framed by the sender are taken in runs that stop where the batch
  // reaches the write-out size, so it is still written out before the next
  // frame is added.
  const auto run_bytes = [&] {
    return batch.size() < write_buffer_high_water ? write_buffer_high_water - batch.size() : 0;
  };
  const auto write_out = [&](bool more_follows) -> asio::awaitable<bool> {
    const asio::error_code error = co_await write_all(stream, batch, spent, io, more_follows);
    outbound.recycle_written();
    if (error) {
      io.end(describe_write_failure(error));
      co_return false;
    }
    in_batch = 0;
    co_return true;
  };
  while (auto record = co_await outbound.receive(write_buffer_high_water)) {
    bool fed = true;
    do {
      if (batch.size() >= write_buffer_high_water && !co_await write_out(true)) {
        fed = false;
        break;
      }
      const std::size_t messages = std::max<std::size_t>(record->messages, 1);
      if (!batch.add(std::move(*record), spent)) {  // too long: the connection ends, the batch unwritten
        in_batch += messages;
        io.end("outbound frame over the limit");
        fed = false;
        break;
      }
      in_batch += messages;
    } while ((record = outbound.try_receive(run_bytes())));
    if (!fed || !co_await write_out(false)) break;
    flushes.fetch_add(1, std::memory_order_relaxed);
  }
  if (!io.ended()) io.end("closed by the client", false);
  co_return in_batch;
}

inline std::string describe_duration(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

// Ends the connection when a limit passes: a write stalled, the peer silent,
// the send queue left full, or a closed channel's queue not written in time.
inline asio::awaitable<void> watch(IoState& io, const IoLimits& limits, OutboundReceiver& outbound,
                                   asio::steady_timer& timer) {
  using std::chrono::milliseconds;
  milliseconds period{1000};
  for (const milliseconds limit : {limits.write_stall, limits.silence, limits.send_full, limits.closing}) {
    if (limit.count() > 0) period = std::min(period, std::max(limit / 4, milliseconds(5)));
  }
  std::optional<std::chrono::steady_clock::time_point> closed_since;
  const auto passed = [](milliseconds limit, std::chrono::steady_clock::duration taken) {
    return limit.count() > 0 && taken >= limit;
  };
  while (!io.ended()) {
    timer.expires_after(period);
    co_await timer.async_wait(as_result);
    if (io.ended()) break;
    const auto now = std::chrono::steady_clock::now();
    if (outbound.closed() && !closed_since) closed_since = now;
    if (io.writing_since && passed(limits.write_stall, now - *io.writing_since)) {
      io.end("write deadline: no progress for " + describe_duration(limits.write_stall));
    } else if (passed(limits.silence, now - io.last_received)) {
      io.end("read deadline: nothing received for " + describe_duration(limits.silence));
    } else if (const auto full = outbound.full_for(); full && passed(limits.send_full, *full)) {
      io.end("send bound full for " + describe_duration(limits.send_full));
    } else if (closed_since && passed(limits.closing, now - *closed_since)) {
      io.end("closing deadline: queued messages not written within " + describe_duration(limits.closing));
    }
  }
}

}  // namespace detail

// How one connection ended.
struct IoEnd {
  std::string cause;
  std::size_t unsent = 0;  // messages queued or taken that were never written
};

// The framed I/O loop. Reading and writing run side by side on the task's
// strand, so neither direction waits for the other, beside a watchdog that
// keeps the limits. The first to end closes the connection (`close_stream`,
// told whether to abort it) and the others follow.
template <class Stream>
asio::awaitable<IoEnd> run_connection_io(Stream& stream, const std::function<void(bool)>& close_stream,
                                         OutboundReceiver& outbound, const MailboxSender<ReceivedChunk>& inbound,
                                         QueuedBytes& received, SpentBuffers& given_back,
                                         std::atomic<std::uint32_t>& flushes, const IoLimits& limits) {
  const auto strand = co_await asio::this_coro::executor;
  if constexpr (detail::direct_io<Stream>) {
    asio::error_code ignored;
    stream.non_blocking(true, ignored);
  }
  asio::steady_timer watchdog(strand);
  detail::IoState io(close_stream, outbound, watchdog);
  // The reader and the watchdog run as coroutines of their own on the same
  // strand; this one writes, then waits for both to finish.
  PayloadPool spares;  // written payloads, reused for received ones
  int helpers = 2;
  asio::steady_timer helpers_finished(strand, asio::steady_timer::time_point::max());
  const auto finished = [&](std::exception_ptr) {
    if (--helpers == 0) helpers_finished.cancel();
  };
  asio::co_spawn(strand, detail::read_frames(stream, inbound, received, spares, given_back, io), finished);
  asio::co_spawn(strand, detail::watch(io, limits, outbound, watchdog), finished);
  IoEnd end;
  end.unsent = co_await detail::write_frames(stream, outbound, flushes, spares, io);
  while (helpers > 0) co_await helpers_finished.async_wait(as_result);
  end.cause = io.cause();
  end.unsent += outbound.discard_queued();
  co_return end;
}

}  // namespace kest::client::net
