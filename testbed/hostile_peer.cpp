#include "testbed/hostile_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "protocol/server_msg.h"
#include "testbed/frame_server.h"

namespace kest::testbed {
namespace {

using namespace std::chrono_literals;

// How long a session goes on at most, whatever its client does.
constexpr auto session_limit = 30s;

bool write_all(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool write_all(int fd, const Bytes& bytes) { return write_all(fd, bytes.data(), bytes.size()); }

// Waits up to `limit` for the fd to be readable or to report its peer gone.
short wait_for(int fd, short events, std::chrono::milliseconds limit) {
  pollfd polled{fd, events, 0};
  if (::poll(&polled, 1, static_cast<int>(limit.count())) <= 0) return 0;
  return polled.revents;
}

int listen_on_loopback(bool odd_port, std::uint16_t& port) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(fd);
      continue;
    }
    port = ntohs(address.sin_port);
    if (odd_port && port % 2 == 0) {
      ::close(fd);
      continue;
    }
    ::listen(fd, 64);
    return fd;
  }
  return -1;
}

}  // namespace

HostilePeer::HostilePeer(Misbehaviour misbehaviour, bool odd_port) : misbehaviour_(misbehaviour) {
  listener_ = listen_on_loopback(odd_port, port_);
  if (listener_ >= 0) acceptor_ = std::thread([this] { accept_loop(); });
}

HostilePeer::~HostilePeer() {
  stopping_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  if (listener_ >= 0) ::close(listener_);
  std::lock_guard lock(sessions_mutex_);
  for (std::thread& session : sessions_) session.join();
}

void HostilePeer::accept_loop() {
  while (!stopping_) {
    if ((wait_for(listener_, POLLIN, 10ms) & POLLIN) == 0) continue;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    ++accepted_;
    // A send the client does not take fails rather than hangs the session.
    const timeval send_limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
    std::lock_guard lock(sessions_mutex_);
    sessions_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

bool HostilePeer::handshake(int fd) {
  std::uint8_t version[2];
  std::size_t read = 0;
  while (read < 2) {
    if ((wait_for(fd, POLLIN, 5'000ms) & POLLIN) == 0) return false;
    const ssize_t got = ::recv(fd, version + read, 2 - read, 0);
    if (got <= 0) return false;
    read += static_cast<std::size_t>(got);
  }
  const std::uint8_t answer[2] = {0, 1};
  return write_all(fd, answer, 2);
}

void HostilePeer::serve(int fd) {
  if (!handshake(fd)) return;
  switch (misbehaviour_) {
    case Misbehaviour::Flood: flood(fd); break;
    case Misbehaviour::NeverRead: wait_for_client_end(fd, false); break;
    case Misbehaviour::Silent: wait_for_client_end(fd, true); break;
    case Misbehaviour::ResetAfterOne: {
      write_all(fd, frame_of(protocol::encode(protocol::ServerMsg{protocol::server_msg::ServerText{"last"}})));
      const linger abort{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
      break;
    }
    case Misbehaviour::BadFrames: {
      Bytes frames;
      for (std::size_t i = 0; i < bad_frames; ++i) {
        const Bytes frame = frame_of(Bytes{0xff, 0xff});
        frames.insert(frames.end(), frame.begin(), frame.end());
      }
      if (write_all(fd, frames)) wait_for_client_end(fd, true);
      break;
    }
  }
}

void HostilePeer::flood(int fd) {
  // Batches of numbered lines, each number once, until the client goes.
  const auto until = std::chrono::steady_clock::now() + session_limit;
  std::uint64_t number = 0;
  Bytes batch;
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    batch.clear();
    for (int i = 0; i < 256; ++i) {
      const Bytes frame =
          frame_of(protocol::encode(protocol::ServerMsg{protocol::server_msg::ServerText{std::to_string(number++)}}));
      batch.insert(batch.end(), frame.begin(), frame.end());
    }
    if ((wait_for(fd, POLLOUT, 100ms) & POLLOUT) == 0) continue;
    if (!write_all(fd, batch)) break;
  }
}

void HostilePeer::wait_for_client_end(int fd, bool reading) {
  const auto until = std::chrono::steady_clock::now() + session_limit;
  std::uint8_t sink[64 * 1024];
  while (!stopping_ && std::chrono::steady_clock::now() < until) {
    const short events = wait_for(fd, static_cast<short>((reading ? POLLIN : 0) | POLLRDHUP), 10ms);
    if ((events & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
      ++ended_by_client_;
      return;
    }
    if ((events & POLLIN) != 0 && ::recv(fd, sink, sizeof sink, 0) <= 0) {
      ++ended_by_client_;
      return;
    }
  }
}

std::size_t resident_bytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long size = 0;
  unsigned long resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

}  // namespace kest::testbed
