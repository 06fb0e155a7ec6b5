// The station visual's destruction, ruined look and return to the intact look.
#include "client/entities/scene_loading.h"
#include "client/entities/station_visual.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/label.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/variant/callable.h"

namespace kest::client {

using godot::AnimatedSprite2D;
using godot::Callable;
using godot::Node2D;
using godot::String;

namespace {
const char* const explosion_path = "res://scenes/vfx/station_explosion.tscn";
const char* const ruined_path = "res://scenes/stations/ruined_base.tscn";

// The explosion instance at absolute layer 0 under `station`, or null.
Node2D* add_explosion(Node2D* station) {
  Node2D* explosion = instantiate_scene_2d(explosion_path);
  if (explosion == nullptr) return nullptr;
  // Keeps the station's own z index from being added to the explosion's.
  explosion->set_z_as_relative(false);
  explosion->set_z_index(0);
  station->add_child(explosion);
  return explosion;
}
}  // namespace

// For a station that lives on: the finished animation frees only the explosion, unlike destroy,
// where it frees the station.
void KestStationVisual::spawn_explosion() {
  if (Node2D* explosion = add_explosion(this)) {
    if (auto* sprite = find_part<AnimatedSprite2D>(explosion, "Explosion")) {
      sprite->connect("animation_finished", Callable(explosion, "queue_free"));
    }
  }
  shield_hp_ = 0.0f;
}

void KestStationVisual::swap_to_ruined_visual() {
  godot::print("[station_visual] swap_to_ruined_visual for '", station_name_, "'");
  // Comes first, because it empties the very handles that are filled below.
  clear_scene_parts();
  Node2D* root = instantiate_scene_2d(ruined_path);
  if (root == nullptr) return;
  add_child(root);
  top_label_ = label_with_own_settings(root, "TopLabel", station_name_);
  // Stays readable only while is_destroyed_ is set; otherwise the next _process writes the health
  // text over it.
  bottom_label_ = label_with_own_settings(root, "BottomLabel", String("(Ruined)"));
  station_scene_ = root;
}

void KestStationVisual::restore_intact_visual() {
  // Needed before attaching, which appends to the turret list. The destroyed flag is left to the
  // caller.
  clear_scene_parts();
  attach_intact_scene();
}

void KestStationVisual::destroy() {
  // A second call must not start a second explosion. The flag also stops colouring, health text
  // and the turret timer in _process.
  if (is_destroyed_) return;
  is_destroyed_ = true;
  if (Node2D* scene = station_scene_.get_or_null()) scene->set_visible(false);
  Node2D* explosion = add_explosion(this);
  if (explosion == nullptr) return;
  if (auto* sprite = find_part<AnimatedSprite2D>(explosion, "Explosion")) {
    sprite->connect("animation_finished", Callable(this, "_on_explosion_finished"));
  }
}

// The deferred free lets the signal finish before the sprite that sent it, a descendant of the
// station, is deleted.
void KestStationVisual::_on_explosion_finished() { queue_free(); }

}  // namespace kest::client
