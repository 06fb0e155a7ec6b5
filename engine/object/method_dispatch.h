// Engine-internal: the one dispatch of calls by name (Object::call,
// Callable, signal delivery, tween callbacks): argument count and conversion
// to the declared types, the call itself, and failed-call reports.
#pragma once

#include <span>

#include "engine/object/class_db.h"

namespace godot::internal {

Variant dispatch_call(Object& self, const MethodBind& method, std::span<const Variant* const> args);

}  // namespace godot::internal
