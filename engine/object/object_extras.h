// Engine-internal: the parts of an Object that most objects never use
// (signal connections and metadata), allocated on first use.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object/object.h"

namespace godot::internal {

// The live object with that id, or null, without the thread check (for destructors).
Object* lookup_object(ObjectID id);

struct Connection {
  Callable callable;
  uint32_t flags = 0;
};

struct ObjectExtras {
  // Outgoing connections per signal, in connection order.
  std::unordered_map<StringName, std::vector<Connection>> connections;
  // One entry per connection made to this object: (source, signal).
  std::vector<std::pair<ObjectID, StringName>> incoming;
  std::unordered_map<StringName, Variant> meta;
  bool block_signals = false;

  static ObjectExtras& of(Object& object) { return object.extras(); }
};

}  // namespace godot::internal
