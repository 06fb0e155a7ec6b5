// The engine's dynamic value: one of the value types that cross between the
// engine, scripts and the library. Object values hold the instance id and,
// for reference-counted objects, a reference.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "engine/object/object_id.h"
#include "engine/variant/array.h"
#include "engine/variant/callable.h"
#include "engine/variant/color.h"
#include "engine/variant/dictionary.h"
#include "engine/variant/node_path.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/rect2.h"
#include "engine/variant/string.h"
#include "engine/variant/string_name.h"
#include "engine/variant/vector2.h"

namespace godot {

class Object;
template <class T>
class Ref;

namespace internal {
// An object slot of a Variant: keeps a reference on reference-counted objects.
class ObjectSlot {
 public:
  ObjectSlot() = default;
  explicit ObjectSlot(Object* object);
  ObjectSlot(const ObjectSlot& other);
  ObjectSlot(ObjectSlot&& other) noexcept;
  ObjectSlot& operator=(ObjectSlot other) noexcept;
  ~ObjectSlot();

  ObjectID id() const { return id_; }
  // Null when the object was freed.
  Object* get() const;
  Object* raw() const { return object_; }
  bool operator==(const ObjectSlot& other) const { return id_ == other.id_; }

 private:
  Object* object_ = nullptr;
  ObjectID id_;
  bool counted_ = false;
};
}  // namespace internal

class Variant {
 public:
  enum Type {
    NIL = 0,
    BOOL = 1,
    INT = 2,
    FLOAT = 3,
    STRING = 4,
    VECTOR2 = 5,
    RECT2 = 7,
    COLOR = 20,
    STRING_NAME = 21,
    NODE_PATH = 22,
    OBJECT = 24,
    CALLABLE = 25,
    DICTIONARY = 27,
    ARRAY = 28,
    PACKED_BYTE_ARRAY = 29,
    PACKED_INT64_ARRAY = 31,
    PACKED_STRING_ARRAY = 34,
    VARIANT_MAX = 39,
  };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool value) : data_(value) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Variant(T value) : data_(static_cast<int64_t>(value)) {}
  template <std::floating_point T>
  Variant(T value) : data_(static_cast<double>(value)) {}
  Variant(const char* value) : data_(String(value)) {}
  Variant(const String& value) : data_(value) {}
  Variant(const StringName& value) : data_(value) {}
  Variant(const NodePath& value) : data_(value) {}
  Variant(const Vector2& value) : data_(value) {}
  Variant(const Rect2& value) : data_(value) {}
  Variant(const Color& value) : data_(value) {}
  Variant(const Callable& value) : data_(value) {}
  Variant(const Dictionary& value) : data_(value) {}
  Variant(const Array& value) : data_(value) {}
  Variant(const PackedByteArray& value) : data_(value) {}
  Variant(const PackedInt64Array& value) : data_(value) {}
  Variant(const PackedStringArray& value) : data_(value) {}
  // A null object is nil.
  Variant(Object* object);
  template <class T>
  requires(std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>) Variant(T* object)
      : Variant(static_cast<Object*>(const_cast<std::remove_const_t<T>*>(object))) {}
  template <class T>
  Variant(const Ref<T>& ref);

  Type get_type() const;
  static const char* get_type_name(Type type);

  // Lenient conversions, as the engine's own: numbers convert among
  // themselves (float to int truncates, NaN gives 0), text kinds among
  // themselves, anything else gives the neutral value of the target.
  operator bool() const { return booleanize(); }
  operator int64_t() const;
  operator int32_t() const { return static_cast<int32_t>(operator int64_t()); }
  operator uint64_t() const { return static_cast<uint64_t>(operator int64_t()); }
  operator double() const;
  operator float() const { return static_cast<float>(operator double()); }
  operator String() const;
  operator StringName() const;
  operator NodePath() const;
  operator Vector2() const { return value_or<Vector2>(); }
  operator Rect2() const { return value_or<Rect2>(); }
  operator Color() const { return value_or<Color>(); }
  operator Callable() const { return value_or<Callable>(); }
  operator Dictionary() const { return value_or<Dictionary>(); }
  operator Array() const { return value_or<Array>(); }
  operator PackedByteArray() const { return value_or<PackedByteArray>(); }
  operator PackedInt64Array() const { return value_or<PackedInt64Array>(); }
  operator PackedStringArray() const { return value_or<PackedStringArray>(); }
  // Null when not an object or freed.
  operator Object*() const { return get_validated_object(); }

  Object* get_validated_object() const;
  // Null id when not an object.
  ObjectID get_object_id() const;

  // The held value when it is exactly of type T, else null.
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&data_);
  }

  // nil, false, 0, 0.0, empty text and containers, null or freed objects
  // and null callables are false.
  bool booleanize() const;
  // The engine's text form: "<null>", "true", "1", "1.5", "(1.0, 2.0)", ...
  String stringify() const;
  std::size_t hash() const;

  // Equal values: int and float compare numerically, String and StringName
  // by text, containers by content, objects by identity.
  friend bool operator==(const Variant& a, const Variant& b);
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, Variant> && std::is_constructible_v<Variant, const T&>) friend bool
  operator==(const Variant& a, const T& b) {
    return a == Variant(b);
  }

  // Strict equality for dictionary keys: same type and value (String and
  // StringName of equal text match; NaN matches NaN).
  bool same_key(const Variant& other) const;
  std::size_t key_hash() const;

 private:
  template <class T>
  T value_or() const {
    const T* value = std::get_if<T>(&data_);
    return value == nullptr ? T() : *value;
  }

  std::variant<std::monostate, bool, int64_t, double, String, Vector2, Rect2, Color, StringName, NodePath,
               internal::ObjectSlot, Callable, Dictionary, Array, PackedByteArray, PackedInt64Array, PackedStringArray>
      data_;
};

template <class... Args>
Variant Callable::call(const Args&... args) const {
  const Variant values[] = {Variant(args)..., Variant()};
  const Variant* pointers[sizeof...(Args) + 1];
  for (std::size_t i = 0; i < sizeof...(Args); ++i) pointers[i] = &values[i];
  return call_with(std::span<const Variant* const>(pointers, sizeof...(Args)));
}

template <class... Args>
Callable Callable::bind(const Args&... args) const {
  return with_bound(std::vector<Variant>{Variant(args)...});
}

// The hash and equality of dictionary keys.
struct VariantKeyHash {
  std::size_t operator()(const Variant& v) const { return v.key_hash(); }
};
struct VariantKeyEqual {
  bool operator()(const Variant& a, const Variant& b) const { return a.same_key(b); }
};

}  // namespace godot
