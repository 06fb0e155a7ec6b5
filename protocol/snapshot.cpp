#include "protocol/snapshot.h"

#include "protocol/state_fields.h"

namespace kest::protocol {

void read_position_buffer(Reader& reader, core::PositionBuffer& buffer) {
  constexpr auto capacity = core::PositionBuffer::kCapacity;
  const auto length = reader.read_varint<std::uint64_t>();
  if (!reader.ok()) return;
  // The ring never holds more than its capacity; a longer one is refused
  // before any sample is stored, as running out of input when the bytes left
  // cannot hold that many samples.
  if (length > capacity) {
    const bool within_input = length <= reader.remaining() / min_wire_size<core::PoseSample>();
    return reader.fail(within_input ? DecodeError::Custom : DecodeError::UnexpectedEnd);
  }
  auto& samples = buffer.samples;
  if (length > samples.capacity()) {
    if (!reader.charge(length * sizeof(core::PoseSample))) return;
    samples.reserve(length);
  }
  samples.resize(length);
  reader.read_float_varint_records<4>(std::span(samples), &core::PoseSample::time_ms);
  reader(buffer.head, buffer.count);
  if (!reader.ok()) return;
  // Below capacity the newest sample is the last one; a full ring may have
  // its newest anywhere.
  const bool full = length == capacity;
  const std::uint64_t newest = length == 0 ? 0 : length - 1;
  const bool head_fits = full ? buffer.head < capacity : buffer.head == newest;
  if (buffer.count != length || !head_fits) reader.fail(DecodeError::Custom);
}

bool active_slots_in_range(const core::Ship& ship) {
  const auto fits = [&](const std::optional<std::uint32_t>& slot) {
    return !slot || *slot < ship.specials.size();
  };
  return fits(ship.cloak_slot) && fits(ship.detector_slot) && fits(ship.rapid_missile_slot);
}

std::vector<std::uint8_t> encode_snapshot(const core::GameState& state) {
  return encode_value(state);
}

std::expected<core::GameState, DecodeError> decode_snapshot(std::span<const std::uint8_t> bytes) {
  return decode_value<core::GameState>(bytes);
}

std::expected<void, DecodeError> decode_snapshot_into(std::span<const std::uint8_t> bytes,
                                                      core::GameState& state) {
  return decode_value_into(bytes, state);
}

}  // namespace kest::protocol
