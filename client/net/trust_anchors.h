// The root certificate authorities the auth channel trusts: the set compiled
// into the library at build time from the system's CA bundle, or, in tests,
// a set of their own handed to the code that builds the TLS context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kest::client::net {

// PEM text of every compiled-in root certificate, in bundle order.
std::string_view compiled_in_root_certificates();

// PEM text of the roots a TLS connection trusts.
using TrustAnchors = std::shared_ptr<const std::string>;

// The compiled-in set.
TrustAnchors default_trust_anchors();

}  // namespace kest::client::net
