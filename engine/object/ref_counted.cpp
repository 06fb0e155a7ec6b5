/*
 * Keeps the count behind Ref on the main thread; unreference only lowers it, and release_reference
 * does the deleting.
 */
#include "engine/object/ref_counted.h"

#include "engine/object/class_db.h"

namespace godot {

RefCounted::RefCounted() { _mark_ref_counted(); }

int64_t RefCounted::reference() {
  internal::ensure_main_thread();
  return ++count_;
}

int64_t RefCounted::unreference() {
  internal::ensure_main_thread();
  return --count_;
}

void RefCounted::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_reference_count"), &RefCounted::get_reference_count);
}

namespace internal {

void release_reference(RefCounted* object) {
  // An object never referenced is deleted too, its count going from 0 to -1.
  if (object->unreference() <= 0) delete_object(object);
}

}  // namespace internal

}  // namespace godot
