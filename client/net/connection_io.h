// The steps a connection task runs on its stream once it is connected: the
// version handshake and the framed I/O loop. Templates over the stream type,
// for the plain TCP stream and the TLS stream alike.
#pragma once

#include <sys/socket.h>

#include <array>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <atomic>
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
#include "client/net/write_batch.h"

namespace kest::client::net {

inline constexpr auto as_result = asio::experimental::as_tuple(asio::use_awaitable);

// Above this many bytes the write batch goes out before the next frame is
// added; the batch copies only small payloads, so this bounds the copied
// bytes too.
inline constexpr std::size_t write_buffer_high_water = 8'192;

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

// Writes the whole batch and empties it. `more_follows` tells the kernel
// that the batch goes on (an early write-out), so it sends full segments
// only and pushes the rest with the batch's last write.
template <class Stream>
asio::awaitable<bool> write_all(Stream& stream, WriteBatch& batch, PayloadPool& spent, bool more_follows) {
  const std::vector<asio::const_buffer>& buffers = batch.buffers();
  asio::error_code error;
  std::size_t written = 0;
  if constexpr (direct_io<Stream>) {
    if (stream.non_blocking()) {
      const asio::socket_base::message_flags flags = more_follows ? MSG_MORE : 0;
      while (!error && written < batch.size()) {
        written +=
            written == 0 ? stream.send(buffers, flags, error) : stream.send(unwritten(buffers, written), flags, error);
        if (error == asio::error::would_block) {
          std::tie(error) = co_await stream.async_wait(asio::socket_base::wait_write, as_result);
        }
      }
    }
  }
  if (!error && written < batch.size()) {
    std::tie(error, std::ignore) = co_await asio::async_write(stream, unwritten(buffers, written), as_result);
  }
  batch.clear(spent);
  co_return !error;
}

// Writes the batch out and lets the outbound frames reuse the room of the
// records written.
template <class Stream>
asio::awaitable<bool> write_out(Stream& stream, WriteBatch& batch, PayloadPool& spent, OutboundReceiver& outbound,
                                bool more_follows) {
  const bool written = co_await write_all(stream, batch, spent, more_follows);
  outbound.recycle_written();
  co_return written;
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

// Reads frames until the stream ends, fails or carries a length above the
// limit. The frames completed by one read are handed on together, as soon
// as that read is cut into frames.
template <class Stream>
asio::awaitable<void> read_frames(Stream& stream, const MailboxSender<ReceivedChunk>& inbound, PayloadPool& spares,
                                  SpentBuffers& given_back, const std::function<void()>& end_connection) {
  FrameDecoder decoder(spares);
  std::vector<ReceivedChunk> completed;
  int direct_reads = 0;
  for (;;) {
    while (auto buffer = given_back.try_pop()) spares.give(std::move(*buffer));
    auto [error, read] = co_await read_some(stream, decoder.prepare(), direct_reads);
    if (error) break;
    decoder.commit(read);
    const bool well_formed = decoder.take_completed(completed).has_value();
    inbound.send_all(completed);  // a closed inbound channel swallows them
    if (!well_formed) break;
  }
  end_connection();
}

// Waits for a payload, then feeds every payload already queued into one
// write batch and flushes it once.
template <class Stream>
asio::awaitable<void> write_frames(Stream& stream, OutboundReceiver& outbound, std::atomic<std::uint32_t>& flushes,
                                   PayloadPool& spent, const std::function<void()>& end_connection) {
  WriteBatch batch;
  // Frames framed by the sender are taken in runs that stop where the batch
  // reaches the write-out size, so it is still written out before the next
  // frame is added.
  const auto run_bytes = [&] {
    return batch.size() < write_buffer_high_water ? write_buffer_high_water - batch.size() : 0;
  };
  while (auto record = co_await outbound.receive(write_buffer_high_water)) {
    bool fed = true;
    do {
      if (batch.size() >= write_buffer_high_water && !co_await write_out(stream, batch, spent, outbound, true)) {
        fed = false;
        break;
      }
      if (!batch.add(std::move(*record), spent)) {  // too long: the connection ends, the batch unwritten
        fed = false;
        break;
      }
    } while ((record = outbound.try_receive(run_bytes())));
    if (!fed || !co_await write_out(stream, batch, spent, outbound, false)) break;
    flushes.fetch_add(1, std::memory_order_relaxed);
  }
  end_connection();
}

}  // namespace detail

// The framed I/O loop. Reading and writing run side by side on the task's
// strand, so neither direction waits for the other. The first to end closes
// the connection (`close_stream`) and the other follows.
template <class Stream>
asio::awaitable<void> run_connection_io(Stream& stream, const std::function<void()>& close_stream,
                                        OutboundReceiver& outbound, const MailboxSender<ReceivedChunk>& inbound,
                                        SpentBuffers& given_back, std::atomic<std::uint32_t>& flushes) {
  const auto strand = co_await asio::this_coro::executor;
  if constexpr (detail::direct_io<Stream>) {
    asio::error_code ignored;
    stream.non_blocking(true, ignored);
  }
  bool ended = false;
  const std::function<void()> end_connection = [&] {
    if (ended) return;
    ended = true;
    close_stream();
    outbound.interrupt();
  };
  // The reader runs as a second coroutine on the same strand; this one
  // writes, then waits for the reader to finish.
  PayloadPool spares;  // written payloads, reused for received ones
  bool reader_done = false;
  asio::steady_timer reader_finished(strand, asio::steady_timer::time_point::max());
  asio::co_spawn(strand, detail::read_frames(stream, inbound, spares, given_back, end_connection),
                 [&](std::exception_ptr) {
                   reader_done = true;
                   reader_finished.cancel();
                 });
  co_await detail::write_frames(stream, outbound, flushes, spares, end_connection);
  while (!reader_done) co_await reader_finished.async_wait(as_result);
}

}  // namespace kest::client::net
