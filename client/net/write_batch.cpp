/*
 * Gathers outgoing frames into a list of buffers for one write, copying only what is small. Small
 * payloads are framed into one block, large ones are kept whole, and records already framed are
 * referenced where they lie, so that memory must stay valid until the write is done. Pieces record
 * the sending order; after the write, clear() returns the held payloads to the pool.
 */
#include "client/net/write_batch.h"

#include <utility>

#include "client/net/framing.h"

namespace kest::client::net {

bool WriteBatch::add(Payload payload, PayloadPool& spent) {
  const std::size_t length = payload.size();
  if (length > max_frame_payload) return false;
  if (length < held_payload_size) {
    append_frame(copied_, payload);
    spent.give(std::move(payload));
  } else {
    const auto header = length_field(length);
    copied_.insert(copied_.end(), header.begin(), header.end());
    // Closing the run here puts the header, as the end of a copied piece, directly before its
    // payload.
    end_copied_run();
    // For a held piece the offset is an index into held_, not a byte position.
    pieces_.push_back({.source = Source::Held, .offset = held_.size(), .size = length});
    held_.push_back(std::move(payload));
  }
  bytes_ += frame_header_size + length;
  return true;
}

bool WriteBatch::add(OutboundRecord record, PayloadPool& spent) {
  switch (record.kind) {
    case OutboundRecord::Kind::Framed: add_in_place(record.framed); return true;
    case OutboundRecord::Kind::Held: return add(std::move(record.held), spent);
    case OutboundRecord::Kind::TooLong: return false;
  }
  return false;
}

void WriteBatch::add_in_place(std::span<const std::uint8_t> framed) {
  end_copied_run();
  bytes_ += framed.size();
  // Frames framed one after another in the same block go out as one run.
  if (!pieces_.empty() && pieces_.back().source == Source::InPlace &&
      pieces_.back().in_place + pieces_.back().size == framed.data()) {
    pieces_.back().size += framed.size();
    return;
  }
  pieces_.push_back({.source = Source::InPlace, .size = framed.size(), .in_place = framed.data()});
}

void WriteBatch::end_copied_run() {
  if (copied_.size() > run_start_) {
    pieces_.push_back({.source = Source::Copied, .offset = run_start_, .size = copied_.size() - run_start_});
  }
  run_start_ = copied_.size();
}

// Addresses are worked out only now, because copied_ and held_ may reallocate while frames are
// added. A later add() or clear() can therefore invalidate the result.
const std::vector<asio::const_buffer>& WriteBatch::buffers() {
  end_copied_run();
  buffers_.clear();
  for (const Piece& piece : pieces_) {
    const std::uint8_t* data = nullptr;
    switch (piece.source) {
      case Source::Copied: data = copied_.data() + piece.offset; break;
      case Source::Held: data = held_[piece.offset].data(); break;
      case Source::InPlace: data = piece.in_place; break;
    }
    buffers_.emplace_back(data, piece.size);
  }
  return buffers_;
}

void WriteBatch::clear(PayloadPool& spent) {
  copied_.clear();
  run_start_ = 0;
  for (Payload& payload : held_) spent.give(std::move(payload));
  held_.clear();
  pieces_.clear();
  buffers_.clear();
  bytes_ = 0;
}

}  // namespace kest::client::net
