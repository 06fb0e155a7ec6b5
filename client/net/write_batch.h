// The frames of one outbound batch, gathered for one write: frames framed by
// the sender are written from where they lie, length fields and small
// payloads handed over as payloads are copied into one buffer, large
// payloads are written from their own storage, so a batch costs no copy of
// a large payload.
#pragma once

#include <asio/buffer.hpp>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "client/net/outbound_frames.h"
#include "client/net/payload.h"
#include "client/net/payload_pool.h"

namespace kest::client::net {

class WriteBatch {
 public:
  // Appends one frame; false (nothing appended) for a payload above the
  // limit. A copied payload's buffer goes to `spent` at once.
  bool add(Payload payload, PayloadPool& spent);
  // Appends one record taken from the outbound frames; false (nothing
  // appended) for one that marks a payload above the limit. Framed bytes are
  // not copied: they must stay in place until the batch is cleared.
  bool add(OutboundRecord record, PayloadPool& spent);
  // Bytes of the frames appended since the last clear.
  std::size_t size() const { return bytes_; }
  // The frames in order, valid until the next add or clear.
  const std::vector<asio::const_buffer>& buffers();
  // Empties the batch; the buffers of its kept payloads go to `spent`.
  void clear(PayloadPool& spent);

 private:
  enum class Source { Copied, Held, InPlace };
  // A run of copied bytes (an offset into `copied_`), a kept payload (an
  // index into `held_`) or framed bytes that lie elsewhere.
  struct Piece {
    Source source = Source::Copied;
    std::size_t offset = 0;
    std::size_t size = 0;
    const std::uint8_t* in_place = nullptr;
  };
  void end_copied_run();
  void add_in_place(std::span<const std::uint8_t> framed);

  std::vector<std::uint8_t> copied_;
  std::size_t run_start_ = 0;
  std::vector<Payload> held_;
  std::vector<Piece> pieces_;
  std::vector<asio::const_buffer> buffers_;
  std::size_t bytes_ = 0;
};

}  // namespace kest::client::net
