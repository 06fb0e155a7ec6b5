// The registry of engine and extension classes: per class its base, create
// and recreate callbacks, virtual callbacks by name, bound methods,
// properties, signals and documentation.
//
// Binding, in an extension class:
//   class KestThing : public Node2D {
//     GDCLASS(KestThing, Node2D)
//    protected:
//     static void _bind_methods() {
//       ClassDB::bind_method(D_METHOD("fire", "target", "salvo"), &KestThing::fire);
//       BIND_PROPERTY(PropertyInfo(Variant::INT, "team"), set_team, get_team);
//       BIND_MEMBER_PROPERTY(PropertyInfo(Variant::FLOAT, "reach"), reach_, &KestThing::refresh);
//       ADD_SIGNAL(MethodInfo("hit", PropertyInfo(Variant::INT, "damage")));
//     }
//   };
//   ClassDB::register_class<KestThing>();
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object/object.h"

namespace godot {

enum PropertyHint {
  PROPERTY_HINT_NONE = 0,
  PROPERTY_HINT_RANGE = 1,
  PROPERTY_HINT_ENUM = 2,
  PROPERTY_HINT_RESOURCE_TYPE = 17,
  PROPERTY_HINT_NODE_TYPE = 34,
};

enum PropertyUsageFlags : uint32_t {
  PROPERTY_USAGE_NONE = 0,
  PROPERTY_USAGE_STORAGE = 2,
  PROPERTY_USAGE_EDITOR = 4,
  PROPERTY_USAGE_DEFAULT = 6,
};

struct PropertyInfo {
  Variant::Type type = Variant::NIL;
  StringName name;
  StringName class_name;
  PropertyHint hint = PROPERTY_HINT_NONE;
  String hint_string;
  uint32_t usage = PROPERTY_USAGE_DEFAULT;

  PropertyInfo() = default;
  PropertyInfo(Variant::Type type_, const StringName& name_, PropertyHint hint_ = PROPERTY_HINT_NONE,
               const String& hint_string_ = String(), uint32_t usage_ = PROPERTY_USAGE_DEFAULT,
               const StringName& class_name_ = StringName())
      : type(type_), name(name_), class_name(class_name_), hint(hint_), hint_string(hint_string_), usage(usage_) {}
};

// A signal: its name and typed arguments.
struct MethodInfo {
  StringName name;
  std::vector<PropertyInfo> arguments;

  MethodInfo() = default;
  template <class... Arguments>
  explicit MethodInfo(const StringName& name_, const Arguments&... arguments_)
      : name(name_), arguments{arguments_...} {}
};

// A declared parameter (or return value) of a bound method.
struct ArgumentInfo {
  StringName name;
  Variant::Type type = Variant::NIL;  // NIL: any Variant
  StringName class_name;              // for object parameters
  // Integer parameters narrower than 64 bits refuse values outside their range.
  int64_t int_min = std::numeric_limits<int64_t>::min();
  int64_t int_max = std::numeric_limits<int64_t>::max();

  bool is_int32() const {
    return int_min == std::numeric_limits<int32_t>::min() && int_max == std::numeric_limits<int32_t>::max();
  }
};

// Arguments arrive already converted to the declared parameter types.
using MethodCall = std::function<Variant(Object& self, std::span<const Variant* const> args)>;

struct MethodBind {
  StringName name;
  StringName class_name;
  std::vector<ArgumentInfo> arguments;
  ArgumentInfo return_value;
  // Values of the last parameters when the caller leaves them out.
  std::vector<Variant> default_arguments;
  bool is_const = false;
  // Takes any arguments as they come (no count or type check).
  bool is_vararg = false;
  MethodCall call;

  std::size_t required_argument_count() const {
    return arguments.size() - std::min(arguments.size(), default_arguments.size());
  }
};

struct PropertyRecord {
  PropertyInfo info;
  StringName setter;
  StringName getter;
};

// A virtual callback implemented by a registered class.
using VirtualCall = std::function<Variant(Object& self, std::span<const Variant* const> args)>;
// Answers the class's implementation of a virtual callback ("_ready",
// "_process", ...) or an empty function when the class has none.
using VirtualLookup = std::function<VirtualCall(const StringName& name)>;
// Builds an instance with its defaults; `notify_postinitialize` as the engine asks.
using CreateCallback = std::function<Object*(bool notify_postinitialize)>;
// Attaches a fresh instance with defaults to an object the engine already
// holds, without notification (used when a library is reloaded).
using RecreateCallback = std::function<Object*(Object* existing)>;

struct ClassRegistration {
  StringName name;
  StringName parent;
  CreateCallback create;  // empty: the class cannot be instantiated
  RecreateCallback recreate;
  VirtualLookup get_virtual;
  bool is_extension = true;
};

struct ClassInfo {
  StringName name;
  StringName parent_name;
  const ClassInfo* parent = nullptr;
  bool is_extension = false;
  bool registered = true;
  CreateCallback create;
  RecreateCallback recreate;
  VirtualLookup get_virtual;
  String documentation;
  std::unordered_map<StringName, String> method_documentation;

  std::unordered_map<StringName, std::unique_ptr<MethodBind>> methods;
  std::vector<StringName> method_order;
  std::unordered_map<StringName, PropertyRecord> properties;
  std::vector<StringName> property_order;
  std::unordered_map<StringName, MethodInfo> signals;
  std::vector<StringName> signal_order;

  // These look through the bases too.
  const MethodBind* find_method(const StringName& method) const;
  const PropertyRecord* find_property(const StringName& property) const;
  const MethodInfo* find_signal(const StringName& signal) const;
  bool is_derived_from(const StringName& class_name) const;
  // The nearest class's implementation, or null (cached per name).
  const VirtualCall* find_virtual(const StringName& name) const;

 private:
  mutable std::unordered_map<StringName, std::optional<VirtualCall>> virtual_cache_;
};

// The method name and parameter names of a binding.
struct MethodDefinition {
  StringName name;
  std::vector<StringName> argument_names;

  MethodDefinition() = default;
  template <class... Names>
  MethodDefinition(const char* name_, const Names&... names) : name(name_), argument_names{StringName(names)...} {}
};

class ClassDB {
 public:
  // The parent must be registered first. An error names what was refused.
  static std::expected<void, String> register_class(ClassRegistration registration);
  // A C++ class with GDCLASS: create callback, then T::_bind_methods when T
  // declares one. A binding mistake there (parameter names that do not match
  // the method, an accessor that is not a bound method or does not fit its
  // property, a name bound twice) refuses the class: it is unregistered again
  // and the error names every mistake.
  template <class T>
  static std::expected<void, String> register_class(bool is_extension = true);
  template <class T>
  static std::expected<void, String> register_abstract_class(bool is_extension = true);
  // Refused (reported) while a registered class derives from it.
  static void unregister_class(const StringName& name);

  static bool class_exists(const StringName& name);
  static StringName get_parent_class(const StringName& name);
  static bool is_parent_class(const StringName& name, const StringName& parent);
  static bool can_instantiate(const StringName& name);
  // A new instance through the class's create callback, or null (reported).
  static Object* instantiate(const StringName& name);
  static const ClassInfo* get_class_info(const StringName& name);
  static std::vector<StringName> get_class_list();
  // Changes whenever a class is registered or unregistered.
  static uint64_t generation();

  static void set_class_documentation(const StringName& name, const String& text);
  static void set_method_documentation(const StringName& name, const StringName& method, const String& text);

  // Binds to the class being registered (else the member pointer's class).
  template <class M, class... Defaults>
  static MethodBind* bind_method(const MethodDefinition& definition, M method, const Defaults&... defaults);
  static MethodBind* bind_method_to(const StringName& class_name, MethodBind method);
  static void add_property(const StringName& class_name, const PropertyInfo& info, const StringName& setter,
                           const StringName& getter);
  // A property and its accessor pair in one call: binds the setter (its
  // parameter named after the property) and the getter, then adds the
  // property. The accessors' types must be the declared one.
  template <class S, class G>
  static void bind_property(const PropertyInfo& info, const char* setter_name, S setter, const char* getter_name,
                            G getter);
  // A property stored in a member, with accessors made here: "set_<name>"
  // converts and stores (then runs `changed`, when given), "get_<name>" reads.
  // Calls by name check the thread and convert, so the class writes neither.
  template <class T, class V>
  static void bind_member_property(const PropertyInfo& info, V T::*member, void (T::*changed)() = nullptr);
  static void add_signal(const StringName& class_name, const MethodInfo& signal);

  static const MethodBind* get_method(const StringName& class_name, const StringName& method);
  static bool class_has_method(const StringName& class_name, const StringName& method);
  static bool class_has_signal(const StringName& class_name, const StringName& signal);
  static bool class_has_property(const StringName& class_name, const StringName& property);
  // In registration order, the bases' first unless `no_inheritance`.
  static std::vector<const MethodBind*> class_get_method_list(const StringName& class_name,
                                                              bool no_inheritance = false);
  static std::vector<PropertyRecord> class_get_property_list(const StringName& class_name, bool no_inheritance = false);
  static std::vector<MethodInfo> class_get_signal_list(const StringName& class_name, bool no_inheritance = false);

  // The class whose _bind_methods is running, or empty.
  static const StringName& current_class();
  // Reports a binding mistake; while a class is being bound, the mistake
  // refuses that class when its binding ends, reported there.
  static void refuse_binding(const std::string& mistake);

 private:
  template <class T>
  static std::expected<void, String> register_cpp_class(bool is_extension, bool abstract);
  // Bindings made between these two go to `name`; the end refuses the class
  // when any of them was a mistake.
  static void begin_binding(const StringName& name);
  static std::expected<void, String> end_binding();
};

#define D_METHOD(...) ::godot::MethodDefinition(__VA_ARGS__)
#define DEFVAL(m_value) ::godot::Variant(m_value)
#define ADD_PROPERTY(m_info, m_setter, m_getter) \
  ::godot::ClassDB::add_property(get_class_static(), m_info, m_setter, m_getter)
#define BIND_PROPERTY(m_info, m_setter, m_getter) \
  ::godot::ClassDB::bind_property(m_info, #m_setter, &self_type::m_setter, #m_getter, &self_type::m_getter)
#define BIND_MEMBER_PROPERTY(m_info, m_member, ...) \
  ::godot::ClassDB::bind_member_property(m_info, &self_type::m_member __VA_OPT__(, ) __VA_ARGS__)
#define ADD_SIGNAL(m_signal) ::godot::ClassDB::add_signal(get_class_static(), m_signal)
#define GDREGISTER_CLASS(m_class) ::godot::ClassDB::register_class<m_class>()
#define GDREGISTER_ABSTRACT_CLASS(m_class) ::godot::ClassDB::register_abstract_class<m_class>()

}  // namespace godot

#include "engine/object/method_bind.h"

namespace godot {

template <class T>
std::expected<void, String> ClassDB::register_cpp_class(bool is_extension, bool abstract) {
  ClassRegistration registration;
  registration.name = T::get_class_static();
  registration.parent = T::get_parent_class_static();
  registration.is_extension = is_extension;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    if (!abstract) {
      registration.create = [](bool) -> Object* { return new T(); };
      // On a library reload the engine keeps its object and takes a fresh
      // instance with defaults in its place.
      registration.recreate = [](Object*) -> Object* { return new T(); };
    }
  }
  if (auto registered = register_class(std::move(registration)); !registered) return registered;
  if constexpr (!std::is_same_v<T, Object>) {
    if (&T::_bind_methods == &T::parent_type::_bind_methods) return {};
  }
  begin_binding(T::get_class_static());
  T::_bind_methods();
  return end_binding();
}

template <class T>
std::expected<void, String> ClassDB::register_class(bool is_extension) {
  return register_cpp_class<T>(is_extension, false);
}

template <class T>
std::expected<void, String> ClassDB::register_abstract_class(bool is_extension) {
  return register_cpp_class<T>(is_extension, true);
}

template <class M, class... Defaults>
MethodBind* ClassDB::bind_method(const MethodDefinition& definition, M method, const Defaults&... defaults) {
  MethodBind bind = internal::make_method_bind(definition, method);
  bind.default_arguments = {Variant(defaults)...};
  const StringName& target =
      current_class().is_empty() ? internal::MemberClass<M>::type::get_class_static() : current_class();
  if (definition.argument_names.size() != bind.arguments.size()) {
    refuse_binding("Method '" + target.str() + "::" + definition.name.str() + "' has " +
                   std::to_string(bind.arguments.size()) + " parameters; its binding names " +
                   std::to_string(definition.argument_names.size()) + ".");
    return nullptr;
  }
  return bind_method_to(target, std::move(bind));
}

template <class S, class G>
void ClassDB::bind_property(const PropertyInfo& info, const char* setter_name, S setter, const char* getter_name,
                            G getter) {
  const StringName& target =
      current_class().is_empty() ? internal::MemberClass<S>::type::get_class_static() : current_class();
  bind_method(MethodDefinition(setter_name, info.name), setter);
  bind_method(MethodDefinition(getter_name), getter);
  add_property(target, info, StringName(setter_name), StringName(getter_name));
}

template <class T, class V>
void ClassDB::bind_member_property(const PropertyInfo& info, V T::*member, void (T::*changed)()) {
  const StringName& target = current_class().is_empty() ? T::get_class_static() : current_class();
  const StringName setter("set_" + info.name.str());
  const StringName getter("get_" + info.name.str());
  MethodBind set;
  set.name = setter;
  set.arguments = {internal::BindingOf<V>::info()};
  set.arguments[0].name = info.name;
  set.call = [member, changed](Object& self, std::span<const Variant* const> args) {
    T& object = static_cast<T&>(self);
    object.*member = internal::BindingOf<V>::get(*args[0]);
    if (changed != nullptr) (object.*changed)();
    return Variant();
  };
  MethodBind get;
  get.name = getter;
  get.is_const = true;
  get.return_value = internal::BindingOf<V>::info();
  get.call = [member](Object& self, std::span<const Variant* const>) {
    return internal::to_variant(static_cast<const T&>(self).*member);
  };
  bind_method_to(target, std::move(set));
  bind_method_to(target, std::move(get));
  add_property(target, info, setter, getter);
}

}  // namespace godot
