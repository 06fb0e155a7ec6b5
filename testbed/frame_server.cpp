/*
 * Runs a TCP or TLS listener on one thread and moves length-prefixed frames between its sessions
 * and a handler. Starting it binds the port and spawns the accept loop; each connection becomes a
 * session whose coroutine answers the two version bytes, then reads, logs and hands over frames
 * until the stream ends. Sends and injected faults are posted to that thread, so sessions and
 * their queues need no locks. Each session writes through one queue, in order, and holds back what
 * is queued before the handshake answer.
 */
#include "testbed/frame_server.h"

#include <algorithm>
#include <array>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/ssl.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace kest::testbed {
namespace {

using asio::ip::tcp;
// Makes co_await yield the error as a value instead of throwing, so a closed connection is an
// ordinary branch in the coroutines.
constexpr auto as_result = asio::experimental::as_tuple(asio::use_awaitable);
// Longest payload accepted from a client, 8 MiB. A longer announcement ends the session before any
// memory is allocated for it.
constexpr std::uint32_t frame_limit = 8'388'608;

Bytes length_bytes(std::uint32_t length) {
  // Each cast keeps the low byte of the shifted value: 8,388,609 becomes 00 80 00 01.
  return {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
          static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
}

std::uint32_t read_length(const std::array<std::uint8_t, 4>& bytes) {
  // Bytes are widened to unsigned 32 bits before the shift, since they would otherwise promote to
  // signed int and a high first byte would reach the sign bit.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// A TLS 1.2/1.3 application-data record header and 32 bytes of zeros where
// the encrypted payload and its authentication tag belong.
Bytes forged_tls_record() {
  // The last two header bytes hold the length, 0x0020, and must agree with the number of zeros
  // appended below.
  Bytes record{0x17, 0x03, 0x03, 0x00, 0x20};
  record.resize(record.size() + 0x20, 0);
  return record;
}

}  // namespace

Bytes frame_of(const Bytes& payload) {
  const auto length = static_cast<std::uint32_t>(payload.size());
  Bytes frame(4 + payload.size());
  frame[0] = static_cast<std::uint8_t>(length >> 24);
  frame[1] = static_cast<std::uint8_t>(length >> 16);
  frame[2] = static_cast<std::uint8_t>(length >> 8);
  frame[3] = static_cast<std::uint8_t>(length);
  std::copy(payload.begin(), payload.end(), frame.begin() + 4);
  return frame;
}

// One accepted connection; lives on the server's thread only.
class Session {
 public:
  virtual ~Session() = default;
  // Queues bytes; `then_close` closes once they are written.
  virtual void write(Bytes bytes, bool then_close = false) = 0;
  // Queues bytes for the socket itself, beneath any TLS layer.
  virtual void write_beneath_tls(Bytes bytes) = 0;
  virtual void close() = 0;
};

// The session for both stream types; `socket_of` reaches the TCP socket in either. The coroutine
// and each pending write or timer hold a shared pointer to the session, so it outlives its removal
// from the server's map until the last of them completes. The log and handler are references and
// must outlive it.
template <class Stream>
class StreamSession : public Session, public std::enable_shared_from_this<StreamSession<Stream>> {
 public:
  StreamSession(Stream stream, std::uint64_t id, MessageLog& log, FrameHandler& on_frame,
                tcp::socket& (*socket_of)(Stream&), std::function<void()> on_answered)
      : stream_(std::move(stream)), id_(id), log_(log), on_frame_(on_frame), socket_of_(socket_of),
        on_answered_(std::move(on_answered)) {}

  void write(Bytes bytes, bool then_close) override { queue(std::move(bytes), then_close, false); }
  void write_beneath_tls(Bytes bytes) override { queue(std::move(bytes), false, true); }

  void close() override {
    // The flag stops further writes, and closing the socket fails the pending read, which ends
    // run. Closing twice is harmless, as the error is ignored.
    closed_ = true;
    asio::error_code ignored;
    socket_of_(stream_).close(ignored);
  }

  // Hangs up as a peer that closes does: nothing more is written, and the
  // client reads the end after what was written. The socket itself closes
  // once the client has closed its end, so what the client sent meanwhile is
  // still read: closing over unread bytes would answer them with a reset.
  void hang_up() {
    closed_ = true;
    asio::error_code ignored;
    socket_of_(stream_).shutdown(tcp::socket::shutdown_send, ignored);
  }

  asio::awaitable<void> run(Fault handshake_fault, bool tls) {
    // Keeps the session alive across every suspension below.
    auto self = this->shared_from_this();
    // Decided at compile time: a plain socket has no async_handshake, so this block is dropped for
    // it.
    if constexpr (requires { stream_.async_handshake(asio::ssl::stream_base::server, as_result); }) {
      if (tls) {
        if (auto [error] = co_await stream_.async_handshake(asio::ssl::stream_base::server, as_result); error) {
          close();
          co_return;
        }
      }
    }
    std::array<std::uint8_t, 2> version{};
    if (auto [error, n] = co_await asio::async_read(stream_, asio::buffer(version), as_result); error) {
      close();
      co_return;
    }
    // The handshake faults leave `answered_` false, so frames queued for such a session stay in
    // `early_` and it is not counted as open. They call write_now directly because queue would
    // hold their bytes back too.
    switch (handshake_fault) {
      case Fault::BadHandshake: write_now({0, 2}, false); break;
      case Fault::OneByteThenClose: write_now({0}, true); break;
      case Fault::Silence: break;
      default:
        write_now({0, 1}, false);
        answered_ = true;
        on_answered_();
        // The answer is already queued, so the early writes follow it in their original order. The
        // exchange empties the member before the loop runs.
        for (auto& early : std::exchange(early_, {})) {
          write_now(std::move(early.bytes), early.then_close, early.beneath_tls);
        }
        break;
    }
    for (;;) {
      std::array<std::uint8_t, 4> header{};
      if (auto [error, n] = co_await asio::async_read(stream_, asio::buffer(header), as_result); error) break;
      const std::uint32_t length = read_length(header);
      if (length > frame_limit) break;
      // A length of 0 gives an empty payload, which is recorded and handed over like any other.
      Bytes payload(length);
      if (auto [error, n] = co_await asio::async_read(stream_, asio::buffer(payload), as_result); error) break;
      // Recorded before the handler runs, so a request stands in the log ahead of its answer. A
      // silent session still records what it receives but hands nothing over.
      log_.record({Clock::now(), id_, Direction::Received, payload});
      if (handshake_fault != Fault::Silence) on_frame_(id_, payload);
    }
    close();
  }

  void send_frame(Bytes payload) {
    if (closed_) return;
    // Recorded when the frame is queued; latency or an unanswered handshake can put the bytes on
    // the wire later.
    log_.record({Clock::now(), id_, Direction::Sent, payload});
    Bytes frame = frame_of(payload);
    if (shaping_.split) {
      // The cut ignores the frame's structure: a 5-byte payload makes a 9-byte frame, split into 4
      // and 5 bytes, so the length arrives alone. The halves are separate queue entries, and each
      // waits for its own due time.
      const auto half = static_cast<std::ptrdiff_t>(frame.size() / 2);
      write(Bytes(frame.begin(), frame.begin() + half), false);
      write(Bytes(frame.begin() + half, frame.end()), false);
      return;
    }
    write(std::move(frame), false);
  }

  void set_shaping(WriteShaping shaping) { shaping_ = shaping; }

  bool closed() const { return closed_; }

 private:
  struct Pending {
    Bytes bytes;
    bool then_close = false;
    bool beneath_tls = false;
    std::chrono::steady_clock::time_point due{};
  };

  // Frames and faults wait until the handshake is answered.
  void queue(Bytes bytes, bool then_close, bool beneath_tls) {
    if (!answered_) {
      early_.push_back({std::move(bytes), then_close, beneath_tls});
      return;
    }
    write_now(std::move(bytes), then_close, beneath_tls);
  }

  void write_now(Bytes bytes, bool then_close, bool beneath_tls = false) {
    if (closed_) return;
    // The due time is counted from queueing, so delays don't add up: with a latency of 100 ms,
    // three frames queued together all become due 100 ms later, not at 100, 200 and 300.
    pending_.push_back(
        {std::move(bytes), then_close, beneath_tls, std::chrono::steady_clock::now() + shaping_.latency});
    // An entry stays at the front until its write completes, so a size of 1 means nothing was in
    // progress. Otherwise the completion handler carries on, and two writes never overlap on the
    // stream.
    if (pending_.size() == 1) write_next();
  }

  void write_next() {
    if (shaping_.latency.count() > 0 && std::chrono::steady_clock::now() < pending_.front().due) {
      delay_.expires_at(pending_.front().due);
      delay_.async_wait([self = this->shared_from_this()](const asio::error_code& error) {
        // The session may have closed while the timer ran; the queue is then left alone.
        if (error || self->closed_) return;
        self->write_next_now();
      });
      return;
    }
    write_next_now();
  }

  void write_next_now() {
    const auto written = [self = this->shared_from_this()](const asio::error_code& error, std::size_t) {
      // Read before the pop, which destroys the entry. The entry can't be popped sooner because
      // the write uses its bytes until it completes.
      const bool then_close = self->pending_.front().then_close;
      self->pending_.pop_front();
      if (error) {
        self->close();
        return;
      }
      // Entries queued behind a closing one are never written.
      if (then_close) {
        self->hang_up();
        return;
      }
      if (!self->pending_.empty()) self->write_next();
    };
    const Pending& next = pending_.front();
    // Both kinds share the queue, so bytes meant for beneath TLS start only after the previous
    // write has finished. On a plain session both branches write to the same socket.
    if (next.beneath_tls) {
      asio::async_write(socket_of_(stream_), asio::buffer(next.bytes), written);
    } else {
      asio::async_write(stream_, asio::buffer(next.bytes), written);
    }
  }

  Stream stream_;
  std::uint64_t id_;
  MessageLog& log_;
  FrameHandler& on_frame_;
  tcp::socket& (*socket_of_)(Stream&);
  std::function<void()> on_answered_;
  std::deque<Pending> pending_;
  WriteShaping shaping_;
  // Built from `stream_` and `socket_of_`, so it must stay declared after both.
  asio::steady_timer delay_{socket_of_(stream_).get_executor()};
  std::vector<Pending> early_;
  bool answered_ = false;
  bool closed_ = false;
};

using PlainSession = StreamSession<tcp::socket>;
using TlsSession = StreamSession<asio::ssl::stream<tcp::socket>>;

// The asio state, kept out of the header. Once the thread runs, the maps are touched only from it.
struct FrameServer::Impl {
  asio::io_context context{1};
  tcp::acceptor acceptor{context};
  std::unique_ptr<asio::ssl::context> tls;
  // Open sessions by id, each able to send frames.
  std::map<std::uint64_t, std::shared_ptr<Session>> sessions;
  // Sending a frame is not part of the Session interface, so each closure hides the concrete
  // stream type. Entries are added and erased together with those in `sessions`.
  std::map<std::uint64_t, std::function<void(Bytes)>> frame_senders;
};

FrameServer::FrameServer(ServerOptions options, FrameHandler on_frame)
    : options_(std::move(options)), on_frame_(std::move(on_frame)), impl_(std::make_unique<Impl>()) {}

FrameServer::~FrameServer() { stop(); }

// Binding and certificate loading happen on the caller's thread, so failures come back as the
// result and the port is known before any connection is accepted.
std::expected<void, std::string> FrameServer::start() {
  asio::error_code error;
  const auto address = asio::ip::make_address(options_.bind_address, error);
  if (error) return std::unexpected("bad bind address " + options_.bind_address);
  tcp::endpoint endpoint(address, options_.port);
  impl_->acceptor.open(endpoint.protocol(), error);
  if (!error) impl_->acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) impl_->acceptor.bind(endpoint, error);
  if (!error) impl_->acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error)
    return std::unexpected("cannot listen on " + options_.bind_address + ":" + std::to_string(options_.port) + ": " +
                           error.message());
  // Asks the socket, since with port 0 the system picks the number.
  port_ = impl_->acceptor.local_endpoint().port();
  if (uses_tls()) {
    impl_->tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    impl_->tls->use_certificate_chain(asio::buffer(options_.tls_certificate), error);
    if (!error) impl_->tls->use_private_key(asio::buffer(options_.tls_private_key), asio::ssl::context::pem, error);
    if (error) return std::unexpected("bad TLS certificate or key: " + error.message());
  }
  // Spawned before the thread starts, because run returns at once when the context has no work.
  asio::co_spawn(
      impl_->context,
      [this]() -> asio::awaitable<void> {
        for (;;) {
          auto [error, socket] = co_await impl_->acceptor.async_accept(as_result);
          if (error) co_return;
          // Ids start at 1, which leaves 0 free to mean every session in send.
          const std::uint64_t id = ++accepted_sessions_;
          // Read once per connection, so a later change affects only connections accepted after
          // it.
          const Fault fault = handshake_fault_.load();
          // Shared by the two closures below, so the open count drops only if it was raised. A
          // connection that fails its handshake would otherwise take the unsigned count below
          // zero.
          auto answered = std::make_shared<bool>(false);
          auto on_answered = [this, answered] {
            *answered = true;
            ++open_sessions_;
            log_.notify();
          };
          auto finished = [this, id, answered] {
            impl_->sessions.erase(id);
            impl_->frame_senders.erase(id);
            if (*answered) --open_sessions_;
            log_.notify();
          };
          auto launch = [&](auto session) {
            session->set_shaping(options_.shaping);
            impl_->sessions[id] = session;
            impl_->frame_senders[id] = [weak = std::weak_ptr(session)](Bytes payload) {
              if (auto s = weak.lock()) s->send_frame(std::move(payload));
            };
            // The completion handler runs however the coroutine ends, an exception included, so
            // the maps don't keep dead sessions.
            asio::co_spawn(impl_->context, session->run(fault, uses_tls()),
                           [finished, session](std::exception_ptr) { finished(); });
          };
          if (impl_->tls) {
            launch(std::make_shared<TlsSession>(
                asio::ssl::stream<tcp::socket>(std::move(socket), *impl_->tls), id, log_, on_frame_,
                [](asio::ssl::stream<tcp::socket>& s) -> tcp::socket& { return s.next_layer(); }, on_answered));
          } else {
            launch(std::make_shared<PlainSession>(
                std::move(socket), id, log_, on_frame_, [](tcp::socket& s) -> tcp::socket& { return s; }, on_answered));
          }
          log_.notify();
        }
      },
      asio::detached);
  thread_ = std::thread([this] { impl_->context.run(); });
  return {};
}

void FrameServer::stop() {
  // Makes a repeated stop, or one without a successful start, do nothing.
  if (!thread_.joinable()) return;
  asio::post(impl_->context, [this] {
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    // Closing doesn't erase from the map; that happens later, in the completion handler, so the
    // loop's iterator stays valid. With the acceptor and sessions closed, the context runs out of
    // work and the thread can be joined.
    for (auto& [id, session] : impl_->sessions) session->close();
  });
  thread_.join();
}

void FrameServer::send(std::uint64_t session, Bytes payload) {
  asio::post(impl_->context, [this, session, payload = std::move(payload)]() mutable {
    for (auto& [id, send_frame] : impl_->frame_senders) {
      // Each session gets its own copy of the payload. An id that has gone matches nothing, and
      // the frame is dropped.
      if (session == 0 || session == id) send_frame(payload);
    }
  });
}

void FrameServer::send_raw(Bytes bytes) {
  asio::post(impl_->context, [this, bytes = std::move(bytes)] {
    for (auto& [id, session] : impl_->sessions) session->write(bytes, false);
  });
}

void FrameServer::inject(Fault fault) {
  asio::post(impl_->context, [this, fault] {
    for (auto& [id, session] : impl_->sessions) {
      switch (fault) {
        case Fault::ZeroLengthFrame: session->write(length_bytes(0), false); break;
        // Only the length field is sent, one above the limit.
        case Fault::OversizedFrame: session->write(length_bytes(frame_limit + 1), false); break;
        case Fault::UndecodablePayload: session->write(frame_of({0xff, 0xff, 0xff, 0xff, 0x0f}), false); break;
        case Fault::CloseMidFrame: {
          session->write({0, 0, 0, 16, 1, 2, 3, 4, 5}, true);  // 16 bytes announced, 5 sent
          break;
        }
        // An empty write that closes goes through the queue, so frames queued earlier are still
        // written whole.
        case Fault::Close: session->write({}, true); break;
        case Fault::ForgedTlsRecord: session->write_beneath_tls(forged_tls_record()); break;
        // The handshake faults have no effect on connections already open.
        default: break;
      }
    }
  });
}

}  // namespace kest::testbed
