/*
 * Registers the texture's three values with ClassDB, each as a setter, a getter and a property
 * that joins them.
 */
#include "engine/resources/dpi_texture.h"

#include "engine/object/class_db.h"

namespace godot {

void DPITexture::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_source", "source"), &DPITexture::set_source);
  ClassDB::bind_method(D_METHOD("get_source"), &DPITexture::get_source);
  ClassDB::bind_method(D_METHOD("set_saturation", "saturation"), &DPITexture::set_saturation);
  ClassDB::bind_method(D_METHOD("get_saturation"), &DPITexture::get_saturation);
  ClassDB::bind_method(D_METHOD("set_base_scale", "base_scale"), &DPITexture::set_base_scale);
  ClassDB::bind_method(D_METHOD("get_base_scale"), &DPITexture::get_base_scale);
  // Accessors are given by name, so these strings must match the methods bound above.
  // Resource::duplicate walks the property list, so a field without a property would not reach a
  // copy.
  ADD_PROPERTY(PropertyInfo(Variant::STRING, "source"), "set_source", "get_source");
  ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "saturation"), "set_saturation", "get_saturation");
  ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "base_scale"), "set_base_scale", "get_base_scale");
}

}  // namespace godot
