#include "protocol/snapshot.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kest::protocol;
  return kest::fuzz::check_round_trip(data, size, decode_snapshot, encode_snapshot);
}
