#include "client/entities/meteor.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestMeteor, godot::Node2D,
                    "<class name=\"KestMeteor\"><brief_description>Destructible meteor. Placeholder visual."
                    "</brief_description></class>");

void KestMeteor::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_id", "p_heading", "p_target", "p_type", "p_life", "p_elapsed"),
                       &KestMeteor::setup);
  ClassDB::bind_method(D_METHOD("on_life_update", "p_life"), &KestMeteor::on_life_update);
  ClassDB::bind_method(D_METHOD("on_destroyed", "killer"), &KestMeteor::on_destroyed);
  bind_accessor_property("meteor_id", &KestMeteor::set_meteor_id, &KestMeteor::get_meteor_id, Variant::STRING);
  bind_accessor_property("heading", &KestMeteor::set_heading, &KestMeteor::get_heading, Variant::FLOAT);
  bind_accessor_property("target_name", &KestMeteor::set_target_name, &KestMeteor::get_target_name, Variant::STRING);
  bind_accessor_property("meteor_type", &KestMeteor::set_meteor_type, &KestMeteor::get_meteor_type, Variant::INT);
  bind_accessor_property("life", &KestMeteor::set_life, &KestMeteor::get_life, Variant::FLOAT);
  bind_accessor_property("time_elapsed", &KestMeteor::set_time_elapsed, &KestMeteor::get_time_elapsed, Variant::FLOAT);
}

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

void KestMeteor::on_destroyed(const godot::String&) { queue_free(); }

void KestMeteor::_draw() {
  draw_circle(godot::Vector2(0, 0), 5.0f, godot::Color(0.55f, 0.27f, 0.07f, 1.0f), true, -1.0f, false);
}

}  // namespace kest::client
