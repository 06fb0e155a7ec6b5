// What a connection task reports to the main thread.
#pragma once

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
  std::string text;  // for the error kinds: "address: cause"
  // The connect call that started the task; a newer connect on the same
  // channel makes the events of older tasks stale.
  std::uint64_t generation = 0;

  Channel channel() const { return kind <= Kind::AuthDisconnected ? Channel::Auth : Channel::Game; }
  bool operator==(const SocketStatus&) const = default;
};

enum class Outcome : std::uint8_t { Connected, Error, Disconnected };

inline SocketStatus make_status(Channel channel, Outcome outcome, std::uint64_t generation, std::string text = {}) {
  const auto base = channel == Channel::Auth ? 0 : 3;
  return {static_cast<SocketStatus::Kind>(base + static_cast<int>(outcome)), std::move(text), generation};
}

}  // namespace kest::client::net
