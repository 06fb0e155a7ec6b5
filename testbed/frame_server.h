// A stand-in server's transport: listens on loopback (TLS optional), does the
// version handshake, cuts frames, records every frame in and out, and injects
// faults on request. What a frame means is left to the handler.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "testbed/message_log.h"

namespace kest::testbed {

enum class Fault : std::uint8_t {
  None,
  // At the version handshake of the next connections:
  BadHandshake,      // answers version 0.2
  OneByteThenClose,  // answers one byte, then closes
  Silence,           // never answers
  // At once, on every open connection:
  ZeroLengthFrame,     // a frame of length 0
  OversizedFrame,      // a length field of 8,388,609 (no payload follows)
  UndecodablePayload,  // a frame whose payload decodes as nothing
  CloseMidFrame,       // half a frame, then the connection closes
  Close,               // closes at a frame boundary
  // Beneath the TLS layer, an application-data record that no key decrypts,
  // as a tampered connection would carry (on a plain session, these bytes
  // as they are).
  ForgedTlsRecord,
};

// How the server's writes reach the wire, for runs against a slow network:
// every frame waits `latency` before it is written (frames keep their order
// and their spacing), and `split` writes each frame in two halves.
struct WriteShaping {
  std::chrono::milliseconds latency{0};
  bool split = false;
};

struct ServerOptions {
  std::string bind_address = "127.0.0.1";
  std::uint16_t port = 0;  // 0: an ephemeral port
  // PEM text of the certificate chain and key; both empty: plain TCP.
  std::string tls_certificate;
  std::string tls_private_key;
  WriteShaping shaping{};
};

// Called on the server's thread for every frame received after the handshake.
using FrameHandler = std::function<void(std::uint64_t session, const Bytes& payload)>;

class FrameServer {
 public:
  FrameServer(ServerOptions options, FrameHandler on_frame);
  ~FrameServer();
  FrameServer(const FrameServer&) = delete;
  FrameServer& operator=(const FrameServer&) = delete;

  std::expected<void, std::string> start();
  void stop();
  std::uint16_t port() const { return port_; }

  // Any thread. Sends one frame with the payload to that session (0: every
  // open session). What is sent to a session before its version handshake is
  // answered waits for the answer.
  void send(std::uint64_t session, Bytes payload);
  // Any thread. Raw bytes on every open session, no framing.
  void send_raw(Bytes bytes);
  // Any thread: the handshake fault of the connections accepted from now on,
  // or a fault done at once on every open connection.
  void set_handshake_fault(Fault fault) { handshake_fault_.store(fault); }
  void inject(Fault fault);

  const MessageLog& log() const { return log_; }
  // Sessions whose version handshake was answered and that are still open.
  std::size_t open_sessions() const { return open_sessions_.load(); }
  std::uint64_t accepted_sessions() const { return accepted_sessions_.load(); }
  bool uses_tls() const { return !options_.tls_certificate.empty(); }

 private:
  struct Impl;
  ServerOptions options_;
  FrameHandler on_frame_;
  MessageLog log_;
  std::atomic<Fault> handshake_fault_{Fault::None};
  std::atomic<std::size_t> open_sessions_{0};
  std::atomic<std::uint64_t> accepted_sessions_{0};
  std::uint16_t port_ = 0;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
};

// A frame of `payload`: its 4-byte big-endian length, then the bytes.
Bytes frame_of(const Bytes& payload);

}  // namespace kest::testbed
