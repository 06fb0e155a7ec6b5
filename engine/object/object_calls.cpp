// Calls by name on objects and through Callables.
#include <vector>

#include "engine/object/class_db.h"
#include "engine/object/method_dispatch.h"
#include "engine/object/object.h"

namespace godot {

namespace {

// The pointers borrow the array's elements, so args has to stay alive and unchanged until the call
// that uses them returns.
std::vector<const Variant*> pointers_to(const Array& args) {
  std::vector<const Variant*> pointers;
  pointers.reserve(static_cast<std::size_t>(args.size()));
  for (const Variant& value : args) pointers.push_back(&value);
  return pointers;
}

}  // namespace

Variant Object::call_with(const StringName& method, std::span<const Variant* const> args) {
  internal::ensure_main_thread();
  const ClassInfo* info = _get_class_info();
  const MethodBind* bind = info == nullptr ? nullptr : info->find_method(method);
  if (bind == nullptr) {
    internal::report_failed_call(get_class().view(), method.view(), "method not found");
    return Variant();
  }
  return internal::dispatch_call(*this, *bind, args);
}

Variant Object::callv(const StringName& method, const Array& args) {
  const std::vector<const Variant*> pointers = pointers_to(args);
  return call_with(method, pointers);
}

bool Object::has_method(const StringName& method) const {
  internal::ensure_main_thread();
  const ClassInfo* info = _get_class_info();
  return info != nullptr && info->find_method(method) != nullptr;
}

// Stores the object's id, not a pointer, so the callable does not keep the object alive and can
// tell later that it is gone. A null object gives the null id.
Callable::Callable(Object* object, const StringName& method)
    : object_(object == nullptr ? ObjectID() : object->get_instance_id()), method_(method) {}

Object* Callable::get_object() const { return object_.is_null() ? nullptr : ObjectDB::get_instance(object_); }

// Checks that the object lives and has the method; whether the arguments fit shows when the call
// is made.
bool Callable::is_valid() const {
  const Object* object = get_object();
  return object != nullptr && object->has_method(method_);
}

Variant Callable::call_with(std::span<const Variant* const> args) const {
  Object* object = get_object();
  if (object == nullptr) {
    internal::report_failed_call("<freed object>", method_.view(), "the callable's object is gone");
    return Variant();
  }
  if (!bound_ || bound_->empty()) return object->call_with(method_, args);
  // Bound arguments go after the caller's: a callable bound to 9 and called with 1 and 2 passes 1,
  // 2, 9.
  std::vector<const Variant*> all(args.begin(), args.end());
  for (const Variant& value : *bound_) all.push_back(&value);
  return object->call_with(method_, all);
}

Variant Callable::callv(const Array& args) const {
  const std::vector<const Variant*> pointers = pointers_to(args);
  return call_with(pointers);
}

// Leaves this callable unchanged and returns a copy with a new list; the list itself is const, so
// copies can share it. Binding 1 and then 2 stores 2, 1, and a call with 0 passes 0, 2, 1.
Callable Callable::with_bound(std::vector<Variant> extra) const {
  // A later bind's arguments come before the earlier ones, all after the caller's.
  if (bound_) extra.insert(extra.end(), bound_->begin(), bound_->end());
  Callable result = *this;
  result.bound_ = std::make_shared<const std::vector<Variant>>(std::move(extra));
  return result;
}

Callable Callable::bindv(const Array& args) const { return with_bound(args.values()); }

Array Callable::get_bound_arguments() const {
  Array values;
  if (bound_) {
    for (const Variant& value : *bound_) values.push_back(value);
  }
  return values;
}

int64_t Callable::get_bound_arguments_count() const { return bound_ ? static_cast<int64_t>(bound_->size()) : 0; }

// Bound arguments are part of the identity, so connect accepts the same method twice when they
// differ. A missing list equals an empty one, and the lists are dereferenced only when both have
// elements.
bool Callable::operator==(const Callable& other) const {
  if (object_ != other.object_ || method_ != other.method_) return false;
  const std::size_t mine = bound_ ? bound_->size() : 0;
  const std::size_t theirs = other.bound_ ? other.bound_->size() : 0;
  if (mine != theirs) return false;
  return mine == 0 || *bound_ == *other.bound_;
}

}  // namespace godot
