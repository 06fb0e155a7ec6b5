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

namespace kest::client::net {

inline constexpr auto as_result = asio::experimental::as_tuple(asio::use_awaitable);

// Above this many bytes the write buffer goes out before the next frame is added.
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
asio::awaitable<bool> write_all(Stream& stream, std::vector<std::uint8_t>& bytes) {
  auto [error, written] = co_await asio::async_write(stream, asio::buffer(bytes), as_result);
  bytes.clear();
  co_return !error;
}

// Reads frames and hands each payload on as it completes, until the stream
// ends, fails or carries a length above the limit.
template <class Stream>
asio::awaitable<void> read_frames(Stream& stream, const MailboxSender<Payload>& inbound,
                                  const std::function<void()>& end_connection) {
  FrameDecoder decoder;
  for (;;) {
    const std::span<std::uint8_t> space = decoder.prepare();
    auto [error, read] = co_await stream.async_read_some(asio::buffer(space.data(), space.size()), as_result);
    if (error) break;
    decoder.commit(read);
    for (;;) {
      auto frame = decoder.next();
      if (!frame) {
        end_connection();
        co_return;
      }
      if (!*frame) break;
      inbound.send(std::move(**frame));  // a closed inbound channel swallows it
    }
  }
  end_connection();
}

// Waits for a payload, then feeds every payload already queued into one
// write buffer and flushes it once.
template <class Stream>
asio::awaitable<void> write_frames(Stream& stream, OutboundReceiver& outbound, std::atomic<std::uint32_t>& flushes,
                                   const std::function<void()>& end_connection) {
  std::vector<std::uint8_t> batch;
  batch.reserve(write_buffer_high_water);
  while (auto payload = co_await outbound.receive()) {
    bool fed = true;
    do {
      if (batch.size() >= write_buffer_high_water && !co_await write_all(stream, batch)) {
        fed = false;
        break;
      }
      if (!append_frame(batch, *payload)) {  // too long: the connection ends, the batch unwritten
        fed = false;
        break;
      }
    } while ((payload = outbound.try_receive()));
    if (!fed || !co_await write_all(stream, batch)) break;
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
  bool reader_done = false;
  asio::steady_timer reader_finished(strand, asio::steady_timer::time_point::max());
  asio::co_spawn(strand, detail::read_frames(stream, inbound, end_connection), [&](std::exception_ptr) {
    reader_done = true;
    reader_finished.cancel();
  });
  co_await detail::write_frames(stream, outbound, flushes, end_connection);
  while (!reader_done) co_await reader_finished.async_wait(as_result);
}

}  // namespace kest::client::net
