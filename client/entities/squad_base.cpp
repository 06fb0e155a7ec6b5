/*
 * Shows a squad base and follows the server's reports about it. setup places the node with the
 * level 1 scene; each on_base_info then moves it, stores the reported numbers and reloads the
 * scene only when the level differs from the stored one. Both go through load_base_scene, which
 * replaces the child that visual_ points to.
 */
#include "client/entities/squad_base.h"

#include <algorithm>
#include <string>

#include "client/class_binding.h"
#include "client/entities/scene_loading.h"

namespace kest::client {

using godot::ClassDB;
using godot::Node2D;
using godot::Variant;

ClassDocumentation KestSquadBase::class_documentation() {
  return {KEST_CLASS_DOC(KestSquadBase, "Player-built squad base. Visual loading + server state sync."), {}};
}

void KestSquadBase::_bind_methods() {
  ClassDB::bind_method(D_METHOD("setup", "p_base_id", "x", "y"), &KestSquadBase::setup);
  ClassDB::bind_method(
      D_METHOD("on_base_info", "x", "y", "p_level", "p_structure_hp", "guns", "p_shield_level", "p_missile_ammo"),
      &KestSquadBase::on_base_info);
  ClassDB::bind_method(D_METHOD("on_base_action_ok", "action", "new_value"), &KestSquadBase::on_base_action_ok);
  bind_property(get_class_static(), script_property(Variant::STRING, "base_id"), &KestSquadBase::set_base_id,
                &KestSquadBase::get_base_id);
  bind_property(get_class_static(), script_property(Variant::INT, "base_level"), &KestSquadBase::set_base_level,
                &KestSquadBase::get_base_level);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "structure_hp"), &KestSquadBase::set_structure_hp,
                &KestSquadBase::get_structure_hp);
  bind_property(get_class_static(), script_property(Variant::INT, "shield_level"), &KestSquadBase::set_shield_level,
                &KestSquadBase::get_shield_level);
  bind_property(get_class_static(), script_property(Variant::INT, "missile_ammo"), &KestSquadBase::set_missile_ammo,
                &KestSquadBase::get_missile_ammo);
}

void KestSquadBase::setup(const godot::String& p_base_id, float x, float y) {
  base_id_ = p_base_id;
  set_position(godot::Vector2(x, y));
  load_base_scene(1);
}

void KestSquadBase::on_base_info(float x, float y, int64_t p_level, float p_structure_hp,
                                 const godot::PackedStringArray&, int64_t p_shield_level, int64_t p_missile_ammo) {
  set_position(godot::Vector2(x, y));
  structure_hp_ = p_structure_hp;
  shield_level_ = p_shield_level;
  missile_ammo_ = p_missile_ammo;
  // Reports may repeat the same level, and reloading each time would rebuild an identical scene.
  // The raw level is stored, unclamped: going from 3 to 7 does reload, and shows scene 3 again.
  if (p_level != base_level_) {
    base_level_ = p_level;
    load_base_scene(p_level);
  }
}

void KestSquadBase::on_base_action_ok(const godot::String&, float) {}

void KestSquadBase::load_base_scene(int64_t level) {
  // queue_free removes the old scene only at the end of the frame, so the handle is emptied at
  // once; otherwise get_visual would still give the outgoing scene.
  if (Node2D* old = visual_.get_or_null()) old->queue_free();
  visual_.reset();
  // Clamped as the 64-bit level it arrives as, so a huge level is the top one.
  const int64_t shown = std::clamp<int64_t>(level, 1, 3);
  // Level 2 gives squad_base2.tscn, level 0 gives squad_base1.tscn and level 9 gives
  // squad_base3.tscn.
  Node2D* base = instantiate_scene_2d(
      godot::String(("res://scenes/stations/squad_base" + std::to_string(shown) + ".tscn").c_str()));
  // The old scene is already on its way out here, so a failed load leaves visual_ empty and
  // nothing shown.
  if (base == nullptr) return;
  add_child(base);
  visual_ = base;
}

}  // namespace kest::client
