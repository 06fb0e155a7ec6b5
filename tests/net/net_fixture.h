// A socket core and the stand-in servers on loopback, with waits for what the
// connection tasks report.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/net/socket_core.h"
#include "testbed/testbed.h"

namespace kest::client::net::testing {

using namespace std::chrono_literals;
using Kind = SocketStatus::Kind;

inline constexpr auto wait_limit = 10s;

// Polls `done` every millisecond until it holds or the limit passes.
template <class Done>
bool eventually(Done done, std::chrono::milliseconds limit = wait_limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

inline ConnectionSettings quick_settings() {
  ConnectionSettings settings;
  settings.setup_time_limit = 1500ms;
  return settings;
}

class SocketFixture : public ::testing::Test {
 protected:
  explicit SocketFixture(ConnectionSettings settings = quick_settings()) : core(std::move(settings), 2) {}

  void SetUp() override {
    ASSERT_TRUE(testbed.start());
    ASSERT_TRUE(core.start());
  }
  void TearDown() override {
    core.stop();
    testbed.stop();
  }

  // Collects status events until one of `kind` has arrived; answers it.
  std::optional<SocketStatus> wait_for(Kind kind) {
    std::optional<SocketStatus> found;
    eventually([&] {
      for (auto& event : core.take_status()) events.push_back(event);
      for (const auto& event : events) {
        if (event.kind == kind) found = event;
      }
      return found.has_value();
    });
    return found;
  }
  // Waits until the channel has delivered `count` frames in all.
  const std::vector<Payload>& wait_frames(Channel channel, std::size_t count) {
    auto& frames = channel == Channel::Auth ? auth_frames : game_frames;
    eventually([&] {
      for (auto& frame : core.take_frames(channel)) frames.push_back(std::move(frame));
      return frames.size() >= count;
    });
    return frames;
  }
  // Waits a little for events that must not come, then answers all events.
  std::vector<SocketStatus> settled_events(std::chrono::milliseconds quiet = 200ms) {
    std::this_thread::sleep_for(quiet);
    for (auto& event : core.take_status()) events.push_back(event);
    return events;
  }
  std::size_t count(Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const SocketStatus& e) { return e.kind == kind; }));
  }
  bool server_received(const testbed::FrameServer& server, std::size_t frames) const {
    return server.log().wait_until(
        [&](const auto& all) {
          return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const auto& f) {
                   return f.direction == testbed::Direction::Received;
                 })) >= frames;
        },
        wait_limit);
  }
  std::string zone_address() { return "127.0.0.1:" + std::to_string(testbed.zone().port()); }

  testbed::Testbed testbed;
  NetworkSocketCore core;
  std::vector<SocketStatus> events;
  std::vector<Payload> auth_frames;
  std::vector<Payload> game_frames;
};

}  // namespace kest::client::net::testing
