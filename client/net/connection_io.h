// The steps a connection task runs on its stream once it is connected: the
// version handshake and the framed I/O loop. Templates over the stream type,
// for the plain TCP stream and the TLS stream alike.
#pragma once

#include <array>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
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

template <class Stream>
asio::awaitable<bool> write_all(Stream& stream, WriteBatch& batch, PayloadPool& spent) {
  auto [error, written] = co_await asio::async_write(stream, batch.buffers(), as_result);
  batch.clear(spent);
  co_return !error;
}

// Reads frames until the stream ends, fails or carries a length above the
// limit. The payloads completed by one read are handed on together, as soon
// as that read is cut into frames.
template <class Stream>
asio::awaitable<void> read_frames(Stream& stream, const MailboxSender<Payload>& inbound, PayloadPool& spares,
                                  const std::function<void()>& end_connection) {
  FrameDecoder decoder(spares);
  std::vector<Payload> completed;
  for (;;) {
    const std::span<std::uint8_t> space = decoder.prepare();
    auto [error, read] = co_await stream.async_read_some(asio::buffer(space.data(), space.size()), as_result);
    if (error) break;
    decoder.commit(read);
    for (;;) {
      auto frame = decoder.next();
      if (!frame) {
        inbound.send_all(completed);
        end_connection();
        co_return;
      }
      if (!*frame) break;
      completed.push_back(std::move(**frame));
    }
    const std::size_t count = completed.size();
    inbound.send_all(completed);  // a closed inbound channel swallows them
    completed.reserve(count);
  }
  end_connection();
}

// Waits for a payload, then feeds every payload already queued into one
// write batch and flushes it once.
template <class Stream>
asio::awaitable<void> write_frames(Stream& stream, OutboundReceiver& outbound, std::atomic<std::uint32_t>& flushes,
                                   PayloadPool& spent, const std::function<void()>& end_connection) {
  WriteBatch batch;
  while (auto payload = co_await outbound.receive()) {
    bool fed = true;
    do {
      if (batch.size() >= write_buffer_high_water && !co_await write_all(stream, batch, spent)) {
        fed = false;
        break;
      }
      if (!batch.add(std::move(*payload), spent)) {  // too long: the connection ends, the batch unwritten
        fed = false;
        break;
      }
    } while ((payload = outbound.try_receive()));
    if (!fed || !co_await write_all(stream, batch, spent)) break;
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
                                        OutboundReceiver& outbound, const MailboxSender<Payload>& inbound,
                                        std::atomic<std::uint32_t>& flushes) {
  const auto strand = co_await asio::this_coro::executor;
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
  asio::co_spawn(strand, detail::read_frames(stream, inbound, spares, end_connection), [&](std::exception_ptr) {
    reader_done = true;
    reader_finished.cancel();
  });
  co_await detail::write_frames(stream, outbound, flushes, spares, end_connection);
  while (!reader_done) co_await reader_finished.async_wait(as_result);
}

}  // namespace kest::client::net
