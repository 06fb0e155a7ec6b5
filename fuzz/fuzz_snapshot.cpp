#include <cstdio>
#include <cstdlib>

#include "protocol/snapshot.h"
#include "round_trip.h"

namespace {

using namespace kest;

// One state decoded over again and again, as the client does: whatever it
// held before (a partial state after a failure included), it then holds
// exactly what a fresh decode gives, or fails as a fresh decode fails.
void check_decode_over_held_state(std::span<const std::uint8_t> bytes) {
  static core::GameState held;
  const auto fresh = protocol::decode_snapshot(bytes);
  const auto over = protocol::decode_snapshot_into(bytes, held);
  if (fresh.has_value() != over.has_value() || (!fresh && fresh.error() != over.error())) {
    std::fprintf(stderr, "decoding over a held state ends otherwise than a fresh decode\n");
    std::abort();
  }
  if (fresh && protocol::encode_snapshot(held) != protocol::encode_snapshot(*fresh)) {
    std::fprintf(stderr, "decoding over a held state gives another state than a fresh decode\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kest::protocol;
  check_decode_over_held_state(std::span<const std::uint8_t>(data, size));
  return kest::fuzz::check_round_trip(data, size, decode_snapshot, encode_snapshot);
}
