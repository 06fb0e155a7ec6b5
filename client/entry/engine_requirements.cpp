/*
 * Decides whether the running engine is acceptable and words the refusal when it is not; an empty
 * optional means accepted.
 */
#include "client/entry/engine_requirements.h"

#include <tuple>

namespace kest::client {

std::string version_text(EngineVersion version) {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor);
  if (version.patch != 0) text += "." + std::to_string(version.patch);
  return text;
}

std::optional<std::string> refuse_engine_version(EngineVersion running, EngineVersion required) {
  // Tuples compare field by field, major first: against 4.5.0, 4.10.0 passes because 10 exceeds 5,
  // while 4.4.9 fails on its minor number.
  const auto key = [](const EngineVersion& v) { return std::tie(v.major, v.minor, v.patch); };
  if (key(running) >= key(required)) return std::nullopt;
  return "Kest client needs Godot " + version_text(required) + " or newer; this engine is " + version_text(running);
}

std::optional<std::string> refuse_floating_point_precision(std::string_view precision) {
  // The match is exact, so an empty text is refused as well.
  if (precision == "single") return std::nullopt;
  return "Kest client needs an engine built with single-precision floats; this engine uses \"" +
         std::string(precision) + "\" precision";
}

}  // namespace kest::client
