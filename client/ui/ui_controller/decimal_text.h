// Whole decimal numbers read from the definition dumps' text fields, with
// the reason a field is not one, as the catalogue warnings print it.
#pragma once

#include <charconv>
#include <concepts>
#include <expected>
#include <string>
#include <string_view>

namespace kest::client::ui {

// An optional leading "+" (or "-" for a signed type), then digits only.
template <std::integral Int>
std::expected<Int, std::string> parse_decimal(std::string_view text) {
  if (text.empty()) return std::unexpected("cannot parse integer from empty string");
  std::string_view digits = text;
  bool negative = false;
  if (digits.front() == '+' || (std::is_signed_v<Int> && digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::unexpected("invalid digit found in string");
  }
  // Parsed with its sign, so the minimum of a signed type reads.
  const std::string signed_digits = (negative ? "-" : "") + std::string(digits);
  Int value{};
  const auto [end, error] = std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    return std::unexpected(negative ? "number too small to fit in target type"
                                    : "number too large to fit in target type");
  }
  return value;
}

}  // namespace kest::client::ui
