/*
 * Builds and rebuilds the node that shows one ship, and registers its methods and properties with
 * the engine. setup() stores the ship's values first, then makes the scene, the reticule and the
 * spark pool from them. Child nodes are held through handles that read as null once the node is
 * freed, so a part can vanish between two calls. The per-frame and effect code then animates these
 * parts through timers and flags kept in the same object. The reticule has a targeted and an idle
 * look, and the idle colour comes from comparing this ship's team with the local ship's.
 */
#include "client/entities/ship_visual.h"

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/engine_text.h"
#include "client/entities/scene_loading.h"
#include "client/entities/target_reticule.h"
#include "client/entities/turret_visuals.h"
#include "engine/core/utility_functions.h"
#include "engine/scene/animated_sprite_2d.h"

namespace kest::client {

using godot::AnimatedSprite2D;
using godot::ClassDB;
using godot::Color;
using godot::Node2D;
using godot::Object;

using godot::String;
using godot::UtilityFunctions;
using godot::Variant;

namespace {
const char* const damage_spark_path = "res://scenes/projectiles/damage_spark.tscn";
}  // namespace

ClassDocumentation KestShipVisual::class_documentation() {
  return {KEST_CLASS_DOC(KestShipVisual,
                         "Ship visual node — handles sprite, thrusters, shield flash, damage sparks, reticle, "
                         "turret visuals, hardshield FX, and explosion. Zero game logic. KestWorld&#39;s ship "
                         "spawner creates this and drives state via typed methods."),
          {}};
}

void KestShipVisual::_bind_methods() {
  using S = KestShipVisual;
  ClassDB::bind_method(D_METHOD("setup", "p_id", "p_name", "p_team", "p_ship_def_id", "x", "y", "p_is_local",
                                "p_max_velocity", "p_max_structure", "p_collider_radius", "p_turret_slots"),
                       &S::setup);
  ClassDB::bind_method(D_METHOD("flash_shield"), &S::flash_shield);
  ClassDB::bind_method(D_METHOD("show_target_reticle", "color"), &S::show_target_reticle);
  ClassDB::bind_method(D_METHOD("hide_target_reticle"), &S::hide_target_reticle);
  ClassDB::bind_method(D_METHOD("on_hardshield", "def_id"), &S::on_hardshield);
  ClassDB::bind_method(D_METHOD("_deactivate_hardshield"), &S::_deactivate_hardshield);
  ClassDB::bind_method(D_METHOD("activate_undock_shield", "duration"), &S::activate_undock_shield);
  ClassDB::bind_method(D_METHOD("on_jump_drive", "dest_x", "dest_y"), &S::on_jump_drive);
  ClassDB::bind_method(D_METHOD("on_reshield_or_restruct", "special_type_name"), &S::on_reshield_or_restruct);
  ClassDB::bind_method(D_METHOD("on_toggle_special_activated", "special_type"), &S::on_toggle_special_activated);
  ClassDB::bind_method(D_METHOD("sync_status_flags", "cloak_status", "detector_on", "rapid_on"), &S::sync_status_flags);
  ClassDB::bind_method(D_METHOD("on_turret_fired", "fire_rotation"), &S::on_turret_fired);
  ClassDB::bind_method(D_METHOD("on_destroyed", "killer_id", "bounty"), &S::on_destroyed);
  // on_destroyed() connects the explosion's signal to this method by name, so it must stay
  // registered under exactly this name.
  ClassDB::bind_method(D_METHOD("_on_explosion_finished"), &S::_on_explosion_finished);
  ClassDB::bind_method(D_METHOD("clear_destroyed_visual_state"), &S::clear_destroyed_visual_state);
  ClassDB::bind_method(D_METHOD("is_destroyed_visual_active"), &S::is_destroyed_visual_active);

  bind_property(get_class_static(), script_property(Variant::INT, "player_id"), &S::set_player_id, &S::get_player_id);
  bind_property(get_class_static(), script_property(Variant::STRING, "player_name"), &S::set_player_name,
                &S::get_player_name);
  // relation_color() reads this property by name from the local ship and raises a fatal error
  // unless it holds an integer, so neither the name nor the type can change alone.
  bind_property(get_class_static(), script_property(Variant::INT, "team"), &S::set_team, &S::get_team);
  bind_property(get_class_static(), script_property(Variant::STRING, "ship_def_id"), &S::set_ship_def_id,
                &S::get_ship_def_id);
  bind_property(get_class_static(), script_property(Variant::BOOL, "is_local"), &S::set_is_local, &S::get_is_local);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "max_velocity"), &S::set_max_velocity,
                &S::get_max_velocity);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "max_structure"), &S::set_max_structure,
                &S::get_max_structure);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "collider_radius"), &S::set_collider_radius,
                &S::get_collider_radius);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "current_velocity"), &S::set_current_velocity,
                &S::get_current_velocity);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "shield_hp"), &S::set_shield_hp, &S::get_shield_hp);
  bind_property(get_class_static(), script_property(Variant::FLOAT, "structure_hp"), &S::set_structure_hp,
                &S::get_structure_hp);
  bind_property(get_class_static(), script_property(Variant::BOOL, "is_docked"), &S::set_is_docked, &S::get_is_docked);
  bind_property(get_class_static(), script_property(Variant::BOOL, "stealth_active"), &S::set_stealth_active,
                &S::get_stealth_active);
  bind_property(get_class_static(), script_property(Variant::BOOL, "cloak_active"), &S::set_cloak_active,
                &S::get_cloak_active);
  bind_property(get_class_static(), script_property(Variant::STRING, "_remote_cloak_status"),
                &S::set__remote_cloak_status, &S::get__remote_cloak_status);
  bind_property(get_class_static(), script_property(Variant::BOOL, "detector_active"), &S::set_detector_active,
                &S::get_detector_active);
  bind_property(get_class_static(), script_property(Variant::BOOL, "rapid_missile_active"),
                &S::set_rapid_missile_active, &S::get_rapid_missile_active);
  bind_property(get_class_static(), script_property(Variant::OBJECT, "_local_ship_ref", "Node2D"),
                &S::set__local_ship_ref, &S::get__local_ship_ref);
  bind_property(get_class_static(), script_property(Variant::BOOL, "hardshield_active"), &S::set_hardshield_active,
                &S::get_hardshield_active);
  bind_property(get_class_static(), script_property(Variant::INT, "current_target_id"), &S::set_current_target_id,
                &S::get_current_target_id);
  bind_property(get_class_static(), script_property(Variant::BOOL, "_destroyed_visual_active"),
                &S::set__destroyed_visual_active, &S::get__destroyed_visual_active);
}

// Can run again on the same node: the ship scene is replaced, while the reticule and the surviving
// sparks are reused.
void KestShipVisual::setup(int64_t p_id, const godot::String& p_name, int64_t p_team,
                           const godot::String& p_ship_def_id, float x, float y, bool p_is_local, float p_max_velocity,
                           float p_max_structure, float p_collider_radius, int32_t p_turret_slots) {
  player_id_ = p_id;
  player_name_ = p_name;
  team_ = p_team;
  ship_def_id_ = p_ship_def_id;
  is_local_ = p_is_local;
  set_position(godot::Vector2(x, y));
  max_velocity_ = p_max_velocity;
  max_structure_ = p_max_structure;
  collider_radius_ = p_collider_radius;
  // The ship starts at full structure, which keeps update_damage_sparks() from spawning sparks
  // until the world writes a lower value.
  structure_hp_ = p_max_structure;
  turret_slots_ = p_turret_slots;
  // The builders read the fields set above: the scene needs the definition id and turret slots,
  // the reticule needs the radius and the local flag.
  load_ship_scene();
  make_reticule();
  // Timers and sparks_alive_ must be reset together, because the counter has to equal the number
  // of timers above zero.
  damage_spark_timers_.assign(max_damage_sparks, 0.0f);
  sparks_alive_ = 0;
  make_damage_sparks();
  // Seconds until the first spark. The countdown runs only while structure is above zero and below
  // half.
  damage_spark_cooldown_ = static_cast<float>(UtilityFunctions::randf_range(0.3, 1.2));
}

void KestShipVisual::make_reticule() {
  // A second setup resizes the reticule it made the first time.
  KestTargetReticule* reticule = get_target_reticule();
  if (reticule == nullptr) {
    reticule = make_owned_reticule(collider_radius_);
    reticule->set_visible(!is_local_);
    add_child(reticule);
    target_reticule_ = reticule;
    return;
  }
  // A radius of 10 gives a diagonal of 22.
  reticule->set_diagonal(collider_radius_ * 2.2f);
  // Passing the reticule's own colour back in keeps its present tint through the resize.
  show_idle_look(*reticule, reticule->get_reticule_color());
  reticule->set_visible(!is_local_);
}

// Tops the pool up instead of rebuilding it: with three live sparks left, one more is loaded.
// Dropping freed entries shifts the later ones to other indices, which is harmless here because
// setup() has just zeroed the timers.
void KestShipVisual::make_damage_sparks() {
  std::erase_if(damage_sparks_, [](const InstanceHandle<Node2D>& spark) { return !spark.is_valid(); });
  for (const InstanceHandle<Node2D>& spark : damage_sparks_) spark->set_visible(false);
  // At most four sparks, also over several setups.
  for (std::size_t attempt = damage_sparks_.size(); attempt < max_damage_sparks; ++attempt) {
    Node2D* spark = instantiate_scene_2d(damage_spark_path);
    // A failed load uses up its attempt, so the pool may end up shorter than the timer list;
    // spark_slots() allows for that.
    if (spark == nullptr) continue;
    spark->set_visible(false);
    add_child(spark);
    damage_sparks_.emplace_back(spark);
  }
}

// Empties the handles before loading, so after a failed load the per-frame code finds no parts and
// does nothing with them. The old scene is only queued for deletion and lives until the end of the
// frame.
void KestShipVisual::load_ship_scene() {
  if (Node2D* old = ship_scene_.get_or_null()) old->queue_free();
  ship_scene_.reset();
  shield_sprite_.reset();
  thrusters_node_.reset();
  turret_visuals_.clear();

  const String path = scene_path("ships", ship_def_id_);
  Node2D* root = instantiate_scene_2d(path);
  if (root == nullptr) return;
  // Every part is checked before the scene is shown, so a broken scene
  // leaves nothing on screen.
  auto* shield = find_part<AnimatedSprite2D>(root, "Sprite/Shield");
  auto* thrusters = find_part<Node2D>(root, "Sprite/Thrusters");
  const auto* turrets = find_part<Node2D>(root, "Sprite/Turrets");
  // A ship without turret slots keeps the list empty, which makes on_turret_fired() return at
  // once.
  if (turret_slots_ > 0 && turrets != nullptr) turret_visuals_ = collect_turrets(root, path, turrets);

  add_child(root);
  shield_sprite_ = shield;
  thrusters_node_ = thrusters;
  // Hidden until flash_shield() starts the timer that update_shield_flash() reads.
  if (shield != nullptr) shield->set_visible(false);
  if (thrusters != nullptr) {
    const int count = thrusters->get_child_count();
    for (int i = 0; i < count; ++i) {
      if (auto* thruster = Object::cast_to<AnimatedSprite2D>(thrusters->get_child(i))) {
        // The animation must not play by itself, since update_thrusters() picks the frame from the
        // ship's speed.
        thruster->stop();
        thruster->set_frame(0);
      }
    }
  }
  // Turrets show only for a while after a shot; on_turret_fired() reveals them.
  set_turrets_visible(turret_visuals_, false);
  ship_scene_ = root;
}

// Clearing is_docked_ lets _physics_process() run again. The destroyed state and a running
// hardshield are left alone, so a ship coming back from destruction also needs
// clear_destroyed_visual_state().
void KestShipVisual::reset_at_position(float x, float y) {
  is_docked_ = false;
  remote_cloak_status_ = String();
  stealth_active_ = false;
  cloak_active_ = false;
  detector_active_ = false;
  rapid_missile_active_ = false;
  set_position(godot::Vector2(x, y));
}

void KestShipVisual::show_target_reticle(const Color& color) {
  if (KestTargetReticule* reticule = get_target_reticule()) show_targeted_look(*reticule, color);
}

// Yellow stands for an unknown relation: no local ship, or a team below 1 on either side. With our
// team 1, team 1 gives green and team 2 gives red.
Color KestShipVisual::relation_color() const {
  Color color(1.0f, 1.0f, 0.0f);
  // A freed local ship counts as none.
  const Node2D* local = local_ship_ref_.get_or_null();
  if (local == nullptr) return color;
  // A missing property reads as a nil Variant, which the type check below catches before the
  // conversion.
  const Variant local_team = local->get("team");
  if (local_team.get_type() != Variant::INT) {
    engine_adapter::fatal("the local ship reference has no integer \"team\" (a " + to_text(local->get_class()) + ")");
  }
  const int64_t ours = static_cast<int64_t>(local_team);
  // Must come before the comparison: 255 also passes the test for teams of 1 and up, and would
  // come out red or green instead of grey.
  if (team_ == 255) return Color(0.5f, 0.5f, 0.5f);
  if (ours >= 1 && team_ >= 1) return ours == team_ ? Color(0.0f, 1.0f, 0.0f) : Color(1.0f, 0.0f, 0.0f);
  return color;
}

// Returns the reticule to its idle look instead of removing it; on a remote ship it stays visible,
// on the local ship it is hidden.
void KestShipVisual::hide_target_reticle() {
  Color color = relation_color();
  KestTargetReticule* reticule = get_target_reticule();
  if (reticule == nullptr) return;
  color.a = 1.0f;
  show_idle_look(*reticule, color);
  reticule->set_visible(!is_local_);
}

void KestShipVisual::sync_status_flags(const String&, bool, bool) {}

// The pointer is read before the handle is emptied, as it would be lost otherwise. The node
// remains a child of this one and hardshield_active_ is unchanged, so the caller deals with both.
godot::Node2D* KestShipVisual::take_hardshield_node() {
  Node2D* node = hardshield_node_.get_or_null();
  hardshield_node_.reset();
  return node;
}

}  // namespace kest::client
