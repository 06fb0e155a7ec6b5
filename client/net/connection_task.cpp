/*
 * Runs one server connection as a coroutine: it resolves and connects, wraps the socket in TLS if
 * asked, exchanges versions, then hands the stream to the I/O loop. One deadline spans the whole
 * setup; each stage gives it a new closer that breaks that stage's wait, and it is disarmed before
 * the I/O loop starts. The timer handler and the coroutine share the strand, so their common flags
 * need no lock. A failed setup sends one error status; a connection that gets through sends
 * connected and later disconnected.
 */
#include "client/net/connection_task.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <asio/co_spawn.hpp>
#include <asio/connect.hpp>
#include <asio/detached.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/error.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <cstdlib>
#include <string_view>

#include "client/net/connection_io.h"
#include "client/net/tls_client.h"

namespace kest::client::net {
namespace {

using asio::ip::tcp;

// Ends the setup of a connection whose peer stays silent: on expiry it runs
// the closer, which fails the operation under way. Lives in the task's frame.
class SetupDeadline {
 public:
  SetupDeadline(const asio::any_io_executor& strand, std::chrono::milliseconds limit)
      : timer_(strand), state_(std::make_shared<State>()) {
    timer_.expires_after(limit);
    timer_.async_wait([state = state_](const asio::error_code& error) {
      // Cancelling can't recall a handler that is already queued, so it may arrive without an
      // error after disarm(); the armed flag stops it then. The handler's own share of the state
      // keeps these flags valid even once the deadline is destroyed.
      if (error || !state->armed) return;
      // Set before the closer runs: the broken operation reports only a general error, and this
      // flag is how its caller tells a timeout from it.
      state->expired = true;
      if (state->closer) state->closer();
    });
  }
  ~SetupDeadline() { disarm(); }
  SetupDeadline(const SetupDeadline&) = delete;
  SetupDeadline& operator=(const SetupDeadline&) = delete;

  // Replaces the previous closer. Closers capture locals by reference, so each stage must install
  // its own before it first waits.
  void on_expiry(std::function<void()> closer) { state_->closer = std::move(closer); }
  bool expired() const { return state_->expired; }
  void disarm() {
    state_->armed = false;
    state_->closer = nullptr;
    timer_.cancel();
  }

 private:
  struct State {
    bool armed = true;
    bool expired = false;
    std::function<void()> closer;
  };
  asio::steady_timer timer_;
  std::shared_ptr<State> state_;
};

// A peer that drops TCP without the TLS closing message gives stream_truncated where a plain
// socket gives eof; both count as the same event.
bool is_early_end(const asio::error_code& error) {
  return error == asio::error::eof || error == asio::ssl::error::stream_truncated;
}

void close_socket(tcp::socket& socket) {
  asio::error_code ignored;
  socket.close(ignored);
}

// Closes with a reset: nothing the kernel still holds is sent.
void abort_socket(tcp::socket& socket) {
  asio::error_code ignored;
  socket.set_option(asio::socket_base::linger(true, 0), ignored);
  socket.close(ignored);
}

class Connection {
 public:
  explicit Connection(ConnectionTask task) : task_(std::move(task)) {}

  asio::awaitable<void> run() {
    const auto strand = co_await asio::this_coro::executor;
    // The clock starts here and is not restarted between stages: with a limit of 10 s, a connect
    // that takes 4 s leaves 6 s for TLS and the version handshake.
    SetupDeadline deadline(strand, task_.settings.setup_time_limit);
    tcp::socket socket(strand);
    if (auto failure = co_await connect(socket, deadline)) {
      report(Outcome::Error, *failure);
      co_return;
    }
    if (!task_.use_tls) {
      co_await serve(socket, socket, deadline);
      co_return;
    }
    auto context = make_tls_client_context(task_.settings.trust_anchors);
    if (!context) {
      close_socket(socket);
      report(Outcome::Error, context.error());
      co_return;
    }
    // The stream takes over the socket, so from here it must be closed through next_layer(). The
    // closer left by connect() still refers to the emptied local, but nothing waits before it is
    // replaced below, so the timer can't run it in between.
    asio::ssl::stream<tcp::socket> tls(std::move(socket), **context);
    // The server name travels in the first handshake message, so it has to be set before the
    // handshake starts.
    if (auto named = set_tls_server_name(tls.native_handle(), task_.host); !named) {
      close_socket(tls.next_layer());
      report(Outcome::Error, named.error());
      co_return;
    }
    deadline.on_expiry([&] { close_socket(tls.next_layer()); });
    if (auto [error] = co_await tls.async_handshake(asio::ssl::stream_base::client, as_result); error) {
      // The text is built before the socket is closed, and expiry is tested first because the
      // closer's own doing would otherwise read as a TLS failure.
      const std::string cause = deadline.expired() ? "tls handshake timed out" : tls_failure(tls, error);
      close_socket(tls.next_layer());
      report(Outcome::Error, cause);
      co_return;
    }
    co_await serve(tls, tls.next_layer(), deadline);
  }

 private:
  // Resolves (off the I/O threads) and tries every address in turn. None on
  // success, else the failure's text.
  asio::awaitable<std::optional<std::string>> connect(tcp::socket& socket, SetupDeadline& deadline) {
    if (task_.port < 0 || task_.port > 65535) co_return "invalid port value";
    tcp::resolver resolver(socket.get_executor());
    deadline.on_expiry([&] { resolver.cancel(); });
    auto [resolve_error, endpoints] =
        co_await resolver.async_resolve(task_.host, std::to_string(task_.port), as_result);
    // Tested before the error: the timer may fire just after the lookup succeeded but before this
    // resumes.
    if (deadline.expired()) co_return "connect timed out";
    if (resolve_error) co_return resolve_error.message();
    if (endpoints.empty()) co_return "could not resolve to any address";
    // Closing the socket also ends async_connect's walk through the addresses, not just the
    // current attempt.
    deadline.on_expiry([&] { close_socket(socket); });
    auto [connect_error, endpoint] = co_await asio::async_connect(socket, endpoints, as_result);
    if (deadline.expired()) co_return "connect timed out";
    if (connect_error) co_return connect_error.message();
    co_return std::nullopt;
  }

  // The version handshake, the connected event, the I/O loop and the
  // disconnected event, over the plain or the TLS stream.
  template <class Stream>
  asio::awaitable<void> serve(Stream& stream, tcp::socket& socket, SetupDeadline& deadline) {
    deadline.on_expiry([&] { close_socket(socket); });
    const DescribeFailure describe = [&](const asio::error_code& error) -> std::string {
      if (deadline.expired()) return "timed out";
      if (is_early_end(error)) return "early eof";
      return error.message();
    };
    if (auto failure = co_await version_handshake(stream, describe)) {
      close_socket(socket);
      report(Outcome::Error, *failure);
      co_return;
    }
    // Without this the setup limit would close a working connection.
    deadline.disarm();
    keep_alive(socket);
    report(Outcome::Connected);
    const ConnectionSettings& settings = task_.settings;
    const IoLimits limits{
        .write_stall = settings.write_stall_limit,
        .silence = task_.channel == Channel::Game ? settings.zone_silence_limit : std::chrono::milliseconds(0),
        .send_full = settings.send_full_limit,
        .closing = settings.closing_time_limit,
    };
    const IoEnd end = co_await run_connection_io(
        stream, [&](bool abort) { abort ? abort_socket(socket) : close_socket(socket); }, task_.outbound_rx,
        task_.inbound_tx, *task_.received_bytes, *task_.spent_buffers, *task_.flush_count, limits);
    report(Outcome::Disconnected, end.cause, end.unsent);
  }

  // A peer that vanishes without a word is found by the kernel's probes:
  // after 30 s of quiet, 3 probes 10 s apart.
  static void keep_alive(tcp::socket& socket) {
    asio::error_code ignored;
    socket.set_option(asio::socket_base::keep_alive(true), ignored);
    // A vanished peer is thus noticed after about 30 + 3 * 10 = 60 s.
    const int idle = 30;
    const int interval = 10;
    const int probes = 3;
    ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
  }

  static std::string tls_failure(asio::ssl::stream<tcp::socket>& tls, const asio::error_code& error) {
    if (is_early_end(error)) return "tls handshake eof";
    // The handshake error alone doesn't say why a certificate was refused; the verdict does, and
    // stays X509_V_OK when the cause lies elsewhere.
    const long verdict = SSL_get_verify_result(tls.native_handle());
    if (verdict != X509_V_OK) {
      return error.message() + ": " + X509_verify_cert_error_string(verdict);
    }
    return error.message();
  }

  // An error's text is the address and the cause; a disconnection's is its cause.
  void report(Outcome outcome, const std::string& cause = {}, std::size_t unsent = 0) {
    std::string text = outcome == Outcome::Error ? task_.address + ": " + cause : cause;
    SocketStatus status = make_status(task_.channel, outcome, task_.generation, std::move(text));
    status.unsent = unsent;
    task_.status_tx.send(std::move(status));
  }

  ConnectionTask task_;
};

}  // namespace

std::vector<std::string> plain_auth_hosts_from_environment() {
  std::vector<std::string> hosts;
  const char* named = std::getenv("KEST_PLAIN_AUTH_HOSTS");
  if (named == nullptr) return hosts;
  std::string_view rest(named);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    // Empty entries are skipped, so "a,,b" gives a and b. Without a comma, substr takes all that
    // is left.
    if (const std::string_view host = rest.substr(0, comma); !host.empty()) hosts.emplace_back(host);
    // Needed to end the loop: npos + 1 wraps to 0, which would remove nothing.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return hosts;
}

void start_connection_task(const asio::any_io_executor& strand, ConnectionTask task) {
  // The lambda holds the connection and lives until the coroutine ends, so references into the
  // task stay valid throughout.
  asio::co_spawn(
      strand,
      [connection = std::make_shared<Connection>(std::move(task))]() -> asio::awaitable<void> {
        co_await connection->run();
      },
      asio::detached);
}

}  // namespace kest::client::net
