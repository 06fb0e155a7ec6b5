// The engine's side of the extension interface: what it reports about itself
// and the lookup of its interface functions by name.
#pragma once

#include <cstdint>

#include "engine/extension/interface.h"

namespace godot::extension {

inline constexpr uint32_t engine_version_major = 4;
inline constexpr uint32_t engine_version_minor = 5;
inline constexpr uint32_t engine_version_patch = 0;
inline constexpr const char* engine_version_text = "4.5.0.stable.kest_headless";
// Vector2, Rect2, Color and Transform2D hold 32-bit floats.
inline constexpr const char* engine_floating_point_precision = "single";

// The lookup handed to every extension entry; null for an unknown name.
KestInterfaceFunction engine_interface_lookup(const char* name);

}  // namespace godot::extension
