/*
 * Stores the state handed over for a meteor and draws it as a fixed dot. Setup fills the fields
 * and asks for a repaint, and on_destroyed removes the node. Placing the node is left to the
 * caller, as neither setup nor the drawing sets a position.
 */
#include "client/entities/meteor.h"

#include "client/class_binding.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

ClassDocumentation KestMeteor::class_documentation() {
  return {KEST_CLASS_DOC(KestMeteor, "Destructible meteor. Placeholder visual."), {}};
}

void KestMeteor::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_id", "p_heading", "p_target", "p_type", "p_life", "p_elapsed"),
                       &KestMeteor::setup);
  ClassDB::bind_method(D_METHOD("on_life_update", "p_life"), &KestMeteor::on_life_update);
  ClassDB::bind_method(D_METHOD("on_destroyed", "killer"), &KestMeteor::on_destroyed);
  bind_property(get_class_static(), script_property(Variant::STRING, "meteor_id"), &KestMeteor::set_meteor_id,
                &KestMeteor::get_meteor_id);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "heading"), &KestMeteor::set_heading,
                &KestMeteor::get_heading);
  bind_property(get_class_static(), script_property(Variant::STRING, "target_name"), &KestMeteor::set_target_name,
                &KestMeteor::get_target_name);
  bind_property(get_class_static(), script_property(Variant::INT, "meteor_type"), &KestMeteor::set_meteor_type,
                &KestMeteor::get_meteor_type);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "life"), &KestMeteor::set_life,
                &KestMeteor::get_life);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "time_elapsed"), &KestMeteor::set_time_elapsed,
                &KestMeteor::get_time_elapsed);
}

// Replaces the whole state at once, so it can be called again on the same node. The heading is
// only stored and does not rotate the node.
void KestMeteor::setup(const godot::String& p_id, float p_heading, const godot::String& p_target, int64_t p_type,
                       float p_life, float p_elapsed) {
  meteor_id_ = p_id;
  heading_ = p_heading;
  target_name_ = p_target;
  meteor_type_ = p_type;
  life_ = p_life;
  time_elapsed_ = p_elapsed;
  queue_redraw();
}

// The killer is ignored. The deferred free lets the calling code finish with the node first.
void KestMeteor::on_destroyed(const godot::String&) { queue_free(); }

void KestMeteor::_draw() {
  // Centred on the node's own origin, so moving the node moves the dot. It is filled, and the -1
  // width matters only for an outline.
  draw_circle(godot::Vector2(0, 0), 5.0f, godot::Color(0.55f, 0.27f, 0.07f, 1.0f), true, -1.0f, false);
}

}  // namespace kest::client
