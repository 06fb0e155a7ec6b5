// Host texts as the auth channel sees them: the TLS server name they make and
// whether credentials sent to them stay on this machine.
#pragma once

#include <optional>
#include <string_view>

namespace kest::client::net {

enum class ServerNameKind { Dns, IpAddress };

// A valid DNS name (letters, digits, '-' and '_' in labels of 1 to 63
// characters, 253 at most, the last label not all digits) or an IPv4 or IPv6
// address literal; none for anything else.
std::optional<ServerNameKind> classify_server_name(std::string_view host);

// "localhost", 127.0.0.0/8 and ::1.
bool is_loopback_host(std::string_view host);

}  // namespace kest::client::net
