// Builds MethodBind records from member function pointers: parameter and
// return types are deduced, arguments are taken from Variants that the
// dispatch has already converted to the declared types. Part of
// "engine/object/class_db.h", which includes it.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/object/ref_counted.h"

namespace godot::internal {

// Left undefined on purpose of dispatch by type: a parameter or return type with no specialization
// below stops the build at the binding instead of failing at call time.
template <class T>
struct Binding;

// For types a Variant stores as they are. `get` dereferences `get_if` without a check, so the
// Variant must already hold type K; `convert` in the dispatch sees to that. The result refers into
// the Variant, which therefore has to live until the method returns.
template <Variant::Type K, class T>
struct ExactBinding {
  static constexpr Variant::Type type = K;
  static ArgumentInfo info() { return ArgumentInfo{StringName(), K, StringName()}; }
  static const T& get(const Variant& value) { return *value.get_if<T>(); }
};

template <>
struct Binding<bool> : ExactBinding<Variant::BOOL, bool> {};
template <>
struct Binding<String> : ExactBinding<Variant::STRING, String> {};
template <>
struct Binding<StringName> : ExactBinding<Variant::STRING_NAME, StringName> {};
template <>
struct Binding<NodePath> : ExactBinding<Variant::NODE_PATH, NodePath> {};
template <>
struct Binding<Vector2> : ExactBinding<Variant::VECTOR2, Vector2> {};
template <>
struct Binding<Rect2> : ExactBinding<Variant::RECT2, Rect2> {};
template <>
struct Binding<Color> : ExactBinding<Variant::COLOR, Color> {};
template <>
struct Binding<Callable> : ExactBinding<Variant::CALLABLE, Callable> {};
template <>
struct Binding<Dictionary> : ExactBinding<Variant::DICTIONARY, Dictionary> {};
template <>
struct Binding<Array> : ExactBinding<Variant::ARRAY, Array> {};
// Declared as a plain ARRAY, so the element type T takes no part in the dispatch's check; the
// method's parameter is built from the Array.
template <class T>
struct Binding<TypedArray<T>> : ExactBinding<Variant::ARRAY, Array> {};
template <>
struct Binding<PackedByteArray> : ExactBinding<Variant::PACKED_BYTE_ARRAY, PackedByteArray> {};
template <>
struct Binding<PackedInt64Array> : ExactBinding<Variant::PACKED_INT64_ARRAY, PackedInt64Array> {};
template <>
struct Binding<PackedStringArray> : ExactBinding<Variant::PACKED_STRING_ARRAY, PackedStringArray> {};

// The default ArgumentInfo has type NIL, which the dispatch takes as "accept anything", so the
// value passes through untouched.
template <>
struct Binding<Variant> {
  static ArgumentInfo info() { return ArgumentInfo{}; }
  static const Variant& get(const Variant& value) { return value; }
};

// Enums travel as INT and take their range from the underlying type. `::type` is applied after the
// choice between the two traits, so `underlying_type` is never evaluated for a plain integer.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> struct Binding<T> {
  using Underlying = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  static ArgumentInfo info() {
    ArgumentInfo argument{StringName(), Variant::INT, StringName()};
    // A uint8_t parameter gets 0..255, so a call with 256 is refused before `get` could wrap it to
    // 0. 64-bit types keep the full int64_t limits.
    if constexpr (sizeof(Underlying) < sizeof(int64_t)) {
      argument.int_min = std::numeric_limits<Underlying>::min();
      argument.int_max = std::numeric_limits<Underlying>::max();
    }
    return argument;
  }
  static T get(const Variant& value) { return static_cast<T>(*value.get_if<int64_t>()); }
};

// A `float` parameter receives the stored double narrowed to single precision. Unlike integers, no
// range is declared.
template <std::floating_point T>
struct Binding<T> {
  static ArgumentInfo info() { return ArgumentInfo{StringName(), Variant::FLOAT, StringName()}; }
  static T get(const Variant& value) { return static_cast<T>(*value.get_if<double>()); }
};

// The class name recorded here is what the dispatch compares an object argument with. Nil is also
// let through for object parameters, so the Variant read by `get` need not hold an object.
template <class T>
requires std::is_base_of_v<Object, T>
struct Binding<T*> {
  static ArgumentInfo info() { return ArgumentInfo{StringName(), Variant::OBJECT, T::get_class_static()}; }
  static T* get(const Variant& value) { return Object::cast_to<T>(value.get_validated_object()); }
};

template <class T>
struct Binding<Ref<T>> {
  static ArgumentInfo info() { return ArgumentInfo{StringName(), Variant::OBJECT, T::get_class_static()}; }
  static Ref<T> get(const Variant& value) { return Ref<T>(value); }
};

// Strips const and reference first, so `const String&` and `String` share one binding.
template <class T>
using BindingOf = Binding<std::remove_cvref_t<T>>;

// Enums become int64_t to match the INT that their binding declares as the return type. Member
// property getters use this too.
template <class R>
Variant to_variant(R&& value) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (std::is_enum_v<Plain>) {
    return Variant(static_cast<int64_t>(value));
  } else {
    return Variant(std::forward<R>(value));
  }
}

// Fills in the signature only; the callers set `call` and `is_const`, and `bind_method` adds the
// defaults.
template <class R, class... P>
void describe(MethodBind& bind, const MethodDefinition& definition) {
  bind.name = definition.name;
  bind.arguments = {BindingOf<P>::info()...};
  // Stops at the shorter list because the name count is not verified yet; `bind_method` compares
  // the two sizes afterwards and refuses a mismatch.
  for (std::size_t i = 0; i < bind.arguments.size() && i < definition.argument_names.size(); ++i) {
    bind.arguments[i].name = definition.argument_names[i];
  }
  // A void method keeps the default NIL return type, the same as one returning Variant.
  if constexpr (!std::is_void_v<R>) bind.return_value = BindingOf<R>::info();
}

template <class Self, class Method, class... P, std::size_t... I>
Variant invoke(Self& self, Method method, std::span<const Variant* const> args, std::index_sequence<I...>) {
  using R = decltype((self.*method)(BindingOf<P>::get(*args[I])...));
  if constexpr (std::is_void_v<R>) {
    (self.*method)(BindingOf<P>::get(*args[I])...);
    return Variant();
  } else {
    return to_variant((self.*method)(BindingOf<P>::get(*args[I])...));
  }
}

// The cast to T is unchecked, so `self` must really be a T or derive from it. The lambda copies
// the member pointer and holds nothing else, so the record can outlive this call.
template <class T, class R, class... P>
MethodBind make_method_bind(const MethodDefinition& definition, R (T::*method)(P...)) {
  MethodBind bind;
  describe<R, P...>(bind, definition);
  bind.call = [method](Object& self, std::span<const Variant* const> args) {
    return invoke<T, decltype(method), P...>(static_cast<T&>(self), method, args, std::index_sequence_for<P...>());
  };
  return bind;
}

// Const methods need their own overload because their pointer type differs; calling through `const
// T` keeps the object read-only.
template <class T, class R, class... P>
MethodBind make_method_bind(const MethodDefinition& definition, R (T::*method)(P...) const) {
  MethodBind bind;
  describe<R, P...>(bind, definition);
  bind.is_const = true;
  bind.call = [method](Object& self, std::span<const Variant* const> args) {
    return invoke<const T, decltype(method), P...>(static_cast<const T&>(self), method, args,
                                                   std::index_sequence_for<P...>());
  };
  return bind;
}

}  // namespace godot::internal
