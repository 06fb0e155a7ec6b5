// How the HUD writes numbers, foreign text and the rows of its BBCode tables.
//
// Numbers are written from the exact binary value of the number: whole
// numbers truncate toward zero with saturation (NaN gives 0), fixed-point
// decimals round an exact tie to the even digit, as the C library does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kest::client::hud {

// Plain decimal with a leading minus sign, no grouping.
std::string integer_text(int64_t value);
// `value` truncated toward zero to a 32-bit integer (saturating, NaN 0).
std::string whole_number_text(float value);
// `value` with exactly `decimals` decimals (no decimal point for 0).
std::string fixed_point_text(float value, int decimals);
// A comma between groups of three digits: 1234567 gives "1,234,567".
std::string grouped_thousands(int64_t value);
// A score as the HUD shows it: divided by 50, truncated toward zero.
constexpr int64_t shown_score(int64_t score) { return score / 50; }

// Text from other players or the server made literal inside BBCode: every
// "[" becomes "[lb]".
std::string escape_bbcode(std::string_view text);
// Without the leading and trailing Unicode White_Space characters.
std::string_view trim_white_space(std::string_view text);

// One row of a two-column BBCode table: the label cell and the value cell,
// both in `color`. The value is put in as it is (escape foreign text first).
std::string table_row(const char* color, const char* label, const std::string& value);

}  // namespace kest::client::hud
