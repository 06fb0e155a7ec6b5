// The ship visual's effect hooks: shield flash, pings of special devices,
// the hardshield effect and the turrets' turn toward each shot.
#include <cmath>

#include "client/entities/scene_loading.h"
#include "client/entities/ship_visual.h"
#include "client/entities/turret_visuals.h"
#include "engine/scene/tween.h"
#include "engine/variant/callable.h"

namespace kest::client {

using godot::Color;
using godot::Node2D;
using godot::String;
using godot::Vector2;

namespace {
const char* const engage_ping = "res://scenes/projectiles/cloak_engage_ping.tscn";
const char* const disengage_ping = "res://scenes/projectiles/cloak_disengage_ping.tscn";
const char* const reshield_ping = "res://scenes/projectiles/reshield.tscn";
const char* const restruct_ping = "res://scenes/projectiles/restruct.tscn";
const char* const detector_ping = "res://scenes/projectiles/detector_ping.tscn";
const char* const hardshield_path = "res://scenes/projectiles/hardshield.tscn";

// An id that matches none of the three gets the last colour. The second argument of from_string is
// the fallback for text that does not parse as a colour.
Color hardshield_color(const String& def_id) {
  if (def_id == "hardshield1") return Color(0.2f, 0.9f, 0.3f, 1.0f);
  if (def_id == "hardshield2") return Color::from_string("ffbf6bff", Color(1.0f, 0.75f, 0.42f, 1.0f));
  if (def_id == "hardshield3") return Color::from_string("ffe9d1", Color(1.0f, 0.91f, 0.82f, 1.0f));
  return Color::from_string("fff06b", Color(1.0f, 0.94f, 0.42f, 1.0f));
}
}  // namespace

// Restarts the flash at 0.3 seconds instead of adding to what is left.
void KestShipVisual::flash_shield() { shield_flash_timer_ = 0.3f; }

void KestShipVisual::spawn_ping_effect(const char* path) {
  Node2D* ping = instantiate_scene_2d(path);
  if (ping == nullptr) return;
  // The ping becomes a sibling of the ship, so it shares the ship's coordinate space and stays
  // behind when the ship moves on.
  ping->set_position(get_position());
  godot::Node* parent = get_parent();
  if (parent == nullptr) {
    // Nowhere to show it: freed at once instead of left to leak.
    godot::memdelete(ping);
    return;
  }
  parent->add_child(ping);
  auto* bullet = find_part<Node2D>(ping, "Bullet");
  if (bullet == nullptr) return;
  const godot::Ref<godot::Tween> tween = ping->create_tween();
  if (tween.is_null()) return;
  // Tween steps run one after another: the bullet scales for half a second, and only then does the
  // callback free the ping.
  tween->tween_property(bullet, "scale", Vector2(1.2f, 1.2f), 0.5);
  tween->tween_callback(godot::Callable(ping, "queue_free"));
}

// The order matters, since each ping appears at the node's current position: one at the departure
// point, one at the destination.
void KestShipVisual::on_jump_drive(float dest_x, float dest_y) {
  spawn_ping_effect(engage_ping);
  set_position(Vector2(dest_x, dest_y));
  spawn_ping_effect(disengage_ping);
}

void KestShipVisual::on_reshield_or_restruct(const String& special_type_name) {
  spawn_ping_effect(special_type_name == "RechargeShield" ? reshield_ping : restruct_ping);
}

// Compares with the state before the toggle, so the call has to come before the flags are updated.
// Switching a device off makes no ping, but going from status "S" to "Cloak" does.
void KestShipVisual::on_toggle_special_activated(const String& special_type) {
  if (special_type == "Detector" && !detector_active_) {
    spawn_ping_effect(detector_ping);
  } else if ((special_type == "Stealth" && remote_cloak_status_ != "S") ||
             (special_type == "Cloak" && remote_cloak_status_ != "C")) {
    spawn_ping_effect(engage_ping);
  }
}

// Replaces a running effect. The active flag is set before the scene loads, so it holds even when
// there is no effect node.
void KestShipVisual::show_hardshield(const Color& color) {
  if (hardshield_active_) _deactivate_hardshield();
  hardshield_active_ = true;
  Node2D* effect = instantiate_scene_2d(hardshield_path);
  if (effect == nullptr) return;
  effect->set("shield_color", color);
  add_child(effect);
  hardshield_node_ = effect;
}

// Ignored while another shield is active, unlike the undock shield, which replaces it.
void KestShipVisual::on_hardshield(const String& def_id) {
  if (hardshield_active_) return;
  show_hardshield(hardshield_color(def_id));
}

void KestShipVisual::activate_undock_shield(float) { show_hardshield(Color(0.3f, 0.5f, 1.0f, 1.0f)); }

void KestShipVisual::_deactivate_hardshield() {
  hardshield_active_ = false;
  if (Node2D* effect = take_hardshield_node()) effect->queue_free();
}

// Shots go round the turrets in turn: with three turrets, shot index 5 turns the one at index 2. A
// freed turret still uses up its turn.
void KestShipVisual::on_turret_fired(float fire_rotation) {
  if (turret_visuals_.empty()) return;
  Node2D* turret = turret_visuals_[turret_fire_index_ % turret_visuals_.size()].get_or_null();
  if (turret != nullptr) {
    const Vector2 origin = turret->get_global_position();
    // A point 100 units away along the shot, because set_rotation_towards takes a position, not an
    // angle.
    const Vector2 target(origin.x + 100.0f * std::cos(fire_rotation), origin.y + 100.0f * std::sin(fire_rotation));
    if (turret->has_method("set_rotation_towards")) {
      turret->call("set_rotation_towards", target);
    } else {
      turret->set_global_rotation(std::atan2(target.y - origin.y, target.x - origin.x));
    }
  }
  ++turret_fire_index_;
  set_turrets_visible(turret_visuals_, true);
  // Each shot restarts the full three seconds for all turrets.
  turret_show_timer_ = 3.0f;
}

}  // namespace kest::client
