// Upper-case mapping of UTF-8 text for case-insensitive name comparison:
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters (with the
// special case of sharp s becoming "SS"); other characters stay as they are,
// and invalid bytes pass through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace kest::client::world {

std::string to_upper(std::string_view text);

}  // namespace kest::client::world
