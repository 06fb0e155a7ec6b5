/*
 * Keeps the registry of classes by name and answers lookups of their methods, properties and
 * signals along the parent chain. A parent must be registered before its children. Members are
 * added between begin_binding and end_binding; mistakes made there are collected, and end_binding
 * either accepts the class or reports them together and unregisters it. Unregistering retires a
 * class description instead of freeing it, so pointers to it stay valid.
 */
#include "engine/object/class_db.h"

#include <algorithm>
#include <string>

namespace godot {

namespace internal {
// Registers the engine's own classes (engine_classes.cpp).
void register_engine_classes();
}  // namespace internal

namespace {

// Each ClassInfo sits behind a unique_ptr, so its address survives a rehash of the map; the parent
// pointers of derived classes rely on that.
struct Registry {
  std::unordered_map<StringName, std::unique_ptr<ClassInfo>> classes;
  // Unregistered classes stay alive: objects may still point at them.
  std::vector<std::unique_ptr<ClassInfo>> retired;
  // The hash map has no useful order, so registration order is kept here. Parents come before
  // their children, as register_class demands the parent first.
  std::vector<StringName> order;
  // Empty when no class is being bound; refuse_binding uses this to choose between printing and
  // collecting.
  StringName current;
  // The binding mistakes of the class being bound.
  std::vector<std::string> mistakes;
  // Raised by each successful register or unregister, so a differing number tells a caller that
  // the set of classes has changed. Adding members does not raise it.
  uint64_t generation = 1;
  bool engine_classes_started = false;
};

Registry& registry() {
  // Allocated and never deleted, so code that runs during static destruction can still use the
  // registry.
  static Registry* state = new Registry();
  if (!state->engine_classes_started) {
    // Set before the call, because registering the engine's classes comes back through registry();
    // set afterwards, it would recurse without end.
    state->engine_classes_started = true;
    internal::register_engine_classes();
  }
  return *state;
}

ClassInfo* find_mutable(const StringName& name) {
  auto& classes = registry().classes;
  const auto it = classes.find(name);
  return it == classes.end() ? nullptr : it->second.get();
}

// The class to add bindings to; reported when unknown.
ClassInfo* binding_target(const StringName& class_name, std::string_view what);

// Why `method` cannot be the property's setter or getter, or empty when it fits.
std::string accessor_misfit(const PropertyInfo& property, const MethodBind& method, bool is_setter) {
  // A vararg method has no fixed parameter list to compare.
  if (method.is_vararg) return {};
  const std::size_t wanted = is_setter ? 1 : 0;
  // Defaults count in the method's favour: a setter with two parameters, one of them defaulted,
  // requires one and fits, while one with two required parameters does not.
  if (method.required_argument_count() > wanted || method.arguments.size() < wanted) {
    return std::string(is_setter ? "a setter takes one argument" : "a getter takes no argument") + ", '" +
           method.name.str() + "' takes " + std::to_string(method.arguments.size());
  }
  // For a setter, the count check above guarantees that arguments[0] exists.
  const Variant::Type type = is_setter ? method.arguments[0].type : method.return_value.type;
  // Calls by name convert between the two kinds of text.
  const auto is_text = [](Variant::Type t) { return t == Variant::STRING || t == Variant::STRING_NAME; };
  // NIL on either side means no fixed type to check, so it fits anything.
  if (property.type == Variant::NIL || type == Variant::NIL || type == property.type) return {};
  if (is_text(type) && is_text(property.type)) return {};
  return "the property is " + std::string(Variant::get_type_name(property.type)) + " but '" + method.name.str() + "' " +
         (is_setter ? "takes " : "gives ") + Variant::get_type_name(type);
}

// Recurses to the parent before collecting, so inherited items come first, starting with the root
// class. With no_inheritance just the class itself is collected. A null info, from an unknown name
// or above the root, adds nothing.
template <class Item, class Collect>
void collect_chain(const ClassInfo* info, bool no_inheritance, std::vector<Item>& out, Collect collect) {
  if (info == nullptr) return;
  if (!no_inheritance) collect_chain(info->parent, false, out, collect);
  collect(*info, out);
}

}  // namespace

void ClassDB::refuse_binding(const std::string& mistake) {
  Registry& state = registry();
  if (state.current.is_empty()) {
    ERR_PRINT(mistake);
  } else {
    state.mistakes.push_back(mistake);  // reported with the refusal
  }
}

// Bindings do not nest: a second call replaces the current name and drops the mistakes collected
// so far. The name is not checked here, but each later addition looks up its own class.
void ClassDB::begin_binding(const StringName& name) {
  Registry& state = registry();
  state.current = name;
  state.mistakes.clear();
}

std::expected<void, String> ClassDB::end_binding() {
  Registry& state = registry();
  const StringName name = state.current;
  std::vector<std::string> mistakes = std::move(state.mistakes);
  // Binding ends before anything is reported, so a mistake raised from here on is printed at once
  // instead of being added to a finished list.
  state.current = StringName();
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  state.mistakes.clear();
  if (mistakes.empty()) return {};
  std::string why = "Class '" + name.str() + "' is refused:";
  for (const std::string& mistake : mistakes) why += " " + mistake;
  ERR_PRINT(why);
  // One mistake takes out the whole class, including the members that were bound without trouble.
  unregister_class(name);
  return std::unexpected(String(why));
}

namespace {
ClassInfo* binding_target(const StringName& class_name, std::string_view what) {
  ClassInfo* info = find_mutable(class_name);
  if (info == nullptr) {
    // Sent through refuse_binding, so while a class is being bound this counts against that class,
    // even if class_name is another one.
    ClassDB::refuse_binding("Cannot add " + std::string(what) + " to unregistered class '" + class_name.str() + "'.");
  }
  return info;
}
}  // namespace

namespace internal {
// Same lookup as get_class_info, without the main-thread check.
const ClassInfo* find_class_info(const StringName& name) { return find_mutable(name); }
}  // namespace internal

// Walks from this class up to the root and stops at the first match, so a method bound on a
// derived class hides an inherited one of the same name. Properties and signals are searched the
// same way.
const MethodBind* ClassInfo::find_method(const StringName& method) const {
  for (const ClassInfo* info = this; info != nullptr; info = info->parent) {
    const auto it = info->methods.find(method);
    if (it != info->methods.end()) return it->second.get();
  }
  return nullptr;
}

const PropertyRecord* ClassInfo::find_property(const StringName& property) const {
  for (const ClassInfo* info = this; info != nullptr; info = info->parent) {
    const auto it = info->properties.find(property);
    if (it != info->properties.end()) return &it->second;
  }
  return nullptr;
}

const MethodInfo* ClassInfo::find_signal(const StringName& signal) const {
  for (const ClassInfo* info = this; info != nullptr; info = info->parent) {
    const auto it = info->signals.find(signal);
    if (it != info->signals.end()) return &it->second;
  }
  return nullptr;
}

// The walk starts at the class itself, so a class counts as derived from itself, and
// is_parent_class(a, a) is true for a registered class.
bool ClassInfo::is_derived_from(const StringName& class_name) const {
  for (const ClassInfo* info = this; info != nullptr; info = info->parent) {
    if (info->name == class_name) return true;
  }
  return false;
}

// Each class caches its own answer per name, including "none" as an empty optional, so get_virtual
// is asked at most once per name and class. The parent is consulted after that and keeps its own
// cache.
const VirtualCall* ClassInfo::find_virtual(const StringName& name) const {
  auto it = virtual_cache_.find(name);
  if (it == virtual_cache_.end()) {
    std::optional<VirtualCall> found;
    if (get_virtual) {
      if (VirtualCall call = get_virtual(name)) found = std::move(call);
    }
    it = virtual_cache_.emplace(name, std::move(found)).first;
  }
  // Points into the cache entry, since the local optional was moved from and is gone.
  if (it->second.has_value()) return &*it->second;
  return parent == nullptr ? nullptr : parent->find_virtual(name);
}

// All checks run before the first change, so a refused registration leaves the registry as it was.
std::expected<void, String> ClassDB::register_class(ClassRegistration registration) {
  internal::ensure_main_thread();
  Registry& state = registry();
  const auto refuse = [](const std::string& why) -> std::expected<void, String> {
    ERR_PRINT(why);
    return std::unexpected(String(why));
  };
  if (registration.name.is_empty()) return refuse("Cannot register a class without a name.");
  if (state.classes.contains(registration.name)) {
    return refuse("Class '" + registration.name.str() + "' is already registered.");
  }
  const ClassInfo* parent = nullptr;
  // An empty parent name is allowed and makes a root class.
  if (!registration.parent.is_empty()) {
    parent = find_mutable(registration.parent);
    if (parent == nullptr) {
      return refuse("Cannot register class '" + registration.name.str() + "': its parent '" +
                    registration.parent.str() + "' is not registered.");
    }
  }
  auto info = std::make_unique<ClassInfo>();
  info->name = registration.name;
  info->parent_name = registration.parent;
  // A raw pointer is enough: a class with registered children cannot be unregistered, and retired
  // descriptions are kept.
  info->parent = parent;
  info->is_extension = registration.is_extension;
  info->create = std::move(registration.create);
  info->recreate = std::move(registration.recreate);
  info->get_virtual = std::move(registration.get_virtual);
  state.order.push_back(info->name);
  // Moving the unique_ptr does not move the ClassInfo, so info->name is still readable as the key
  // in the same call.
  state.classes.emplace(info->name, std::move(info));
  ++state.generation;
  return {};
}

void ClassDB::unregister_class(const StringName& name) {
  internal::ensure_main_thread();
  Registry& state = registry();
  const auto it = state.classes.find(name);
  if (it == state.classes.end()) {
    ERR_PRINT("Cannot unregister class '" + name.str() + "': it is not registered.");
    return;
  }
  // Derived classes look up inherited members through their parent pointer, so the parent has to
  // stay registered until they are gone. Children must therefore be unregistered first.
  for (const auto& [other_name, other] : state.classes) {
    if (other->parent == it->second.get()) {
      ERR_PRINT("Cannot unregister class '" + name.str() + "': class '" + other_name.str() + "' derives from it.");
      return;
    }
  }
  // Tells holders of an old pointer that the class is no longer registered.
  it->second->registered = false;
  // The description is moved out before the erase; otherwise the erase would destroy it.
  state.retired.push_back(std::move(it->second));
  state.classes.erase(it);
  std::erase(state.order, name);
  ++state.generation;
}

bool ClassDB::class_exists(const StringName& name) {
  internal::ensure_main_thread();
  return find_mutable(name) != nullptr;
}

// An empty name means either an unknown class or a root class; class_exists() tells them apart.
StringName ClassDB::get_parent_class(const StringName& name) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(name);
  return info == nullptr ? StringName() : info->parent_name;
}

bool ClassDB::is_parent_class(const StringName& name, const StringName& parent) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(name);
  return info != nullptr && info->is_derived_from(parent);
}

bool ClassDB::can_instantiate(const StringName& name) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(name);
  return info != nullptr && static_cast<bool>(info->create);
}

Object* ClassDB::instantiate(const StringName& name) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(name);
  if (info == nullptr || !info->create) {
    ERR_PRINT("Cannot instantiate class '" + name.str() +
              "': " + (info == nullptr ? "it is not registered." : "it has no create callback."));
    return nullptr;
  }
  // Starts as null, so a create call that does not complete leaves null as the result.
  Object* object = nullptr;
  internal::guarded_call([&] { object = info->create(true); }, [&] { return name.str() + "::create"; });
  return object;
}

const ClassInfo* ClassDB::get_class_info(const StringName& name) {
  internal::ensure_main_thread();
  return find_mutable(name);
}

std::vector<StringName> ClassDB::get_class_list() {
  internal::ensure_main_thread();
  return registry().order;
}

// Just a counter read, with no main-thread check.
uint64_t ClassDB::generation() { return registry().generation; }

void ClassDB::set_class_documentation(const StringName& name, const String& text) {
  internal::ensure_main_thread();
  if (ClassInfo* info = binding_target(name, "documentation")) info->documentation = text;
}

void ClassDB::set_method_documentation(const StringName& name, const StringName& method, const String& text) {
  internal::ensure_main_thread();
  // The text is stored whether or not such a method is bound, and a later call replaces it.
  if (ClassInfo* info = binding_target(name, "documentation")) info->method_documentation[method] = text;
}

// Returns the stored bind so that the caller can go on using it, or null when it was refused.
MethodBind* ClassDB::bind_method_to(const StringName& class_name, MethodBind method) {
  internal::ensure_main_thread();
  ClassInfo* info = binding_target(class_name, "method '" + method.name.str() + "'");
  if (info == nullptr) return nullptr;
  // Looks in this class alone, so a method may reuse an inherited name and hide it.
  if (info->methods.contains(method.name)) {
    refuse_binding("Method '" + class_name.str() + "::" + method.name.str() + "' is already bound.");
    return nullptr;
  }
  if (method.default_arguments.size() > method.arguments.size()) {
    refuse_binding("Method '" + class_name.str() + "::" + method.name.str() + "' has more defaults than parameters.");
    return nullptr;
  }
  method.class_name = class_name;
  auto bind = std::make_unique<MethodBind>(std::move(method));
  // Taken before ownership passes to the map; the bind stays at this address on the heap.
  MethodBind* result = bind.get();
  info->method_order.push_back(result->name);
  info->methods.emplace(result->name, std::move(bind));
  return result;
}

void ClassDB::add_property(const StringName& class_name, const PropertyInfo& property, const StringName& setter,
                           const StringName& getter) {
  internal::ensure_main_thread();
  ClassInfo* info = binding_target(class_name, "property '" + property.name.str() + "'");
  if (info == nullptr) return;
  const std::string what = "Property '" + class_name.str() + "." + property.name.str() + "'";
  if (info->properties.contains(property.name)) {
    refuse_binding(what + " is already added.");
    return;
  }
  for (const StringName& accessor : {setter, getter}) {
    // An empty name means the property has no such accessor, which is allowed.
    if (accessor.is_empty()) continue;
    // Searches the parents too, so an inherited method can serve as accessor. It must already be
    // bound, which is why methods are bound before properties.
    const MethodBind* method = info->find_method(accessor);
    if (method == nullptr) {
      refuse_binding(what + ": accessor '" + accessor.str() + "' is not a bound method.");
      return;
    }
    if (const std::string misfit = accessor_misfit(property, *method, accessor == setter); !misfit.empty()) {
      refuse_binding(what + ": " + misfit + ".");
      return;
    }
  }
  // Reached after both accessors have passed, so a refused property leaves no trace in either
  // container.
  info->property_order.push_back(property.name);
  info->properties.emplace(property.name, PropertyRecord{property, setter, getter});
}

void ClassDB::add_signal(const StringName& class_name, const MethodInfo& signal) {
  internal::ensure_main_thread();
  ClassInfo* info = binding_target(class_name, "signal '" + signal.name.str() + "'");
  if (info == nullptr) return;
  // Checks this class's own signals, not those of its parents.
  if (info->signals.contains(signal.name)) {
    refuse_binding("Signal '" + class_name.str() + "." + signal.name.str() + "' is already added.");
    return;
  }
  info->signal_order.push_back(signal.name);
  info->signals.emplace(signal.name, signal);
}

const MethodBind* ClassDB::get_method(const StringName& class_name, const StringName& method) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(class_name);
  return info == nullptr ? nullptr : info->find_method(method);
}

bool ClassDB::class_has_method(const StringName& class_name, const StringName& method) {
  // get_method makes the main-thread check.
  return get_method(class_name, method) != nullptr;
}

bool ClassDB::class_has_signal(const StringName& class_name, const StringName& signal) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(class_name);
  return info != nullptr && info->find_signal(signal) != nullptr;
}

bool ClassDB::class_has_property(const StringName& class_name, const StringName& property) {
  internal::ensure_main_thread();
  const ClassInfo* info = find_mutable(class_name);
  return info != nullptr && info->find_property(property) != nullptr;
}

// Base-class methods come first, each class in binding order, and a hidden method is listed beside
// the one that hides it. The pointers refer to binds owned by the registry, while the property and
// signal lists below hold copies.
std::vector<const MethodBind*> ClassDB::class_get_method_list(const StringName& class_name, bool no_inheritance) {
  internal::ensure_main_thread();
  std::vector<const MethodBind*> out;
  collect_chain(find_mutable(class_name), no_inheritance, out, [](const ClassInfo& info, auto& list) {
    for (const StringName& name : info.method_order) list.push_back(info.methods.at(name).get());
  });
  return out;
}

std::vector<PropertyRecord> ClassDB::class_get_property_list(const StringName& class_name, bool no_inheritance) {
  internal::ensure_main_thread();
  std::vector<PropertyRecord> out;
  collect_chain(find_mutable(class_name), no_inheritance, out, [](const ClassInfo& info, auto& list) {
    for (const StringName& name : info.property_order) list.push_back(info.properties.at(name));
  });
  return out;
}

std::vector<MethodInfo> ClassDB::class_get_signal_list(const StringName& class_name, bool no_inheritance) {
  internal::ensure_main_thread();
  std::vector<MethodInfo> out;
  collect_chain(find_mutable(class_name), no_inheritance, out, [](const ClassInfo& info, auto& list) {
    for (const StringName& name : info.signal_order) list.push_back(info.signals.at(name));
  });
  return out;
}

// Refers to the registry's own field, so the value changes as bindings begin and end; copy it to
// keep it.
const StringName& ClassDB::current_class() { return registry().current; }

}  // namespace godot
