// How the auth channel finds a vanished server: not by a read deadline (the
// auth server may rightly say nothing while the player is in a zone) but by
// TCP keepalive on its socket, over plain TCP and TLS alike.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "testbed/hostile_peer.h"
#include "tls_fixture.h"

namespace kest::client::net::testing {
namespace {

constexpr auto zone_silence_limit = 50ms;

// The descriptor of this process's socket connected to the loopback port:
// the client's end of a connection to a stand-in server running in the
// test. -1 if there is none.
int client_socket_to(std::uint16_t port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
        peer.sin_addr.s_addr == htonl(INADDR_LOOPBACK) && ntohs(peer.sin_port) == port) {
      return fd;
    }
  }
  return -1;
}

// An integer socket option; -1 if it cannot be read.
int socket_option(int fd, int level, int name) {
  int value = -1;
  socklen_t size = sizeof value;
  return ::getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
}

class AuthLivenessTest : public SocketFixture {
 protected:
  AuthLivenessTest() : SocketFixture(settings()) {}

  static ConnectionSettings settings() {
    ConnectionSettings settings = trusting(pki().authority.certificate);
    settings.zone_silence_limit = zone_silence_limit;
    return settings;
  }
};

TEST_F(AuthLivenessTest, TheAuthSocketProbesAQuietPeerWithKeepaliveOverPlainTcpAndTls) {
  const auto tls_server = start_tls_server(pki().certificate(for_localhost()));
  ASSERT_TRUE(tls_server);
  const struct {
    const char* name;
    std::uint16_t port;
    bool use_tls;
  } servers[] = {
      {"plain TCP", testbed.auth().port(), false},
      {"TLS", tls_server->port(), true},
  };
  for (const auto& server : servers) {
    SCOPED_TRACE(server.name);
    const auto outcome = core.connect(Channel::Auth, "127.0.0.1", server.port);
    ASSERT_TRUE(outcome && outcome->use_tls == server.use_tls);
    events.clear();
    const auto connected = wait_for(Kind::AuthConnected);
    ASSERT_TRUE(connected) << (events.empty() ? "no event" : events.back().text);
    const int fd = client_socket_to(server.port);
    ASSERT_GE(fd, 0) << "no socket of this process is connected to port " << server.port;
    EXPECT_EQ(socket_option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    // A vanished server is found after 30 s of quiet and 3 probes 10 s apart
    // (the kernel's own default waits two hours before the first probe).
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_KEEPIDLE), 30);
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_KEEPINTVL), 10);
    EXPECT_EQ(socket_option(fd, IPPROTO_TCP, TCP_KEEPCNT), 3);
  }
}

// The same short silence limit ends a quiet zone connection and leaves a
// quiet auth connection open for six times as long, still delivering.
TEST_F(AuthLivenessTest, AQuietAuthServerOutlastsTheZonesSilenceLimit) {
  testbed::HostilePeer quiet_zone(testbed::Misbehaviour::Silent);
  ASSERT_TRUE(core.connect(Channel::Auth, "127.0.0.1", testbed.auth().port()));
  ASSERT_TRUE(wait_for(Kind::AuthConnected));
  const auto quiet_since = std::chrono::steady_clock::now();
  ASSERT_TRUE(core.connect(Channel::Game, "127.0.0.1", quiet_zone.port()));
  const auto zone_ended = wait_for(Kind::GameDisconnected);
  ASSERT_TRUE(zone_ended);
  EXPECT_EQ(zone_ended->text, "read deadline: nothing received for 50 ms");
  // An event that must not come can only be waited out: to the end of the
  // window, however long the zone took.
  std::this_thread::sleep_until(quiet_since + 6 * zone_silence_limit);
  settled_events(0ms);
  EXPECT_EQ(count(Kind::AuthDisconnected), 0u) << "the quiet auth server was dropped";
  testbed.auth().transport().send(0, {4, 2});
  EXPECT_EQ(wait_frames(Channel::Auth, 1).size(), 1u);
}

}  // namespace
}  // namespace kest::client::net::testing
