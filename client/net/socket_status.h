// What a connection task reports to the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kest::client::net {

enum class Channel : std::uint8_t { Auth, Game };

struct SocketStatus {
  enum class Kind : std::uint8_t {
    AuthConnected,
    AuthError,
    AuthDisconnected,
    GameConnected,
    GameError,
    GameDisconnected,
  };
  Kind kind = Kind::AuthConnected;
  // The error kinds: "address: cause"; the disconnected kinds: the cause.
  std::string text;
  // The connect call that started the task; a newer connect on the same
  // channel makes the events of older tasks stale.
  std::uint64_t generation = 0;
  // The disconnected kinds: messages queued to send that never went out.
  std::size_t unsent = 0;

  Channel channel() const { return kind <= Kind::AuthDisconnected ? Channel::Auth : Channel::Game; }
  bool operator==(const SocketStatus&) const = default;
};

enum class Outcome : std::uint8_t { Connected, Error, Disconnected };

inline SocketStatus make_status(Channel channel, Outcome outcome, std::uint64_t generation, std::string text = {}) {
  const auto base = channel == Channel::Auth ? 0 : 3;
  return {static_cast<SocketStatus::Kind>(base + static_cast<int>(outcome)), std::move(text), generation};
}

}  // namespace kest::client::net
