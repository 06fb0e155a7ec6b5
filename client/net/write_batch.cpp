#include "client/net/write_batch.h"

#include <utility>

#include "client/net/framing.h"

namespace kest::client::net {
namespace {

// Payloads from this size on are written from their own buffer.
constexpr std::size_t kept_payload_size = 2'048;

}  // namespace

bool WriteBatch::add(Payload payload, PayloadPool& spent) {
  const std::size_t length = payload.size();
  if (length > max_frame_payload) return false;
  if (length < kept_payload_size) {
    append_frame(copied_, payload);
    spent.give(std::move(payload));
  } else {
    const auto header = length_field(length);
    copied_.insert(copied_.end(), header.begin(), header.end());
    end_copied_run();
    pieces_.push_back({0, length, held_.size()});
    held_.push_back(std::move(payload));
  }
  bytes_ += frame_header_size + length;
  return true;
}

void WriteBatch::end_copied_run() {
  if (copied_.size() > run_start_) pieces_.push_back({run_start_, copied_.size() - run_start_, copied});
  run_start_ = copied_.size();
}

const std::vector<asio::const_buffer>& WriteBatch::buffers() {
  end_copied_run();
  buffers_.clear();
  for (const Piece& piece : pieces_) {
    const std::uint8_t* data = piece.held == copied ? copied_.data() + piece.offset : held_[piece.held].data();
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
