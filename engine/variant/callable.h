// A method of an object called by name, with optional bound arguments that
// follow the caller's arguments. Include "engine/variant/variant.h" to use it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/object/object_id.h"
#include "engine/variant/string_name.h"

namespace godot {

class Variant;
class Array;
class Object;

class Callable {
 public:
  Callable() = default;
  Callable(Object* object, const StringName& method);

  bool is_null() const { return object_.is_null() || method_.is_empty(); }
  // The object is alive and has the method.
  bool is_valid() const;
  ObjectID get_object_id() const { return object_; }
  // Null when freed.
  Object* get_object() const;
  const StringName& get_method() const { return method_; }

  // Calls through the engine's dispatch; a failed call is reported and gives nil.
  template <class... Args>
  Variant call(const Args&... args) const;
  Variant callv(const Array& args) const;
  Variant call_with(std::span<const Variant* const> args) const;

  template <class... Args>
  Callable bind(const Args&... args) const;
  Callable bindv(const Array& args) const;
  Array get_bound_arguments() const;
  int64_t get_bound_arguments_count() const;

  // Same object, method and bound arguments.
  bool operator==(const Callable& other) const;

 private:
  Callable with_bound(std::vector<Variant> extra) const;

  ObjectID object_;
  StringName method_;
  std::shared_ptr<const std::vector<Variant>> bound_;
};

}  // namespace godot
