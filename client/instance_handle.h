// A handle to an engine object that may be freed, kept by its instance id:
// checking it answers false once the object is gone (or when the id now names
// an object of another class), and dereferencing a freed one raises the fatal
// error, never a dangling pointer.
#pragma once

#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "engine/object/object.h"

namespace kest::client {

template <class T>
class InstanceHandle {
 public:
  InstanceHandle() = default;
  InstanceHandle(T* object) : id_(object == nullptr ? godot::ObjectID() : object->get_instance_id()) {}

  bool is_valid() const { return get_or_null() != nullptr; }
  explicit operator bool() const { return is_valid(); }
  bool is_null() const { return id_.is_null(); }
  godot::ObjectID get_id() const { return id_; }
  void reset() { id_ = godot::ObjectID(); }

  // Null when empty or freed.
  T* get_or_null() const {
    if (id_.is_null()) return nullptr;
    return godot::Object::cast_to<T>(godot::ObjectDB::get_instance(id_));
  }
  // Raises the fatal error when empty or freed.
  T* get() const {
    T* object = get_or_null();
    if (object == nullptr) {
      engine_adapter::fatal("use of a freed or empty " + to_text(T::get_class_static()) + " handle");
    }
    return object;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  bool operator==(const InstanceHandle& other) const { return id_ == other.id_; }

 private:
  godot::ObjectID id_;
};

}  // namespace kest::client
