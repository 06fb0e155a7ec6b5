// The base of every engine and extension class: instance id, class identity,
// calls by name, properties, signals and metadata.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <typeinfo>

#include "engine/core/error_macros.h"
#include "engine/core/main_thread.h"
#include "engine/object/object_id.h"
#include "engine/object/object_pool.h"
#include "engine/variant/string.h"
#include "engine/variant/string_name.h"
#include "engine/variant/variant.h"

namespace godot {

class ClassDB;
struct ClassInfo;
class Node;
class Object;

enum Error {
  OK = 0,
  FAILED = 1,
  ERR_UNAVAILABLE = 2,
  ERR_INVALID_PARAMETER = 31,
  ERR_ALREADY_EXISTS = 32,
  ERR_DOES_NOT_EXIST = 33,
  ERR_PARSE_ERROR = 43,
};

namespace internal {
struct ObjectExtras;
// Runs the object's pre-delete step (a node leaves its parent and the tree,
// with callbacks, while still whole) and deletes it.
void delete_object(Object* object);
// The registered class of that name, or null.
const ClassInfo* find_class_info(const StringName& name);

template <class M>
struct MemberClass;
template <class T, class R, class... P>
struct MemberClass<R (T::*)(P...)> {
  using type = T;
};
template <class T, class R, class... P>
struct MemberClass<R (T::*)(P...) const> {
  using type = T;
};

// The engine callbacks that only run for classes implementing them.
enum OverriddenVirtual : uint32_t {
  OVERRIDES_PROCESS = 1,
  OVERRIDES_PHYSICS_PROCESS = 2,
  OVERRIDES_UNHANDLED_INPUT = 4,
};

// Which of those callbacks T (or a base below the declaring engine class) overrides.
template <class T>
uint32_t overridden_virtuals() {
  uint32_t mask = 0;
  if constexpr (requires { &T::_process; }) {
    if (!std::is_same_v<typename MemberClass<decltype(&T::_process)>::type, Node>) mask |= OVERRIDES_PROCESS;
  }
  if constexpr (requires { &T::_physics_process; }) {
    if (!std::is_same_v<typename MemberClass<decltype(&T::_physics_process)>::type, Node>) {
      mask |= OVERRIDES_PHYSICS_PROCESS;
    }
  }
  if constexpr (requires { &T::_unhandled_input; }) {
    if (!std::is_same_v<typename MemberClass<decltype(&T::_unhandled_input)>::type, Node>) {
      mask |= OVERRIDES_UNHANDLED_INPUT;
    }
  }
  return mask;
}

// A class's own _process / _physics_process called without virtual dispatch,
// so that a frame reads only what the callback reads of each node.
using FrameCallback = void (*)(Object& self, double delta);
struct FrameCallbacks {
  FrameCallback process = nullptr;          // null: not overridden
  FrameCallback physics_process = nullptr;  // null: not overridden
  // The class they were made for: an object of a C++ subclass declared
  // without GDCLASS is not of it and takes the virtual call instead.
  const std::type_info* type = nullptr;
};

template <class T>
FrameCallbacks frame_callbacks() {
  FrameCallbacks callbacks;
  callbacks.type = &typeid(T);
  if constexpr (requires { &T::_process; }) {
    if constexpr (!std::is_same_v<typename MemberClass<decltype(&T::_process)>::type, Node>) {
      callbacks.process = [](Object& self, double delta) { static_cast<T&>(self).T::_process(delta); };
    }
  }
  if constexpr (requires { &T::_physics_process; }) {
    if constexpr (!std::is_same_v<typename MemberClass<decltype(&T::_physics_process)>::type, Node>) {
      callbacks.physics_process = [](Object& self, double delta) { static_cast<T&>(self).T::_physics_process(delta); };
    }
  }
  return callbacks;
}
}  // namespace internal

// Declares the class identity of an engine or extension class deriving from
// `m_inherits`. Put it first in the class body.
#define GDCLASS(m_class, m_inherits)                                                                           \
 private:                                                                                                      \
  friend class ::godot::ClassDB;                                                                               \
                                                                                                               \
 public:                                                                                                       \
  using self_type = m_class;                                                                                   \
  using parent_type = m_inherits;                                                                              \
  static const ::godot::StringName& get_class_static() {                                                       \
    static const ::godot::StringName name(#m_class);                                                           \
    return name;                                                                                               \
  }                                                                                                            \
  static const ::godot::StringName& get_parent_class_static() { return m_inherits::get_class_static(); }       \
  static bool _is_class_static(const ::godot::StringName& name) {                                              \
    return name == get_class_static() || m_inherits::_is_class_static(name);                                   \
  }                                                                                                            \
  static const ::godot::ClassInfo* _class_info_static() {                                                      \
    const ::godot::ClassInfo* info = ::godot::internal::find_class_info(get_class_static());                   \
    return info != nullptr ? info : m_inherits::_class_info_static();                                          \
  }                                                                                                            \
  ::godot::String get_class() const override { return ::godot::String(#m_class); }                             \
  const ::godot::StringName& _get_class_name() const override { return get_class_static(); }                   \
  bool _is_class_name(const ::godot::StringName& name) const override { return _is_class_static(name); }       \
  uint32_t _overridden_virtuals() const override { return ::godot::internal::overridden_virtuals<m_class>(); } \
  ::godot::internal::FrameCallbacks _frame_callbacks() const override {                                        \
    return ::godot::internal::frame_callbacks<m_class>();                                                      \
  }                                                                                                            \
  template <class>                                                                                             \
  friend ::godot::internal::FrameCallbacks(::godot::internal::frame_callbacks)();                              \
  template <class>                                                                                             \
  friend uint32_t(::godot::internal::overridden_virtuals)();                                                   \
                                                                                                               \
 protected:                                                                                                    \
  const ::godot::ClassInfo* _resolve_class_info() const override { return _class_info_static(); }              \
                                                                                                               \
 private:

class Object {
 public:
  enum ConnectFlags {
    CONNECT_DEFERRED = 1,  // not supported headless: refused
    CONNECT_PERSIST = 2,
    CONNECT_ONE_SHOT = 4,
    CONNECT_REFERENCE_COUNTED = 8,  // accepted, counted as one connection
  };

  Object();
  virtual ~Object();
  static void* operator new(std::size_t size) { return internal::allocate_object(size); }
  static void operator delete(void* block, std::size_t size) noexcept { internal::release_object(block, size); }
  // The pool hands out 16-byte aligned blocks: an over-aligned object class must not compile.
  static void* operator new(std::size_t, std::align_val_t) = delete;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Class identity (GDCLASS provides these in every subclass).
  static const StringName& get_class_static();
  static const StringName& get_parent_class_static();
  static bool _is_class_static(const StringName& name) { return name == get_class_static(); }
  static const ClassInfo* _class_info_static();
  virtual String get_class() const { return String("Object"); }
  virtual const StringName& _get_class_name() const { return get_class_static(); }
  virtual bool _is_class_name(const StringName& name) const { return _is_class_static(name); }
  // internal::OverriddenVirtual bits of the most derived class.
  virtual uint32_t _overridden_virtuals() const { return 0; }
  // The most derived class's frame callbacks (the scene tree's phases use them).
  virtual internal::FrameCallbacks _frame_callbacks() const { return internal::FrameCallbacks{}; }
  // True for the object's class and every base, extension classes included.
  bool is_class(const String& name) const;

  // Null when the object is null or not of class T. Classes declared with
  // GDCLASS are told apart by their interned class names (one pointer
  // comparison per level of the object's class chain, no RTTI walk); a C++
  // subclass without its own GDCLASS shares its parent's name, so a cast to it
  // asks the C++ type instead.
  template <class T>
  static T* cast_to(Object* object) {
    if constexpr (std::is_same_v<T, Object>) {
      return object;
    } else if constexpr (declares_own_class<T>()) {
      return object != nullptr && object->_is_class_name(T::get_class_static()) ? static_cast<T*>(object) : nullptr;
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  template <class T>
  static const T* cast_to(const Object* object) {
    return cast_to<T>(const_cast<Object*>(object));
  }

  ObjectID get_instance_id() const { return id_; }
  bool is_ref_counted() const { return ref_counted_; }

  // Calls a bound method (extension or engine) by name. A call that does not
  // fit is reported once as a failed call and gives nil.
  template <class... Args>
  Variant call(const StringName& method, const Args&... args);
  Variant callv(const StringName& method, const Array& args);
  Variant call_with(const StringName& method, std::span<const Variant* const> args);
  bool has_method(const StringName& method) const;

  // Through the property's registered setter and getter; an unknown
  // property is ignored by set and gives nil from get.
  void set(const StringName& property, const Variant& value);
  Variant get(const StringName& property) const;

  Error connect(const StringName& signal, const Callable& callable, uint32_t flags = 0);
  void disconnect(const StringName& signal, const Callable& callable);
  bool is_connected(const StringName& signal, const Callable& callable) const;
  bool has_signal(const StringName& signal) const;
  // Connections of that signal (headless inspection).
  int64_t get_connection_count(const StringName& signal) const;
  // Synchronous: handlers run in connection order with the emitted arguments
  // followed by each callable's bound ones.
  template <class... Args>
  Error emit_signal(const StringName& signal, const Args&... args);
  Error emit_signal_with(const StringName& signal, std::span<const Variant* const> args);
  void set_block_signals(bool block);
  bool is_blocking_signals() const;

  void set_meta(const StringName& name, const Variant& value);
  // Reports an error for an absent name and gives nil.
  Variant get_meta(const StringName& name) const;
  Variant get_meta(const StringName& name, const Variant& fallback) const;
  bool has_meta(const StringName& name) const;
  void remove_meta(const StringName& name);

  // The nearest registered class of this object (cached).
  const ClassInfo* _get_class_info() const;

 protected:
  static void _bind_methods();
  // Extra properties a class answers by itself; tried before the registered ones.
  virtual bool _set(const StringName& property, const Variant& value);
  virtual bool _get(const StringName& property, Variant& r_value) const;
  virtual const ClassInfo* _resolve_class_info() const { return _class_info_static(); }

 private:
  template <class T>
  static constexpr bool declares_own_class() {
    if constexpr (requires { typename T::self_type; }) {
      return std::is_same_v<typename T::self_type, std::remove_cv_t<T>>;
    } else {
      return false;
    }
  }

 protected:
  void _mark_ref_counted() { ref_counted_ = true; }
  // Before the destructor runs, while the object is still whole.
  virtual void _predelete() {}
  // Drops every signal connection from and to this object.
  void _drop_connections();

 private:
  friend class ClassDB;
  friend struct internal::ObjectExtras;
  friend void internal::delete_object(Object* object);
  internal::ObjectExtras& extras() const;

  ObjectID id_;
  bool ref_counted_ = false;
  mutable const ClassInfo* class_info_ = nullptr;
  mutable uint64_t class_info_generation_ = 0;
  mutable std::unique_ptr<internal::ObjectExtras> extras_;
};

class ObjectDB {
 public:
  // The live object with that id, or null.
  static Object* get_instance(ObjectID id);
  static Object* get_instance(uint64_t id) { return get_instance(ObjectID(id)); }
  static int64_t get_object_count();
};

// An object value whose object is alive.
bool is_instance_valid(const Variant& value);

template <class... Args>
Variant Object::call(const StringName& method, const Args&... args) {
  const Variant values[] = {Variant(args)..., Variant()};
  const Variant* pointers[sizeof...(Args) + 1];
  for (std::size_t i = 0; i < sizeof...(Args); ++i) pointers[i] = &values[i];
  return call_with(method, std::span<const Variant* const>(pointers, sizeof...(Args)));
}

template <class... Args>
Error Object::emit_signal(const StringName& signal, const Args&... args) {
  const Variant values[] = {Variant(args)..., Variant()};
  const Variant* pointers[sizeof...(Args) + 1];
  for (std::size_t i = 0; i < sizeof...(Args); ++i) pointers[i] = &values[i];
  return emit_signal_with(signal, std::span<const Variant* const>(pointers, sizeof...(Args)));
}

// Creation and destruction of engine objects, in the engine's spelling:
// memnew(Node), memnew(KestShipVisual), memdelete(object).
#define memnew(m_class) (new m_class)
template <class T>
void memdelete(T* object) {
  internal::ensure_main_thread();
  internal::delete_object(object);
}

}  // namespace godot
