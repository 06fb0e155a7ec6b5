/*
 * Ties each object to an id in one process-wide table: the base constructor inserts it and the
 * destructor removes it, so a lookup by id gives a live object or null. Property access asks the
 * class's own hook first, then takes the accessor's name from the registered class info and goes
 * through call_with. That class info is cached per object and resolved again when the class
 * database's generation changes. Metadata shares a side block with the signal connections, made
 * when something is first stored there.
 */
#include "engine/object/object.h"

#include "engine/object/class_db.h"
#include "engine/object/object_extras.h"
#include "engine/object/object_table.h"

namespace godot {

namespace {

struct ObjectRegistry {
  internal::ObjectTable objects;
};

ObjectRegistry& object_registry() {
  // Never deleted, so an object destroyed during static destruction can still remove itself from
  // the table.
  static ObjectRegistry* registry = new ObjectRegistry();
  return *registry;
}

}  // namespace

namespace internal {

Object* lookup_object(ObjectID id) { return object_registry().objects.find(static_cast<uint64_t>(id)); }

void delete_object(Object* object) {
  if (object == nullptr) return;
  // This virtual call has to come before delete: once destruction reaches the base, overrides in
  // derived classes can no longer run.
  object->_predelete();
  delete object;
}

}  // namespace internal

Object::Object() {
  internal::ensure_main_thread();
  id_ = ObjectID(object_registry().objects.insert(this));
}

Object::~Object() {
  _drop_connections();
  object_registry().objects.erase(static_cast<uint64_t>(id_));
}

const StringName& Object::get_class_static() {
  static const StringName name("Object");
  return name;
}

const StringName& Object::get_parent_class_static() {
  static const StringName none;
  return none;
}

// End of the fallback chain built by GDCLASS: a class without a registration takes its parent's,
// and null comes out when not even Object is registered.
const ClassInfo* Object::_class_info_static() { return internal::find_class_info(get_class_static()); }

bool Object::is_class(const String& name) const {
  internal::ensure_main_thread();
  return _is_class_name(StringName(name));
}

const ClassInfo* Object::_get_class_info() const {
  const uint64_t generation = ClassDB::generation();
  // A null result is not remembered, so an object with no registered class resolves again on each
  // call.
  if (class_info_ == nullptr || class_info_generation_ != generation) {
    class_info_ = _resolve_class_info();
    class_info_generation_ = generation;
  }
  return class_info_;
}

internal::ObjectExtras& Object::extras() const {
  if (!extras_) extras_ = std::make_unique<internal::ObjectExtras>();
  return *extras_;
}

bool Object::_set(const StringName&, const Variant&) { return false; }
bool Object::_get(const StringName&, Variant&) const { return false; }

void Object::set(const StringName& property, const Variant& value) {
  internal::ensure_main_thread();
  if (_set(property, value)) return;
  const ClassInfo* info = _get_class_info();
  const PropertyRecord* record = info == nullptr ? nullptr : info->find_property(property);
  // A property without a setter is skipped as quietly as an unknown one.
  if (record == nullptr || record->setter.is_empty()) return;
  const Variant* argument = &value;
  call_with(record->setter, std::span<const Variant* const>(&argument, 1));
}

Variant Object::get(const StringName& property) const {
  internal::ensure_main_thread();
  Variant value;
  if (_get(property, value)) return value;
  const ClassInfo* info = _get_class_info();
  const PropertyRecord* record = info == nullptr ? nullptr : info->find_property(property);
  if (record == nullptr || record->getter.is_empty()) return Variant();
  // Getters are const methods; the call path itself does not modify the object.
  return const_cast<Object*>(this)->call_with(record->getter, {});
}

void Object::set_meta(const StringName& name, const Variant& value) {
  internal::ensure_main_thread();
  // Storing nil keeps the entry, so has_meta stays true until remove_meta erases it.
  extras().meta[name] = value;
}

Variant Object::get_meta(const StringName& name) const {
  internal::ensure_main_thread();
  // Testing extras_ instead of calling extras() keeps a read from allocating the block.
  if (extras_) {
    const auto it = extras_->meta.find(name);
    if (it != extras_->meta.end()) return it->second;
  }
  ERR_PRINT("The object does not have any 'meta' values with the key '" + name.str() + "'.");
  return Variant();
}

Variant Object::get_meta(const StringName& name, const Variant& fallback) const {
  internal::ensure_main_thread();
  if (!extras_) return fallback;
  const auto it = extras_->meta.find(name);
  return it == extras_->meta.end() ? fallback : it->second;
}

bool Object::has_meta(const StringName& name) const {
  internal::ensure_main_thread();
  return extras_ && extras_->meta.contains(name);
}

void Object::remove_meta(const StringName& name) {
  internal::ensure_main_thread();
  if (extras_) extras_->meta.erase(name);
}

Object* ObjectDB::get_instance(ObjectID id) {
  internal::ensure_main_thread();
  return internal::lookup_object(id);
}

int64_t ObjectDB::get_object_count() {
  internal::ensure_main_thread();
  return static_cast<int64_t>(object_registry().objects.size());
}

bool is_instance_valid(const Variant& value) { return value.get_validated_object() != nullptr; }

}  // namespace godot
