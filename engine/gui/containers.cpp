#include "engine/gui/containers.h"

#include <string>

namespace godot {

void BoxContainer::set_alignment(int alignment) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(alignment < ALIGNMENT_BEGIN || alignment > ALIGNMENT_END,
                    "Unknown box alignment " + std::to_string(alignment) + ".");
  alignment_ = alignment;
}

int BoxContainer::get_alignment() const {
  internal::ensure_main_thread();
  return alignment_;
}

void BoxContainer::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::INT, "alignment"), set_alignment, get_alignment);
}

}  // namespace godot
