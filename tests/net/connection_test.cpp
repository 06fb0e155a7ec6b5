// The connection tasks against the stand-in zone server: connecting, the
// version handshake, frames both ways, batching, endings and their events.
#include <gtest/gtest.h>

#include "net_fixture.h"
#include "protocol/client_msg.h"
#include "protocol/server_msg.h"

namespace kest::client::net::testing {
namespace {

using testbed::Direction;
using testbed::Fault;

// Adds two ways to open the game channel: connect_game() returns as soon as the attempt has
// started, for tests that watch the handshake itself, and connect_connected() returns after
// GameConnected has been seen. Their ASSERTs leave only the helper on failure, not the calling
// test, so a test goes on and usually fails again at its next wait.
class ConnectionTest : public SocketFixture {
 protected:
  // A true result from connect() means only that an attempt was started. Whether the server
  // answered comes later as a GameConnected or GameError event.
  void connect_game() { ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", testbed.zone().port())); }
  void connect_connected() {
    // The GameConnected event awaited here stays among the collected events, so tests that count
    // all events afterwards expect it as one of them.
    connect_game();
    ASSERT_TRUE(wait_for(Kind::GameConnected));
  }
  // Works below the message level: raw frames, faults, sessions and the frame log. Typed messages
  // are pushed through testbed.zone() instead.
  testbed::FrameServer& zone() { return testbed.zone().transport(); }
};

TEST_F(ConnectionTest, AGoodHandshakeConnectsAndFramesTravelBothWays) {
  connect_connected();
  // Held as the ClientMsg variant, not as Chat, so that it can be encoded and later compared
  // directly with what decoding the server's logged bytes gives.
  const protocol::ClientMsg chat = protocol::client_msg::Chat{protocol::ChatChannel{}, "hello"};
  EXPECT_TRUE(core.send(Channel::Game, protocol::encode(chat)));
  ASSERT_TRUE(server_received(zone(), 1));
  EXPECT_EQ(protocol::decode_client_msg(zone().log().frames(Direction::Received)[0].payload), chat);

  const protocol::ServerMsg text = protocol::server_msg::ServerText{"welcome aboard"};
  testbed.zone().push(text);
  // The frame arrives as undecoded bytes; the test decodes it itself to compare it with the
  // message pushed.
  const auto& frames = wait_frames(Channel::Game, 1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(protocol::decode_server_msg(frames[0]), text);
  EXPECT_EQ(count(Kind::GameError), 0u);
}

// One way the handshake can fail. The cause is only the part of the event text after the address,
// and PrintTo makes gtest show the case by name instead of dumping the struct's bytes.
struct HandshakeFailure {
  const char* name;
  Fault fault;
  const char* cause;
  friend void PrintTo(const HandshakeFailure& failure, std::ostream* out) { *out << failure.name; }
};

class HandshakeFailureTest : public ConnectionTest, public ::testing::WithParamInterface<HandshakeFailure> {};

TEST_P(HandshakeFailureTest, EndsInOneErrorEventWithItsCause) {
  // The fault has to be in place before connecting, because the server's answer to the handshake
  // is what it alters.
  zone().set_handshake_fault(GetParam().fault);
  connect_game();
  const auto error = wait_for(Kind::GameError);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, zone_address() + ": " + GetParam().cause);
  // The checks below are about events that must not come, so the events are given time to settle
  // first. Counting straight after the error would miss a late second one.
  settled_events();
  EXPECT_EQ(count(Kind::GameConnected), 0u);
  EXPECT_EQ(count(Kind::GameDisconnected), 0u);
  EXPECT_EQ(count(Kind::GameError), 1u);
}

// The last argument turns each case's name into the test's suffix, for example
// PeerAnswers/HandshakeFailureTest.EndsInOneErrorEventWithItsCause/Never. gtest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(PeerAnswers, HandshakeFailureTest,
                         ::testing::Values(HandshakeFailure{"WithAnotherVersion", Fault::BadHandshake,
                                                            "protocol version mismatch: local 0.1 != peer 0.2"},
                                           HandshakeFailure{"WithOneByteThenCloses", Fault::OneByteThenClose,
                                                            "version read failed: early eof"},
                                           HandshakeFailure{"Never", Fault::Silence, "version read failed: timed out"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, ARefusedConnectionGivesOnlyAnErrorEvent) {
  // The port is kept before the server stops, so that the attempt goes to an address where the
  // server was listening a moment ago.
  const auto port = testbed.zone().port();
  testbed.zone().stop();
  ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", port));
  const auto error = wait_for(Kind::GameError);
  ASSERT_TRUE(error);
  // Only the address prefix is compared; the reason that follows is left open and printed if the
  // check fails.
  EXPECT_TRUE(error->text.starts_with("127.0.0.1:" + std::to_string(port) + ": ")) << error->text;
  // The error must be the sole event: an attempt that never connected gives no GameDisconnected
  // after it.
  EXPECT_EQ(settled_events().size(), 1u);
}

TEST_F(ConnectionTest, APortOutsideTheRangeIsAnInvalidPortValue) {
  // 70000 lies above 65535, the largest TCP port. The call still succeeds, and the bad port is
  // reported through the same error event as a failed connection.
  ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", 70000));
  const auto error = wait_for(Kind::GameError);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, "127.0.0.1:70000: invalid port value");
}

TEST_F(ConnectionTest, PayloadsQueuedWhileConnectingGoOutInOneFlushAfterConnected) {
  connect_game();
  // Sent without waiting for GameConnected, so the payloads are handed over while the connection
  // may still be in its handshake. Each carries its index in three bytes, which lets the last loop
  // check the order.
  for (std::uint8_t i = 0; i < 3; ++i) core.send(Channel::Game, Payload{i, i, i});
  ASSERT_TRUE(wait_for(Kind::GameConnected));
  ASSERT_TRUE(server_received(zone(), 3));
  // The flush is counted when the write completes, which may be after the
  // server has read the frames.
  EXPECT_TRUE(eventually([&] {
    // Every poll advances the stats before reading them, so that a flush completed since the last
    // poll can show up.
    core.advance_stats(0.0);
    return core.stats().flushes >= 1;
  }));
  // The poll above accepts one or more; this pins it to exactly one. Three frames written
  // separately would have counted more.
  EXPECT_EQ(core.stats().flushes, 1u);
  const auto received = zone().log().frames(Direction::Received);
  for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(received[i].payload, (Payload{i, i, i}));
}

TEST_F(ConnectionTest, AZeroLengthFrameArrivesEmptyAndTheConnectionStaysUp) {
  connect_connected();
  // The empty frame goes first and a normal message follows it, so the arrival of the second
  // proves that reading went on past a length of 0.
  zone().inject(Fault::ZeroLengthFrame);
  testbed.zone().push(protocol::server_msg::ServerText{"after"});
  const auto& frames = wait_frames(Channel::Game, 2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].empty());
  EXPECT_TRUE(protocol::decode_server_msg(frames[1]));
  // The same rule in the other direction: an empty payload is accepted for sending and reaches the
  // server as a frame of its own.
  EXPECT_TRUE(core.send(Channel::Game, Payload{}));
  ASSERT_TRUE(server_received(zone(), 1));
  EXPECT_TRUE(zone().log().frames(Direction::Received)[0].payload.empty());
  EXPECT_EQ(count(Kind::GameDisconnected), 0u);
}

TEST_F(ConnectionTest, AnUndecodablePayloadIsDeliveredAsBytesWithoutEndingTheConnection) {
  connect_connected();
  zone().inject(Fault::UndecodablePayload);
  testbed.zone().push(protocol::server_msg::ServerText{"after"});
  const auto& frames = wait_frames(Channel::Game, 2);
  ASSERT_EQ(frames.size(), 2u);
  // Decoding fails here in the test, not in the connection, which hands over payload bytes without
  // judging them. A bad message is thus a matter for the reader of the frames.
  EXPECT_FALSE(protocol::decode_server_msg(frames[0]));
  EXPECT_TRUE(protocol::decode_server_msg(frames[1]));
  // The single event is the GameConnected from connect_connected(); a disconnect or an error would
  // make it two.
  EXPECT_EQ(settled_events(50ms).size(), 1u);
}

TEST_F(ConnectionTest, AFrameOfExactlyTheLimitIsDelivered) {
  connect_connected();
  // The payload is 8,388,608 bytes, the largest length allowed. Checking the last byte as well as
  // the size shows that the tail holds received data.
  zone().send(0, testbed::Bytes(max_frame_payload, 0x5a));
  const auto& frames = wait_frames(Channel::Game, 1);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].size(), max_frame_payload);
  EXPECT_EQ(frames[0].back(), 0x5a);
}

// One way the server can end an established connection, with the full text expected in the
// GameDisconnected event. Unlike a handshake failure, the text has no address in front.
struct ServerEnding {
  const char* name;
  Fault fault;
  const char* cause;
  friend void PrintTo(const ServerEnding& ending, std::ostream* out) { *out << ending.name; }
};

class ConnectionEndingTest : public ConnectionTest, public ::testing::WithParamInterface<ServerEnding> {};

TEST_P(ConnectionEndingTest, EndsWithTheDisconnectedEventAndKeepsWhatCameBefore) {
  connect_connected();
  testbed.zone().push(protocol::server_msg::ServerText{"before"});
  // The frame is collected before the fault is injected, so each case starts from a connection
  // known to deliver.
  ASSERT_EQ(wait_frames(Channel::Game, 1).size(), 1u);
  zone().inject(GetParam().fault);
  const auto ended = wait_for(Kind::GameDisconnected);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->text, GetParam().cause);
  // Adds the frames already collected to those still waiting in the core. A sum of 1 means that
  // the earlier frame was neither lost nor repeated and that the faulty one was not delivered in
  // part.
  EXPECT_EQ(game_frames.size() + core.take_frames(Channel::Game).size(), 1u);
  EXPECT_EQ(count(Kind::GameError), 0u);
  // The ended task drops what is sent afterwards, counted all the same.
  EXPECT_TRUE(eventually([&] { return !core.send(Channel::Game, Payload{1}); }));
}

// The first case announces 8388609 bytes, one more than the limit of 8388608. The other two
// separate a close inside a frame from a close between frames, which is reported as an ordinary
// "peer closed".
INSTANTIATE_TEST_SUITE_P(ServerSends, ConnectionEndingTest,
                         ::testing::Values(ServerEnding{"ALengthAboveTheLimit", Fault::OversizedFrame,
                                                        "frame over the limit (8388609 bytes)"},
                                           ServerEnding{"HalfAFrameThenCloses", Fault::CloseMidFrame,
                                                        "frame cut short"},
                                           ServerEnding{"NothingAndCloses", Fault::Close, "peer closed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, AnOutboundPayloadAboveTheLimitEndsTheConnection) {
  connect_connected();
  // Parentheses matter: this makes max_frame_payload + 1 bytes of value 1, where braces would make
  // a payload of two elements.
  core.send(Channel::Game, Payload(max_frame_payload + 1, 1));
  const auto ended = wait_for(Kind::GameDisconnected);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->text, "outbound frame over the limit");
  // The refused payload is counted as unsent, and the empty server log below shows that no frame
  // was received from it.
  EXPECT_EQ(ended->unsent, 1u);
  EXPECT_TRUE(zone().log().frames(Direction::Received).empty());
}

TEST_F(ConnectionTest, DisconnectWritesWhatIsQueuedThenEnds) {
  connect_connected();
  core.send(Channel::Game, Payload{7, 7});
  // Called right after send() with no wait between, so the payload may still be queued. An unsent
  // count of 0 and the frame in the server's log show that it is written before the close.
  core.disconnect_game();
  const auto ended = wait_for(Kind::GameDisconnected);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->text, "closed by the client");
  EXPECT_EQ(ended->unsent, 0u);
  ASSERT_TRUE(server_received(zone(), 1));
  EXPECT_EQ(zone().log().frames(Direction::Received)[0].payload, (Payload{7, 7}));
  EXPECT_FALSE(core.send(Channel::Game, Payload{1}));  // no connection: ignored
  // send_encoded() takes a named buffer that the caller reuses, and it empties that buffer even
  // when it answers false.
  Payload encoded{1, 2, 3};
  EXPECT_FALSE(core.send_encoded(Channel::Game, encoded));
  EXPECT_TRUE(encoded.empty());  // ready for the next encoding all the same
  core.advance_stats(0.0);
  // Only {7, 7} counts as a sent packet; the two payloads refused after the end add nothing.
  EXPECT_EQ(core.stats().tx_packets, 1u);
}

TEST_F(ConnectionTest, EventsOfAReplacedConnectionNeverReachTheNewOne) {
  zone().set_handshake_fault(Fault::Silence);
  connect_game();  // stays in the handshake until its time limit
  // The server must have accepted the first connection before the fault is cleared. Otherwise that
  // attempt could get a good handshake, and there would be no late timeout to test.
  ASSERT_TRUE(eventually([&] { return zone().accepted_sessions() == 1; }));
  zone().set_handshake_fault(Fault::None);
  connect_connected();
  // The first task's timeout error comes later and is stale.
  EXPECT_TRUE(eventually(
      [&] {
        // take_status() hands over the new events, so they are added to the collected ones; the
        // counts below would otherwise miss them. The 5 s limit has to outlast the first attempt's
        // handshake timeout.
        for (auto& event : core.take_status()) events.push_back(event);
        return core.stale_events() == 1;
      },
      5s));
  EXPECT_EQ(count(Kind::GameError), 0u);
  // One GameConnected, from the second attempt. The first attempt shows up only in stale_events(),
  // never as an event.
  EXPECT_EQ(count(Kind::GameConnected), 1u);
  EXPECT_EQ(count(Kind::GameDisconnected), 0u);
  // The new connection still works.
  EXPECT_TRUE(core.send(Channel::Game, Payload{9}));
  // Looks for the payload anywhere in the log instead of at a fixed index, so the check depends
  // only on its arrival.
  EXPECT_TRUE(zone().log().wait_until(
      [](const auto& frames) {
        return std::any_of(frames.begin(), frames.end(), [](const auto& f) { return f.payload == Payload{9}; });
      },
      wait_limit));
}

// A target for the auth channel and the two answers connect() must give at once: whether TLS is
// used and whether credentials would travel unencrypted.
struct AuthTarget {
  const char* host;
  std::int64_t port;
  bool use_tls;
  bool in_clear;
};

TEST_F(ConnectionTest, TheAuthPortChoosesTls) {
  // Port 2126 gives TLS for a loopback address and a named host alike, while 2125 gives a plain
  // connection. The plain targets are all loopback, and for these credentials_in_clear stays
  // false. Nothing needs to listen: only the immediate outcome is checked, and names under
  // .invalid are reserved never to resolve.
  const AuthTarget targets[] = {
      {"127.0.0.1", 2125, false, false},        {"localhost", 2125, false, false}, {"::1", 2125, false, false},
      {"kest-auth.invalid", 2126, true, false}, {"127.0.0.1", 2126, true, false},
  };
  for (const auto& target : targets) {
    const auto outcome = core.connect(Channel::Auth, target.host, target.port);
    ASSERT_TRUE(outcome);
    // The address is host, colon and port joined as they are, so the IPv6 target reads "::1:2125"
    // without brackets.
    EXPECT_EQ(outcome->address, std::string(target.host) + ":" + std::to_string(target.port));
    EXPECT_EQ(outcome->use_tls, target.use_tls) << outcome->address;
    EXPECT_EQ(outcome->credentials_in_clear, target.in_clear) << outcome->address;
  }
}

TEST_F(ConnectionTest, StoppingWithOpenConnectionsEndsEveryTaskAndClosesTheStreams) {
  connect_connected();
  ASSERT_TRUE(core.connect(Channel::Auth, "127.0.0.1", 1));  // refused or not: a task either way
  // Waits until the server counts the session as open. Without this, the later check for 0
  // sessions could pass before the session had been counted at all.
  ASSERT_TRUE(eventually([&] { return zone().open_sessions() == 1; }));
  core.stop();
  EXPECT_FALSE(core.started());
  EXPECT_TRUE(eventually([&] { return zone().open_sessions() == 0; }));
  // After stop() the refusal comes as the return value of connect() and not as an event, since no
  // task is started to report one.
  auto failed = core.connect(Channel::Game, "127.0.0.1", testbed.zone().port());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "runtime not ready");
}

}  // namespace
}  // namespace kest::client::net::testing
