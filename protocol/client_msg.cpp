/*
 * Instantiates the generic codec for ClientMsg; the two-argument `encode` drives a Writer over the
 * caller's buffer, the other returns a new vector.
 */
#include "protocol/client_msg.h"

#include "protocol/encoding/encoding.h"

namespace kest::protocol {

std::vector<std::uint8_t> encode(const ClientMsg& message) { return encode_value(message); }

void encode(const ClientMsg& message, std::vector<std::uint8_t>& out) {
  Writer(out).write(message);
}

std::expected<ClientMsg, DecodeError> decode_client_msg(std::span<const std::uint8_t> payload) {
  return decode_value<ClientMsg>(payload);
}

}  // namespace kest::protocol
