#pragma once

// The world snapshot: one whole game state in the compact encoding, with no
// header of its own. It arrives inside the zone server's snapshot message, or
// from scripts as a byte array.

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "core/state/game_state.h"
#include "protocol/encoding/decode_error.h"

namespace kest::protocol {

// Equal states give equal bytes: maps are written in key order.
[[nodiscard]] std::vector<std::uint8_t> encode_snapshot(const core::GameState& state);

// All or nothing: on failure no part of the state survives. Bytes after the
// state are ignored. A state the core could not hold truthfully (a position
// ring longer than 64 or out of shape, an active device slot outside the
// ship's special list) fails with `Custom`.
[[nodiscard]] std::expected<core::GameState, DecodeError> decode_snapshot(
    std::span<const std::uint8_t> bytes);

// The same decode over `state`, whose strings, vectors and map entries keep
// their capacity from what it held: for a client that applies snapshot after
// snapshot, decoding into a spare state and swapping it in on success, so
// that a decode allocates only where the zone grew. On success `state` equals
// what `decode_snapshot` gives; its maps that held entries keep their hash
// keys, each entry read over the entry of the same key. On failure it holds
// a partial state, to be decoded over again or dropped.
[[nodiscard]] std::expected<void, DecodeError> decode_snapshot_into(
    std::span<const std::uint8_t> bytes, core::GameState& state);

}  // namespace kest::protocol
