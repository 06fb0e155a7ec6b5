/*
 * Binds the generic value codec to AccountResponse, so callers need not name the template
 * themselves.
 */
#include "protocol/account_response.h"

namespace kest::protocol {

std::vector<std::uint8_t> encode(const AccountResponse& message) { return encode_value(message); }

std::expected<AccountResponse, DecodeError> decode_account_response(
    std::span<const std::uint8_t> payload) {
  return decode_value<AccountResponse>(payload);
}

}  // namespace kest::protocol
