/*
 * Instantiates the generic encoder and decoder for the whole server message variant, behind two
 * plain functions.
 */
#include "protocol/server_msg.h"

namespace kest::protocol {

std::vector<std::uint8_t> encode(const ServerMsg& message) { return encode_value(message); }

std::expected<ServerMsg, DecodeError> decode_server_msg(std::span<const std::uint8_t> payload) {
  return decode_value<ServerMsg>(payload);
}

}  // namespace kest::protocol
