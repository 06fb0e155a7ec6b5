// What the library requires of the engine that loads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kest::client {

struct EngineVersion {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t patch = 0;
};

// The engine version the library is built against; older engines are refused.
inline constexpr EngineVersion built_against_engine{4, 5, 0};

// "4.5", or "4.4.1" when the patch number is not zero.
std::string version_text(EngineVersion version);

// The refusal text for an engine older than `required`, naming both versions;
// nothing when the engine is accepted.
std::optional<std::string> refuse_engine_version(EngineVersion running, EngineVersion required = built_against_engine);

// The refusal text for an engine whose floating-point precision is not the
// library's ("single"); nothing when it matches.
std::optional<std::string> refuse_floating_point_precision(std::string_view precision);

}  // namespace kest::client
