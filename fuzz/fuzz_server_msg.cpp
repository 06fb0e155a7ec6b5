/*
 * Passes fuzzer bytes to check_round_trip with the server message decoder and encoder, and returns
 * its result.
 */
#include "protocol/server_msg.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kest::protocol;
  return kest::fuzz::check_round_trip(data, size, decode_server_msg,
                                      [](const ServerMsg& value) { return encode(value); });
}
