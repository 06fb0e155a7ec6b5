#include "client/entities/mine_effect.h"

#include "client/entities/property_binding.h"
#include "client/entry/register_class.h"

namespace kest::client {

using godot::ClassDB;
using godot::Variant;

KEST_REGISTER_CLASS(KestMineEffect, godot::Node2D,
                    "<class name=\"KestMineEffect\"><brief_description>Proximity mine — visual only. "
                    "Collision/damage handled by KestWorld.</brief_description></class>");

void KestMineEffect::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_fire_id", "p_special_def_id", "x", "y"), &KestMineEffect::setup);
  ClassDB::bind_method(D_METHOD("set_teams", "p_team", "p_local_team"), &KestMineEffect::set_teams);
  ClassDB::bind_method(D_METHOD("sync_transform", "x", "y", "h", "v", "e1", "e2"), &KestMineEffect::sync_transform);
  ClassDB::bind_method(D_METHOD("set_deploying", "deploying"), &KestMineEffect::set_deploying);
  ClassDB::bind_method(D_METHOD("detonate"), &KestMineEffect::detonate);
  bind_accessor_property("fire_id", &KestMineEffect::set_fire_id, &KestMineEffect::get_fire_id, Variant::INT);
  bind_accessor_property("special_def_id", &KestMineEffect::set_special_def_id, &KestMineEffect::get_special_def_id,
                         Variant::STRING);
  bind_accessor_property("team", &KestMineEffect::set_team, &KestMineEffect::get_team, Variant::INT);
  bind_accessor_property("local_team", &KestMineEffect::set_local_team, &KestMineEffect::get_local_team,
                         Variant::INT);
}

void KestMineEffect::setup(int64_t p_fire_id, const godot::String& p_special_def_id, float x, float y) {
  fire_id_ = p_fire_id;
  special_def_id_ = p_special_def_id;
  set_position(godot::Vector2(x, y));
}

void KestMineEffect::set_teams(int64_t p_team, int64_t p_local_team) {
  team_ = p_team;
  local_team_ = p_local_team;
  is_friendly_ = p_team > 0 && p_team == p_local_team;
}

void KestMineEffect::sync_transform(float x, float y, float, float, float, float) {
  set_position(godot::Vector2(x, y));
}

void KestMineEffect::detonate() { queue_free(); }

void KestMineEffect::_process(double) {}

}  // namespace kest::client
