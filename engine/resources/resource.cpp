/*
 * Copies a resource through its registered properties: ClassDB makes an object of the same class,
 * then each stored value is read and set.
 */
#include "engine/resources/resource.h"

#include "engine/object/class_db.h"

namespace godot {

Ref<Resource> Resource::duplicate(bool subresources) const {
  internal::ensure_main_thread();
  Ref<Resource> copy(Object::cast_to<Resource>(ClassDB::instantiate(StringName(get_class()))));
  if (copy.is_null()) return copy;
  for (const PropertyRecord& property : ClassDB::class_get_property_list(StringName(get_class()))) {
    if ((property.info.usage & PROPERTY_USAGE_STORAGE) == 0) continue;
    Variant value = get(property.info.name);
    if (subresources) {
      // Recursion passes true on, so resources nested deeper are duplicated as well; other values
      // are set as read.
      if (const Resource* inner = Object::cast_to<Resource>(value.get_validated_object())) {
        value = Variant(inner->duplicate(true));
      }
    }
    copy->set(property.info.name, value);
  }
  return copy;
}

void Resource::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_path", "path"), &Resource::set_path);
  ClassDB::bind_method(D_METHOD("get_path"), &Resource::get_path);
  ClassDB::bind_method(D_METHOD("duplicate", "subresources"), &Resource::duplicate, DEFVAL(false));
  // Without the storage usage bit duplicate skips the path, so a copy starts with none.
  ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_path", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE), "set_path",
               "get_path");
}

}  // namespace godot
