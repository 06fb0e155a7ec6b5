// The command line of kest-host.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kest::host {

struct HostOptions {
  std::filesystem::path project = ".";
  std::optional<uint64_t> frames;     // stop after this many frames
  std::optional<double> seconds;      // stop once the frame deltas add up to this
  std::optional<double> fixed_delta;  // every frame gets this delta (and is paced to it)
  bool help = false;
};

inline constexpr std::string_view host_usage =
    "usage: kest-host [--project <dir>] [--frames N] [--seconds S] [--fixed-delta D]\n"
    "  --project <dir>    the project folder to run (default: the current folder)\n"
    "  --frames N         stop after N frames (exit code 0 unless the game quit with one)\n"
    "  --seconds S        stop once S seconds of frame time have passed\n"
    "  --fixed-delta D    give every frame the delta D seconds (at most 3600), for deterministic runs\n";

// The longest frame delta the host paces: its time arithmetic holds far beyond it.
inline constexpr int max_fixed_delta_seconds = 3600;

// `arguments` without the program name. Errors name the offending argument.
std::expected<HostOptions, std::string> parse_host_options(std::span<const std::string_view> arguments);

}  // namespace kest::host
