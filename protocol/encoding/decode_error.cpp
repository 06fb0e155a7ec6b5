/*
 * Gives each failure kind a fixed text, which the stream operator prints.
 */
#include "protocol/encoding/decode_error.h"

#include <ostream>

namespace kest::protocol {

std::string_view decode_error_text(DecodeError error) noexcept {
  switch (error) {
    case DecodeError::UnexpectedEnd: return "Hit the end of buffer, expected more data";
    case DecodeError::BadVarint:
      return "A varint did not terminate within the bytes its width allows";
    case DecodeError::BadBool: return "Found a bool that wasn't 0 or 1";
    case DecodeError::BadUtf8: return "Tried to parse invalid utf-8";
    case DecodeError::BadOption: return "Found an Option discriminant that wasn't 0 or 1";
    // Leaves the switch for the text below, which also serves a value outside the enum. Without a
    // default label, a compiler can warn about a new enumerator that has no case.
    case DecodeError::Custom: break;
  }
  return "Deserialization failed: the input does not match the expected type";
}

std::ostream& operator<<(std::ostream& out, DecodeError error) {
  return out << decode_error_text(error);
}

}  // namespace kest::protocol
