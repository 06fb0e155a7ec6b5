// The frames of one outbound batch, gathered for one write: length fields
// and small payloads are copied into one buffer, large payloads are written
// from their own storage, so a batch of large frames costs no copy.
#pragma once

#include <asio/buffer.hpp>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/net/payload.h"
#include "client/net/payload_pool.h"

namespace kest::client::net {

class WriteBatch {
 public:
  // Appends one frame; false (nothing appended) for a payload above the
  // limit. A copied payload's buffer goes to `spent` at once.
  bool add(Payload payload, PayloadPool& spent);
  // Bytes of the frames appended since the last clear.
  std::size_t size() const { return bytes_; }
  // The frames in order, valid until the next add or clear.
  const std::vector<asio::const_buffer>& buffers();
  // Empties the batch; the buffers of its kept payloads go to `spent`.
  void clear(PayloadPool& spent);

 private:
  static constexpr std::size_t copied = static_cast<std::size_t>(-1);
  // A run of copied bytes (`held` is `copied`) or a kept payload.
  struct Piece {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::size_t held = copied;
  };
  void end_copied_run();

  std::vector<std::uint8_t> copied_;
  std::size_t run_start_ = 0;
  std::vector<Payload> held_;
  std::vector<Piece> pieces_;
  std::vector<asio::const_buffer> buffers_;
  std::size_t bytes_ = 0;
};

}  // namespace kest::client::net
