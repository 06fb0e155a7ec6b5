// A handle to an object that may be freed: checking it answers false once the
// object is gone, and dereferencing a freed one raises the fatal error.
#pragma once

#include <string>

#include "engine/object/object.h"

namespace godot {

template <class T>
class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(T* object) : id_(object == nullptr ? ObjectID() : object->get_instance_id()) {}

  bool is_valid() const { return get_or_null() != nullptr; }
  explicit operator bool() const { return is_valid(); }
  bool is_null() const { return id_.is_null(); }
  ObjectID get_id() const { return id_; }
  void reset() { id_ = ObjectID(); }

  // Null when empty or freed.
  T* get_or_null() const {
    if (id_.is_null()) return nullptr;
    return static_cast<T*>(ObjectDB::get_instance(id_));
  }
  // Raises the fatal error when empty or freed.
  T* get() const {
    T* object = get_or_null();
    if (object == nullptr) {
      fatal(std::string("use of a freed or empty ") + T::get_class_static().str() + " handle");
    }
    return object;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  bool operator==(const ObjectHandle& other) const { return id_ == other.id_; }

 private:
  ObjectID id_;
};

}  // namespace godot
