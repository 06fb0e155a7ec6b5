// The socket and the world as the project runs them ("NetworkSocket" and
// "World" under the root of a running tree, the library started through its
// entry), the stand-in servers on loopback, and frames run until something
// holds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../client/entities/visual_fixture.h"
#include "client/net/auth_bridge.h"
#include "client/net/clock_sync.h"
#include "client/net/game_bridge.h"
#include "client/net/socket.h"
#include "client/world/kest_world.h"
#include "net_fixture.h"
#include "testbed/testbed.h"

namespace kest::client::net::testing {

class PumpTest : public client::testing::VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    ASSERT_TRUE(testbed.start());
    // In the project's autoload order: the world's ready finds the bridges.
    socket = add_root_child<KestNetworkSocket>("NetworkSocket");
    auth_bridge = add_root_child<KestAuthBridge>("AuthBridge");
    game_bridge = add_root_child<KestGameBridge>("GameBridge");
    clock_sync = add_root_child<KestClockSync>("ClockSync");
    world = add_root_child<KestWorld>("World");
  }
  void TearDown() override {
    VisualTest::TearDown();
    testbed.stop();
  }

  template <class T>
  T* add_root_child(const char* name) {
    auto* node = memnew(T);
    node->set_name(name);
    root()->add_child(node);
    return node;
  }

  // Runs frames until `done` holds (or the wait limit passes).
  template <class Done>
  bool frames_until(Done done) {
    return eventually([&] {
      frame();
      return done();
    });
  }

  template <class Body>
  auto with(Body&& body) {
    return world->with_record("test", std::forward<Body>(body));
  }
  const world::WorldRecord& record() const { return world->record(); }

  // The zone has taken the local player in: its id known, the channel up.
  bool joined() const { return record().client_state.local_player_id.has_value() && record().game_connected; }
  // Joined, and the zone's loadout of the player's ship has arrived.
  bool joined_with_loadout() const { return joined() && record().server_loadout.has_value(); }

  void connect_zone() {
    socket->connect_game("127.0.0.1", testbed.zone().port());
    ASSERT_TRUE(frames_until([&] { return record().game_connected; }));
  }
  // The messages the zone server has decoded, once `count` have arrived,
  // without the clock node's requests (one per connection and every 2 s).
  std::vector<protocol::ClientMsg> zone_received(std::size_t count) {
    std::vector<protocol::ClientMsg> received;
    eventually([&] {
      received = testbed.zone().messages();
      std::erase_if(received, [](const protocol::ClientMsg& message) {
        return std::holds_alternative<protocol::client_msg::ClockRequest>(message);
      });
      return received.size() >= count;
    });
    return received;
  }

  testbed::Testbed testbed;
  KestNetworkSocket* socket = nullptr;
  KestAuthBridge* auth_bridge = nullptr;
  KestGameBridge* game_bridge = nullptr;
  KestClockSync* clock_sync = nullptr;
  KestWorld* world = nullptr;
};

}  // namespace kest::client::net::testing
