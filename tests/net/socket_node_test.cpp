// KestNetworkSocket in a scene tree: its runtime's life with the node and the
// library, its bound methods, and what it reports.
#include <gtest/gtest.h>

#include "client/net/socket.h"
#include "client/register_types.h"
#include "engine/core/logging.h"
#include "engine/core/main_thread.h"
#include "engine/object/class_db.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "net_fixture.h"

namespace kest::client::net::testing {
namespace {

using godot::LogKind;

class SocketNodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    godot::internal::set_main_thread();
    // Registration is global to the process, so the check avoids registering the class twice when
    // another suite has done it.
    if (!godot::ClassDB::class_exists("KestNetworkSocket")) godot::ClassDB::register_class<KestNetworkSocket>();
  }
  void SetUp() override {
    ASSERT_TRUE(testbed.start());
    tree = std::make_unique<godot::SceneTree>();
    socket = memnew(KestNetworkSocket);
    socket->set_name("NetworkSocket");
    tree->get_root()->add_child(socket);
    // The socket is added before the tree starts, so it becomes ready here and its runtime is up
    // when a test begins.
    tree->start();
  }
  void TearDown() override {
    // Frees the socket along with the tree, so the client's side is gone before the servers stop.
    tree.reset();
    testbed.stop();
  }
  // Runs frames until `done` holds.
  template <class Done>
  bool frames_until(Done done) {
    return eventually([&] {
      tree->process_frame(1.0 / 60.0);
      return done();
    });
  }

  // Declared first, so the capture is in place before SetUp creates the node.
  godot::LogCapture log;
  testbed::Testbed testbed;
  std::unique_ptr<godot::SceneTree> tree;
  KestNetworkSocket* socket = nullptr;
};

TEST_F(SocketNodeTest, ReadyBuildsTheRuntimeAndLeavingTheTreeStopsItWithConnectionsOpen) {
  ASSERT_TRUE(socket->core().started());
  // This shared pointer keeps the runtime alive after the node lets it go, so its stopped state
  // can still be read.
  std::shared_ptr<NetRuntime> runtime = socket->core().runtime();
  EXPECT_GE(runtime->thread_count(), 1u);
  socket->call("connect_game", godot::String("127.0.0.1"), int64_t{testbed.zone().port()});
  ASSERT_TRUE(eventually([&] { return testbed.zone().transport().open_sessions() == 1; }));

  tree->get_root()->remove_child(socket);
  // Checked without a wait: the runtime must have stopped and given up its threads by the time
  // remove_child returns. Only the server's view of the closed session may lag.
  EXPECT_TRUE(runtime->stopped());
  EXPECT_EQ(runtime->thread_count(), 0u);
  EXPECT_TRUE(eventually([&] { return testbed.zone().transport().open_sessions() == 0; }));

  tree->get_root()->add_child(socket);  // back in the tree: a fresh runtime
  EXPECT_TRUE(socket->core().started());
  // The old runtime is still held here, so a new one cannot reuse its address and compare equal by
  // chance.
  EXPECT_NE(socket->core().runtime(), runtime);
}

TEST_F(SocketNodeTest, TheLibraryShutdownHookStopsEveryRuntime) {
  const auto runtime = socket->core().runtime();
  socket->connect_game("127.0.0.1", testbed.zone().port());
  ClassList library;
  register_library_classes(library);
  // The hooks run while the node is still in the tree with a connection under way, so they have to
  // reach its runtime without the node leaving.
  for (auto hook : library.shutdown_hooks()) hook();
  EXPECT_TRUE(runtime->stopped());
  EXPECT_EQ(runtime->thread_count(), 0u);
}

TEST_F(SocketNodeTest, ConnectingWithoutARuntimeIsAFailedCall) {
  // Never enters a tree, so it never becomes ready and has no runtime. No parent owns it either,
  // which is why the test deletes it.
  KestNetworkSocket* detached = memnew(KestNetworkSocket);
  detached->call("connect_auth", godot::String("127.0.0.1"), int64_t{2125});
  EXPECT_TRUE(log.contains(LogKind::ERROR, "runtime not ready"));
  EXPECT_FALSE(detached->core().connected_ends(Channel::Auth));
  memdelete(detached);
}

TEST_F(SocketNodeTest, ConnectionFailuresAndLossesAreReportedEachFrame) {
  // Beyond the largest port, 65535. The message must show 70000 itself; cut to 16 bits it would
  // have become 4464, a valid port.
  socket->call("connect_game", godot::String("127.0.0.1"), int64_t{70000});
  ASSERT_TRUE(frames_until(
      [&] { return log.contains(LogKind::ERROR, "Game connection failed: 127.0.0.1:70000: invalid port value"); }));

  socket->connect_game("127.0.0.1", testbed.zone().port());
  // The fault needs an open session to close, so the test waits for one first.
  ASSERT_TRUE(eventually([&] { return testbed.zone().transport().open_sessions() == 1; }));
  testbed.zone().transport().inject(testbed::Fault::Close);
  EXPECT_TRUE(frames_until([&] { return log.contains(LogKind::WARNING, "Game server disconnected"); }));
}

TEST_F(SocketNodeTest, PlainCredentialsToAnotherMachineAreRefusedUnlessTheHostIsNamed) {
  // The .invalid domain is reserved and does not resolve, so no real host is involved. The
  // expected text is the refusal, not a failed lookup.
  socket->connect_auth("kest-auth.invalid", 2125);
  EXPECT_TRUE(frames_until([&] {
    return log.contains(LogKind::ERROR,
                        "Auth connection failed: kest-auth.invalid:2125: refused to send credentials "
                        "in the clear");
  }));
  // A copy of the current settings with one field changed, so the other settings keep their
  // values.
  ConnectionSettings named = socket->core().settings();
  named.plain_auth_hosts = {"kest-auth.invalid"};
  socket->core().set_settings(named);
  socket->connect_auth("kest-auth.invalid", 2125);
  // No frame runs between the call and this check, so the warning has to be logged by connect_auth
  // itself.
  EXPECT_TRUE(log.contains(LogKind::WARNING,
                           "Auth connection to kest-auth.invalid:2125 is not encrypted: credentials will travel in the "
                           "clear (allowed by KEST_PLAIN_AUTH_HOSTS)"));
  socket->connect_auth("127.0.0.1", 2125);
  socket->connect_auth("kest-auth.invalid", 2126);  // TLS
  // Still one warning: neither the loopback address nor the TLS port added another.
  EXPECT_EQ(log.count(LogKind::WARNING, "not encrypted"), 1u);
}

TEST_F(SocketNodeTest, SendsAreCountedAndRatesPublishedOnceASecond) {
  socket->send_game(godot::PackedByteArray{1, 2, 3});  // no connection: ignored
  socket->connect_game("127.0.0.1", testbed.zone().port());
  ASSERT_TRUE(frames_until([&] { return testbed.zone().transport().open_sessions() == 1; }));
  socket->call("send_game", godot::PackedByteArray{1, 2, 3});
  // An empty payload counts as a packet but adds no bytes.
  socket->send_game(godot::PackedByteArray{});
  testbed.zone().push(protocol::server_msg::ServerText{"x"});
  // The three frames are the two sends and the pushed text, as this log holds both directions.
  ASSERT_TRUE(
      testbed.zone().transport().log().wait_until([](const auto& frames) { return frames.size() >= 3; }, wait_limit));
  ASSERT_TRUE(
      frames_until([&] { return socket->core().stats().rx_packets == 1 && socket->core().stats().flushes >= 1; }));
  // The packet is already counted, but the rates stay at zero until a second of frame time has
  // gathered.
  EXPECT_EQ(socket->rx_kbps(), 0.0);
  // Read before the long frame, which carries the total past one second. Rates divide by the true
  // elapsed time: after 0.5 s of short frames it is 1.5 s, giving 2 / 1.5 = 1.33 packets per
  // second and 24 bits / 1500 = 0.016 kbps.
  const float elapsed = socket->core().stats().elapsed + 1.0f;
  tree->process_frame(1.0);
  EXPECT_FLOAT_EQ(socket->tx_pps(), 2.0f / elapsed);
  EXPECT_FLOAT_EQ(socket->tx_kbps(), 3 * 8.0f / (elapsed * 1000.0f));
  EXPECT_FLOAT_EQ(socket->rx_pps(), 1.0f / elapsed);
  EXPECT_GT(socket->tx_fps(), 0.0);
  EXPECT_GE(socket->tx_batch_avg(), 1.0);
  // Publishing starts a new count.
  EXPECT_EQ(socket->core().stats().tx_packets, 0u);
}

}  // namespace
}  // namespace kest::client::net::testing
