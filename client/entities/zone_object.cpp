/*
 * Holds the data of one static zone object and draws it as a small dot. setup stores the fields,
 * places the node and asks for a redraw; _draw then picks the colour from the stored kind. The
 * same fields are bound as script properties, whose setters store the value without asking for a
 * redraw.
 */
#include "client/entities/zone_object.h"

#include "client/class_binding.h"

namespace kest::client {

using godot::ClassDB;
using godot::Color;
using godot::Variant;

ClassDocumentation KestZoneObject::class_documentation() {
  return {KEST_CLASS_DOC(KestZoneObject, "Static zone object — planets, asteroids, nav points. Placeholder visual."),
          {}};
}

void KestZoneObject::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "id", "p_name", "obj_type", "x", "y", "p_level", "dest"),
                       &KestZoneObject::setup);
  bind_property(get_class_static(), script_property(Variant::STRING, "object_id"), &KestZoneObject::set_object_id,
                &KestZoneObject::get_object_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "object_name"), &KestZoneObject::set_object_name,
                &KestZoneObject::get_object_name);
  bind_property(get_class_static(), script_property(Variant::STRING, "object_type"), &KestZoneObject::set_object_type,
                &KestZoneObject::get_object_type);
  bind_property(get_class_static(), script_property(Variant::INT, "level"), &KestZoneObject::set_level,
                &KestZoneObject::get_level);
  bind_property(get_class_static(), script_property(Variant::STRING, "destination"), &KestZoneObject::set_destination,
                &KestZoneObject::get_destination);
}

void KestZoneObject::setup(const godot::String& id, const godot::String& p_name, const godot::String& obj_type, float x,
                           float y, int64_t p_level, const godot::String& dest) {
  object_id_ = id;
  object_name_ = p_name;
  object_type_ = obj_type;
  level_ = p_level;
  destination_ = dest;
  set_position(godot::Vector2(x, y));
  // The colour depends on object_type_, so a node set up a second time needs this to show its new
  // kind.
  queue_redraw();
}

namespace {

// The dot's colour by kind; exact, case-sensitive names.
Color kind_color(const godot::String& kind) {
  if (kind == "Planet") return Color(0.39f, 0.58f, 0.93f, 1.0f);
  if (kind == "Asteroid") return Color(0.5f, 0.5f, 0.5f, 1.0f);
  if (kind == "NavPoint") return Color(1.0f, 1.0f, 0.0f, 1.0f);
  // Other text ends up white, including the empty kind of an object not yet set up.
  return Color(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

// The centre is the node's own origin, since setup already moved the node to (x, y). The circle is
// filled, so the width of -1 has no effect.
void KestZoneObject::_draw() { draw_circle(godot::Vector2(0, 0), 3.0f, kind_color(object_type_), true, -1.0f, false); }

}  // namespace kest::client
