/*
 * Wraps the compiled-in roots in one shared string, made on first use.
 */
#include "client/net/trust_anchors.h"

namespace kest::client::net {

TrustAnchors default_trust_anchors() {
  static const TrustAnchors anchors = std::make_shared<const std::string>(compiled_in_root_certificates());
  return anchors;
}

}  // namespace kest::client::net
