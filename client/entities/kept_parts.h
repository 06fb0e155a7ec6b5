// Plain pointers to the parts of a visual that its frame update touches,
// gathered from their handles once and kept while the visual's subtree is
// unchanged: a node leaves its parent before it is freed, so a part found
// below the visual is alive as long as nothing joined or left below it. A
// part that is not below the visual (a script moved it away) cannot be kept
// that way; the visual then gathers again before each use.
#pragma once

#include <cstdint>

#include "engine/object/object_handle.h"
#include "engine/scene/node.h"

namespace kest::client {

class PartsStamp {
 public:
  // The parts gathered for `owner` still hold.
  bool holds(const godot::Node& owner) const { return kept_ && version_ == owner.get_subtree_version(); }
  // After gathering; `all_below`: every part gathered is below `owner`.
  void gathered(const godot::Node& owner, bool all_below) {
    version_ = owner.get_subtree_version();
    kept_ = all_below;
  }
  void forget() { kept_ = false; }

 private:
  uint64_t version_ = 0;
  bool kept_ = false;
};

// The node behind `handle` (null when empty or freed); clears `all_below`
// when it is not below `owner`.
template <class T>
T* gather_part(const godot::Node& owner, const godot::ObjectHandle<T>& handle, bool& all_below) {
  T* node = handle.get_or_null();
  if (node != nullptr && !owner.is_ancestor_of(node)) all_below = false;
  return node;
}

}  // namespace kest::client
