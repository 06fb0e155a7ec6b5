/*
 * Walks the arguments from left to right and fills a HostOptions, pairing each option that needs a
 * value with the argument after it. Numeric values pass through one shared check that admits
 * positive, finite numbers alone. The first problem ends the parse with an error text, and a
 * repeated option replaces its earlier value.
 */
#include "host/host_options.h"

#include <charconv>
#include <cmath>

#include "host/excerpt.h"

namespace kest::host {
namespace {

template <class Number>
std::expected<Number, std::string> positive_number(std::string_view option, std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan" for floating-point types, so those need a check of their
  // own.
  const bool finite = !std::is_floating_point_v<Number> || std::isfinite(static_cast<double>(value));
  // Parsing stops at the first character that does not fit, so the end must be reached too: "10x"
  // yields 10 but is refused.
  if (error != std::errc{} || end != text.data() + text.size() || !finite || !(value > 0)) {
    return std::unexpected(std::string(option) + " needs a positive number, got \"" + excerpt(text) + "\"");
  }
  return value;
}

}  // namespace

std::expected<HostOptions, std::string> parse_host_options(std::span<const std::string_view> arguments) {
  HostOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option != "--project" && option != "--frames" && option != "--seconds" && option != "--fixed-delta") {
      return std::unexpected("unknown option \"" + excerpt(option) + "\"");
    }
    if (i + 1 == arguments.size()) return std::unexpected(std::string(option) + " needs a value");
    // The increment consumes the value, so the loop does not read it as an option; "--project
    // --help" names a folder called "--help".
    const std::string_view value = arguments[++i];
    if (option == "--project") {
      options.project = std::filesystem::path(value);
      continue;
    }
    if (option == "--frames") {
      auto frames = positive_number<uint64_t>(option, value);
      if (!frames) return std::unexpected(frames.error());
      options.frames = *frames;
      continue;
    }
    auto number = positive_number<double>(option, value);
    if (!number) return std::unexpected(number.error());
    if (option == "--fixed-delta" && *number > max_fixed_delta_seconds) {
      return std::unexpected("--fixed-delta is at most " + std::to_string(max_fixed_delta_seconds) +
                             " seconds, got \"" + excerpt(value) + "\"");
    }
    (option == "--seconds" ? options.seconds : options.fixed_delta) = *number;
  }
  return options;
}

}  // namespace kest::host
