// Reference-counted objects and the Ref handle: the object dies with its last Ref.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/object/object.h"

namespace godot {

class RefCounted : public Object {
  GDCLASS(RefCounted, Object)

 public:
  RefCounted();
  // Both answer the count afterwards; at zero the owner deletes the object.
  int64_t reference();
  int64_t unreference();
  int64_t get_reference_count() const { return count_; }

 protected:
  static void _bind_methods();

 private:
  int64_t count_ = 0;
};

namespace internal {
// Drops one reference and deletes the object at zero.
void release_reference(RefCounted* object);
}  // namespace internal

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { assign(object); }
  Ref(const Ref& other) { assign(other.object_); }
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) { assign(other.ptr()); }
  // Null when the value is not an object of T.
  Ref(const Variant& value) { assign(Object::cast_to<T>(value.get_validated_object())); }
  ~Ref() { reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  void instantiate() { *this = Ref(new T()); }
  void unref() { reset(); }
  bool is_valid() const { return object_ != nullptr; }
  bool is_null() const { return object_ == nullptr; }
  T* ptr() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ref& other) const { return object_ == other.object_; }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }

 private:
  void assign(T* object) {
    if (object != nullptr) static_cast<RefCounted*>(object)->reference();
    object_ = object;
  }
  void reset() {
    if (object_ != nullptr) internal::release_reference(static_cast<RefCounted*>(std::exchange(object_, nullptr)));
  }

  T* object_ = nullptr;
};

template <class T>
Variant::Variant(const Ref<T>& ref) : Variant(static_cast<Object*>(ref.ptr())) {}

}  // namespace godot
