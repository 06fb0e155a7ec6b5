// Frames through the zone channel on loopback (socket core -> connection task
// -> echo server -> connection task -> socket core), beside a plain Asio
// client sending the same frames to the same echo server in the same run.
// A round is a batch of frames sent at once and all echoed back. The
// channel is handed payloads ready made in the sender's buffers, as the
// bridges hand over what they have just encoded (small ones copied in, the
// buffer kept for the next message; large ones moved); BM_ChannelCopyingIn
// copies each one in, as the socket's raw sends do.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <thread>

#include "client/net/framing.h"
#include "client/net/socket_core.h"

namespace {

using namespace kest::client::net;
using asio::ip::tcp;

// Sends back every byte it reads; framing passes through untouched.
class EchoServer {
 public:
  EchoServer() : acceptor_(context_, {asio::ip::make_address("127.0.0.1"), 0}) {
    asio::co_spawn(context_, accept(), asio::detached);
    thread_ = std::thread([this] { context_.run(); });
  }
  ~EchoServer() {
    context_.stop();
    thread_.join();
  }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::awaitable<void> accept() {
    for (;;) {
      auto socket = co_await acceptor_.async_accept(asio::use_awaitable);
      socket.set_option(tcp::no_delay(true));  // echoes go out as they come, whatever their size
      asio::co_spawn(context_, echo(std::move(socket)), asio::detached);
    }
  }
  static asio::awaitable<void> echo(tcp::socket socket) {
    std::vector<std::uint8_t> buffer(256 * 1024);
    try {
      for (;;) {
        const std::size_t n = co_await socket.async_read_some(asio::buffer(buffer), asio::use_awaitable);
        co_await asio::async_write(socket, asio::buffer(buffer.data(), n), asio::use_awaitable);
      }
    } catch (const std::exception&) {
    }
  }
  asio::io_context context_{1};
  tcp::acceptor acceptor_;
  std::thread thread_;
};

EchoServer& echo_server() {
  static EchoServer server;
  return server;
}

std::size_t batch_for(std::size_t frame_size) { return frame_size <= 1024 ? 8192 : 128; }

// Context switches of the whole process (the echo server's thread included)
// so far: each is a thread that slept and had to be woken, a cost that grows
// with the machine's load.
double context_switches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
}

void report(benchmark::State& state, std::size_t frames, std::size_t frame_size, double switches_before) {
  state.counters["switches_per_round"] =
      (context_switches() - switches_before) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames * frame_size));
  state.counters["frame_bytes"] = static_cast<double>(frame_size);
}

// Connects a socket core to the echo server on the zone channel; false
// (the benchmark skipped) when that fails.
bool connect_to_echo(benchmark::State& state, NetworkSocketCore& core) {
  if (!core.start() || !core.connect(Channel::Game, "127.0.0.1", echo_server().port())) {
    state.SkipWithError("no connection");
    return false;
  }
  // The echo server does no version handshake: its echo of ours is the answer.
  for (;;) {
    for (const auto& event : core.take_status()) {
      if (event.kind != SocketStatus::Kind::GameConnected) {
        state.SkipWithError(event.text.c_str());
        return false;
      }
      return true;
    }
    std::this_thread::yield();
  }
}

void await_echoes(NetworkSocketCore& core, std::size_t frames) {
  std::size_t echoed = 0;
  while (echoed < frames) {
    const auto received = core.take_received(Channel::Game);  // as the pump takes them
    echoed += received.size();
    if (received.empty()) std::this_thread::yield();
  }
}

void report_channel(benchmark::State& state, NetworkSocketCore& core, std::size_t frames, std::size_t frame_size,
                    double switches_before) {
  report(state, frames, frame_size, switches_before);
  core.advance_stats(1.0);
  state.counters["frames_per_flush"] = core.stats().tx_batch_avg;
}

void BM_Channel(benchmark::State& state) {
  const auto frame_size = static_cast<std::size_t>(state.range(0));
  const std::size_t frames = batch_for(frame_size);
  NetworkSocketCore core;  // the default runtime: one I/O thread per processor
  if (!connect_to_echo(state, core)) return;
  std::vector<Payload> round(frames);
  std::chrono::steady_clock::duration sending{};
  std::chrono::steady_clock::duration echoing{};
  const double switches = context_switches();
  for (auto _ : state) {
    state.PauseTiming();
    for (Payload& payload : round) payload.assign(frame_size, 0x42);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (Payload& payload : round) core.send_encoded(Channel::Game, payload);
    const auto sent = std::chrono::steady_clock::now();
    sending += sent - start;
    await_echoes(core, frames);
    echoing += std::chrono::steady_clock::now() - sent;
  }
  report_channel(state, core, frames, frame_size, switches);
  // Where a round goes: handing the frames to the channel, then waiting for
  // the last echo after the last send.
  state.counters["send_ns_per_frame"] =
      std::chrono::duration<double, std::nano>(sending).count() / static_cast<double>(state.iterations() * frames);
  state.counters["echo_wait_us"] =
      std::chrono::duration<double, std::micro>(echoing).count() / static_cast<double>(state.iterations());
}

void BM_ChannelCopyingIn(benchmark::State& state) {
  const auto frame_size = static_cast<std::size_t>(state.range(0));
  const std::size_t frames = batch_for(frame_size);
  NetworkSocketCore core;  // the default runtime: one I/O thread per processor
  if (!connect_to_echo(state, core)) return;
  const Payload payload(frame_size, 0x42);
  const double switches = context_switches();
  for (auto _ : state) {
    for (std::size_t i = 0; i < frames; ++i) core.send_copy(Channel::Game, payload);
    await_echoes(core, frames);
  }
  report_channel(state, core, frames, frame_size, switches);
}

void BM_PlainAsioEcho(benchmark::State& state) {
  const auto frame_size = static_cast<std::size_t>(state.range(0));
  const std::size_t frames = batch_for(frame_size);
  asio::io_context context(1);
  tcp::socket socket(context);
  socket.connect({asio::ip::make_address("127.0.0.1"), echo_server().port()});
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < frames; ++i) append_frame(out, Payload(frame_size, 0x42));
  std::vector<std::uint8_t> in(out.size());
  const double switches = context_switches();
  for (auto _ : state) {
    context.restart();
    asio::async_write(socket, asio::buffer(out), [](const asio::error_code&, std::size_t) {});
    asio::async_read(socket, asio::buffer(in), [](const asio::error_code&, std::size_t) {});
    context.run();
  }
  report(state, frames, frame_size, switches);
}

BENCHMARK(BM_Channel)->Arg(64)->Arg(64 * 1024)->UseRealTime();
BENCHMARK(BM_ChannelCopyingIn)->Arg(64)->Arg(64 * 1024)->UseRealTime();
BENCHMARK(BM_PlainAsioEcho)->Arg(64)->Arg(64 * 1024)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
