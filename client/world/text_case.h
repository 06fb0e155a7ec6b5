// Upper-case mapping of UTF-8 text for case-insensitive name comparison: the
// full Unicode mapping of the root locale, from ICU (so "ß" becomes "SS" and
// every script's letters map); ill-formed bytes pass through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace kest::client::world {

std::string to_upper(std::string_view text);

}  // namespace kest::client::world
