// The socket node and the bridge nodes as the game project's autoloads under
// a scene root, with the stand-in servers on loopback.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "client/net/game_bridge.h"
#include "client/net/socket.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/object/class_db.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "net_fixture.h"

namespace kest::client::net::testing {

// Puts the socket node and the game bridge into a scene tree and lets tests drive them against
// servers on loopback. Classes are registered once for a suite; each test then starts the servers,
// builds the tree, adds the nodes and starts it. The connect helpers return once the server has
// accepted the session, `frames_until` moves the client on, and the `received` helpers read the
// server's log.
template <class T>
void register_once() {
  if (!godot::ClassDB::class_exists(T::get_class_static())) godot::ClassDB::register_class<T>();
}

class BridgeFixture : public ::testing::Test {
 protected:
  // A derived fixture that declares its own SetUpTestSuite hides this one and has to call it
  // first, as ClockSyncTest does.
  static void SetUpTestSuite() {
    godot::internal::set_main_thread();
    register_once<KestNetworkSocket>();
    register_once<KestGameBridge>();
  }
  void SetUp() override {
    ASSERT_TRUE(testbed.start());
    tree = std::make_unique<godot::SceneTree>();
    socket = add_autoload<KestNetworkSocket>("NetworkSocket");
    game_bridge = add_autoload<KestGameBridge>("GameBridge");
    tree->start();
  }
  void TearDown() override {
    // The reverse of SetUp: the tree is released while the servers still run.
    tree.reset();
    testbed.stop();
  }

  // The name is set before the node enters the tree. The caller gets a plain pointer and doesn't
  // free it.
  template <class T>
  T* add_autoload(const char* name) {
    T* node = memnew(T);
    node->set_name(name);
    tree->get_root()->add_child(node);
    return node;
  }
  // Runs frames until `done` holds.
  template <class Done>
  bool frames_until(Done done) {
    return eventually([&] {
      tree->process_frame(1.0 / 60.0);
      return done();
    });
  }
  // Connects the zone channel and waits until the server has accepted it and
  // answered its version handshake.
  bool connect_zone() {
    return connect(testbed.zone().transport(), [&] { socket->connect_game("127.0.0.1", testbed.zone().port()); });
  }
  bool connect_auth() {
    return connect(testbed.auth().transport(), [&] { socket->connect_auth("127.0.0.1", testbed.auth().port()); });
  }
  // Waits until the server has received `count` frames in all.
  static bool received(const testbed::FrameServer& server, std::size_t count) {
    return server.log().wait_until(
        [&](const std::vector<testbed::RecordedFrame>& frames) {
          return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), [](const auto& frame) {
                   return frame.direction == testbed::Direction::Received;
                 })) >= count;
        },
        wait_limit);
  }
  // Takes what the log holds now, without waiting; call `received` first.
  static std::vector<testbed::Bytes> received_payloads(const testbed::FrameServer& server) {
    std::vector<testbed::Bytes> payloads;
    for (const auto& frame : server.log().frames(testbed::Direction::Received)) payloads.push_back(frame.payload);
    return payloads;
  }
  bool zone_received(std::size_t count) { return received(testbed.zone().transport(), count); }
  std::vector<testbed::Bytes> zone_payloads() { return received_payloads(testbed.zone().transport()); }

  template <class Connect>
  bool connect(const testbed::FrameServer& server, Connect connect_call) {
    // Read before the call: a quick accept would otherwise already be counted, and the wait for
    // one more would never end well.
    const std::uint64_t accepted = server.accepted_sessions();
    connect_call();
    return eventually([&] { return server.accepted_sessions() == accepted + 1 && server.open_sessions() >= 1; });
  }

  godot::LogCapture log;
  testbed::Testbed testbed;
  std::unique_ptr<godot::SceneTree> tree;
  KestNetworkSocket* socket = nullptr;
  KestGameBridge* game_bridge = nullptr;
};

}  // namespace kest::client::net::testing
