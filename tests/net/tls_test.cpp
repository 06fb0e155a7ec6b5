// TLS on the auth channel against a stand-in server with certificates made
// for the test: a good host, a wrong host, an unknown authority, an expired
// certificate, and a server that hangs up.
#include <gtest/gtest.h>

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "client/net/server_name.h"
#include "client/net/tls_client.h"
#include "tls_fixture.h"

namespace kest::client::net::testing {
namespace {

using testbed::CertificateRequest;
using testbed::PemPair;

// The tests that check a certificate's DNS name connect by the name
// localhost; where it does not resolve to loopback (no /etc/hosts) they say
// so instead of failing on a resolver error.
bool localhost_resolves() {
  asio::io_context context;
  asio::error_code error;
  const auto results = asio::ip::tcp::resolver(context).resolve("localhost", "0", error);
  return !error && results.begin() != results.end() && results.begin()->endpoint().address().is_loopback();
}

constexpr const char* needs_localhost =
    "this test connects by the name localhost, which does not resolve to a loopback address on this machine "
    "(add \"127.0.0.1 localhost\" to /etc/hosts)";

class TlsTest : public ::testing::Test {
 protected:
  // Connects the auth channel to a server with `certificate` through `host`,
  // trusting `roots`; answers the first event and keeps any that came with it
  // in `later_events`.
  SocketStatus connect(const PemPair& certificate, const std::string& host, const std::string& roots) {
    server = start_tls_server(certificate);
    EXPECT_TRUE(server);
    core = std::make_unique<NetworkSocketCore>(trusting(roots), 2);
    EXPECT_TRUE(core->start());
    const auto outcome = core->connect(Channel::Auth, host, server->port());
    EXPECT_TRUE(outcome && outcome->use_tls);
    eventually([&] {
      later_events = core->take_status();
      return !later_events.empty();
    });
    EXPECT_FALSE(later_events.empty());
    if (later_events.empty()) return SocketStatus{};
    const SocketStatus first = later_events.front();
    later_events.erase(later_events.begin());
    return first;
  }
  std::string address(const std::string& host) const { return host + ":" + std::to_string(server->port()); }

  std::unique_ptr<testbed::FrameServer> server;
  std::unique_ptr<NetworkSocketCore> core;
  std::vector<SocketStatus> later_events;
};

TEST_F(TlsTest, AGoodCertificateForTheHostConnectsAndFramesTravelInsideTls) {
  for (const char* host : {"localhost", "127.0.0.1"}) {
    if (host == std::string_view("localhost") && !localhost_resolves()) {
      ADD_FAILURE() << needs_localhost;
      continue;
    }
    const auto event = connect(pki().certificate(for_localhost()), host, pki().authority.certificate);
    ASSERT_EQ(event.kind, Kind::AuthConnected) << host << ": " << event.text;
    core->send(Channel::Auth, Payload{1, 2, 3});
    ASSERT_TRUE(server->log().wait_until([](const auto& frames) { return !frames.empty(); }, wait_limit));
    EXPECT_EQ(server->log().frames()[0].payload, (Payload{1, 2, 3}));
    server->send(0, {4, 5});
    EXPECT_TRUE(eventually([&] { return !core->take_frames(Channel::Auth).empty(); }));
    core->stop();
    server->stop();
  }
}

struct Refusal {
  const char* name;
  CertificateRequest request;
  bool signed_by_other_authority;
  const char* host;
  const char* cause;
  friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

class TlsRefusalTest : public TlsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TlsRefusalTest, EndsInAnAuthErrorBeforeAnyVersionByteIsSent) {
  const Refusal& refusal = GetParam();
  if (refusal.host == std::string_view("localhost")) {
    ASSERT_TRUE(localhost_resolves()) << needs_localhost;
  }
  const PemPair certificate =
      pki().certificate(refusal.request, refusal.signed_by_other_authority ? &pki().other_authority : nullptr);
  const auto event = connect(certificate, refusal.host, pki().authority.certificate);
  EXPECT_EQ(event.kind, Kind::AuthError);
  EXPECT_TRUE(event.text.starts_with(address(refusal.host) + ": ")) << event.text;
  EXPECT_NE(event.text.find(refusal.cause), std::string::npos) << event.text;
  // Nothing follows the error: not with it, nor in the time a late event
  // would take to come.
  EXPECT_TRUE(later_events.empty());
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(core->take_status().empty());
  EXPECT_TRUE(server->log().frames().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Server, TlsRefusalTest,
    ::testing::Values(
        Refusal{"ForAnotherHost",
                {.common_name = "elsewhere.example", .dns_names = {"elsewhere.example"}, .ip_addresses = {}},
                false,
                "localhost",
                "hostname mismatch"},
        Refusal{"ForAnotherAddress",
                {.common_name = "elsewhere", .dns_names = {}, .ip_addresses = {"127.0.0.2"}},
                false,
                "127.0.0.1",
                "IP address mismatch"},
        Refusal{"FromAnUnknownAuthority", for_localhost(), true, "127.0.0.1", "unable to get local issuer certificate"},
        Refusal{"Expired",
                {.common_name = "localhost",
                 .dns_names = {"localhost"},
                 .ip_addresses = {"127.0.0.1"},
                 .valid_from = -48h,
                 .valid_until = -24h},
                false,
                "127.0.0.1",
                "certificate has expired"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TlsTest, TheCompiledInRootsDoNotTrustATestAuthority) {
  EXPECT_GT(std::string_view(compiled_in_root_certificates()).find("BEGIN CERTIFICATE"), 0u);
  ASSERT_TRUE(make_tls_client_context(default_trust_anchors()));
  const auto event = connect(pki().certificate(for_localhost()), "127.0.0.1", *default_trust_anchors());
  EXPECT_EQ(event.kind, Kind::AuthError);
  EXPECT_NE(event.text.find("unable to get local issuer certificate"), std::string::npos) << event.text;
}

TEST_F(TlsTest, AServerThatHangsUpGivesTlsHandshakeEof) {
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor(context);
  for (int attempt = 0; attempt < 64; ++attempt) {
    asio::error_code error;
    acceptor = asio::ip::tcp::acceptor(context);
    acceptor.open(asio::ip::tcp::v4(), error);
    acceptor.bind({asio::ip::make_address("127.0.0.1"), next_even_port()}, error);
    if (!error && !acceptor.listen(4, error)) break;
  }
  ASSERT_TRUE(acceptor.is_open());
  const auto port = acceptor.local_endpoint().port();
  // The stand-in accepts one client, ends its stream in order and then reads
  // whatever the client still sends (closing with unread bytes would reset
  // the connection instead), all within the wait limit: a client that never
  // comes or never closes leaves it at the limit, and it is joined however
  // the test ends.
  std::atomic<bool> accepted = false;
  asio::ip::tcp::socket socket(context);
  std::array<char, 512> sink;
  std::function<void(asio::error_code, std::size_t)> drain = [&](asio::error_code error, std::size_t) {
    if (!error) socket.async_read_some(asio::buffer(sink), drain);
  };
  acceptor.async_accept(socket, [&](asio::error_code error) {
    if (error) return;
    accepted = true;
    socket.shutdown(asio::ip::tcp::socket::shutdown_send, error);
    drain(error, 0);
  });
  std::jthread hang_up([&] { context.run_for(wait_limit); });

  core = std::make_unique<NetworkSocketCore>(trusting(pki().authority.certificate), 2);
  ASSERT_TRUE(core->start());
  ASSERT_TRUE(core->connect(Channel::Auth, "127.0.0.1", port));
  std::optional<SocketStatus> event;
  ASSERT_TRUE(eventually([&] {
    for (auto& e : core->take_status()) event = e;
    return event.has_value();
  })) << "no status event within the wait limit";
  EXPECT_TRUE(accepted) << "the client never reached the stand-in";
  EXPECT_EQ(event->kind, Kind::AuthError);
  EXPECT_EQ(event->text, "127.0.0.1:" + std::to_string(port) + ": tls handshake eof");
}

TEST(TlsServerName, DnsNamesAndAddressesAreAcceptedAndAnythingElseIsInvalid) {
  struct Case {
    const char* host;
    std::optional<ServerNameKind> kind;
  };
  const Case cases[] = {
      {"localhost", ServerNameKind::Dns},
      {"auth.kest.example", ServerNameKind::Dns},
      {"127.0.0.1", ServerNameKind::IpAddress},
      {"::1", ServerNameKind::IpAddress},
      {"bad host", std::nullopt},
      {"-lead.example", std::nullopt},
      {"", std::nullopt},
      {"a..b", std::nullopt},
      {"1.2.3.999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_server_name(c.host), c.kind) << c.host;
}

}  // namespace
}  // namespace kest::client::net::testing
