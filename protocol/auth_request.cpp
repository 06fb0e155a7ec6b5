/*
 * Wraps the generic one-value codec for AuthRequest, keeping its templates out of the header that
 * declares these functions.
 */
#include "protocol/auth_request.h"

#include "protocol/encoding/encoding.h"

namespace kest::protocol {

std::vector<std::uint8_t> encode(const AuthRequest& request) { return encode_value(request); }

std::expected<AuthRequest, DecodeError> decode_auth_request(std::span<const std::uint8_t> payload) {
  return decode_value<AuthRequest>(payload);
}

}  // namespace kest::protocol
