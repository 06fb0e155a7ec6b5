// The TLS client of the auth channel: TLS 1.3 and 1.2, the server's chain
// verified against the given roots only, its name checked against the host,
// server name indication for DNS names only, no client certificate.
#pragma once

#include <asio/ssl/context.hpp>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "client/net/trust_anchors.h"

namespace kest::client::net {

// A context built afresh for one connection. Fails only on roots that hold
// no certificate.
std::expected<std::shared_ptr<asio::ssl::context>, std::string> make_tls_client_context(const TrustAnchors& anchors);

// Sets the server name of a session about to start its handshake: the name
// the certificate must carry and, for DNS names, the SNI. The error is
// "invalid dns name" for a host that is neither a DNS name nor an IP address.
std::expected<void, std::string> set_tls_server_name(SSL* session, std::string_view host);

}  // namespace kest::client::net
