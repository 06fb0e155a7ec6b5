// Certificates made for the tests, stand-in TLS servers on even loopback
// ports (the client picks TLS by the port) and connection settings that
// trust the test authority.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "net_fixture.h"
#include "testbed/frame_server.h"
#include "testbed/test_pki.h"

namespace kest::client::net::testing {

struct Pki {
  testbed::PemPair authority = *testbed::make_certificate_authority("Kest Test CA");
  testbed::PemPair other_authority = *testbed::make_certificate_authority("Unrelated CA");
  testbed::PemPair certificate(const testbed::CertificateRequest& request,
                               const testbed::PemPair* issuer = nullptr) const {
    return *testbed::make_server_certificate(issuer ? *issuer : authority, request);
  }
};

inline const Pki& pki() {
  static const Pki instance;
  return instance;
}

inline testbed::CertificateRequest for_localhost() {
  return {.common_name = "localhost", .dns_names = {"localhost"}, .ip_addresses = {"127.0.0.1"}};
}

// An even port to try next: Linux hands out only odd ephemeral ports to
// listeners.
inline std::uint16_t next_even_port() {
  static std::uint16_t port = static_cast<std::uint16_t>(20'000 + (::getpid() % 2'000) * 4);
  return port += 2;
}

// A frame server with `certificate` on the next free even port; none if 64
// ports in a row are taken.
inline std::unique_ptr<testbed::FrameServer> start_tls_server(const testbed::PemPair& certificate) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    auto server =
        std::make_unique<testbed::FrameServer>(testbed::ServerOptions{.port = next_even_port(),
                                                                      .tls_certificate = certificate.certificate,
                                                                      .tls_private_key = certificate.private_key},
                                               [](std::uint64_t, const testbed::Bytes&) {});
    if (server->start()) return server;
  }
  return nullptr;
}

inline ConnectionSettings trusting(const std::string& roots, ConnectionSettings settings = quick_settings()) {
  settings.trust_anchors = std::make_shared<const std::string>(roots);
  return settings;
}

}  // namespace kest::client::net::testing
