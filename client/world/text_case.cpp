/*
 * Upper-cases text through ICU in one call and falls back to a copy of the input when ICU cannot
 * take it or reports failure.
 */
#include "client/world/text_case.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

#include <cstdint>
#include <limits>

namespace kest::client::world {

std::string to_upper(std::string_view text) {
  // ICU measures text in 32-bit lengths; longer text is no player name.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return std::string(text);
  const auto length = static_cast<int32_t>(text.size());
  std::string upper;
  // The length only sizes the first allocation; the sink appends, so the result may be longer than
  // the input.
  icu::StringByteSink<std::string> sink(&upper, length);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(text.data(), length), sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return upper;
}

}  // namespace kest::client::world
