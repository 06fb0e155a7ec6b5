// A stand-in zone server on loopback that misbehaves on purpose: it answers
// the version handshake and then floods, stops reading, falls silent, resets
// the connection or sends frames that do not decode. Every session runs on a
// thread of its own and stops by itself: at the peer's end, at its client's
// close, or when its work is done.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kest::testbed {

enum class Misbehaviour {
  Flood,          // server texts "0", "1", ... as fast as the client takes them
  NeverRead,      // reads nothing after the handshake
  Silent,         // reads everything and sends nothing
  ResetAfterOne,  // one frame, then a reset (RST, not a clean close)
  BadFrames,      // 1,000 frames that do not decode, then reads and waits
};

class HostilePeer {
 public:
  // `odd_port`: listens on an odd port (the auth channel's plain TCP).
  explicit HostilePeer(Misbehaviour misbehaviour, bool odd_port = false);
  ~HostilePeer();
  HostilePeer(const HostilePeer&) = delete;
  HostilePeer& operator=(const HostilePeer&) = delete;

  std::uint16_t port() const { return port_; }
  std::size_t accepted() const { return accepted_.load(); }
  // Sessions that saw their client close or reset the connection.
  std::size_t ended_by_client() const { return ended_by_client_.load(); }

  static constexpr std::size_t bad_frames = 1'000;

 private:
  void accept_loop();
  void serve(int fd);
  bool handshake(int fd);
  void flood(int fd);
  void wait_for_client_end(int fd, bool reading);

  Misbehaviour misbehaviour_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> accepted_{0};
  std::atomic<std::size_t> ended_by_client_{0};
  std::mutex sessions_mutex_;
  std::vector<std::thread> sessions_;
  std::thread acceptor_;
};

// The resident memory of this process, in bytes.
std::size_t resident_bytes();
// What `bytes` of growth become in resident memory under the sanitizers:
// AddressSanitizer keeps up to 256 MiB of freed blocks in its quarantine,
// ThreadSanitizer's shadow adds several times what is touched.
constexpr std::size_t resident_allowance(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  return bytes + 256 * 1024 * 1024;
#elif defined(__SANITIZE_THREAD__)
  return 4 * bytes;
#else
  return bytes;
#endif
}
// The file descriptors this process has open.
std::size_t open_descriptors();

}  // namespace kest::testbed
