#include "protocol/encoding/reader.h"

namespace kest::protocol {

// Growing a string from capacity c to length n allocates max(n, 2c) + 1.
void Reader::store_string(std::span<const std::uint8_t> bytes, std::string& value) {
  if (!is_short_ascii(bytes) && !is_valid_utf8(bytes)) {
    fail(DecodeError::BadUtf8);
    return;
  }
  if (bytes.size() > value.capacity() &&
      !charge(std::max(bytes.size(), 2 * value.capacity()) + 1)) {
    return;
  }
  // The length is taken from `bytes`, not from the size handed to the
  // callback: libstdc++ 12 hands it the grown capacity when it reallocates.
  value.resize_and_overwrite(bytes.size(), [&bytes](char* out, std::size_t) {
    std::memcpy(out, bytes.data(), bytes.size());
    return bytes.size();
  });
}

}  // namespace kest::protocol
