// The scenes and art of the game project that the entity visuals load, with
// exactly the node names and classes they look up. Tests build broken
// variants from the same descriptions.
#pragma once

#include <array>
#include <string_view>

#include "engine/resources/packed_scene.h"

namespace kest::project {

inline constexpr std::array<std::string_view, 26> ship_def_ids = {
    "alkari_chaser",     "alkari_death_wing", "alkari_hauler",  "alkari_runner",    "armed_freighter",
    "bird_of_prey",      "carrier",           "desolator",      "dev_ship",         "drone",
    "feral_assaulter",   "feral_freighter",   "feral_marauder", "feral_raider",     "human_freighter",
    "human_frigate",     "human_hornet",      "human_scout",    "large_freighter",  "light_destroyer",
    "missile_destroyer", "super_freighter",   "tuskan_avenger", "tuskan_freighter", "tuskan_interceptor",
    "tuskan_scout"};
inline constexpr std::array<std::string_view, 12> gun_def_ids = {
    "laser",  "double_laser",  "mass_driver", "neutron_blast", "ion_blast", "plasma_cannon",
    "phasor", "neutron_pulse", "ion_pulse",   "plasma_pulse",  "mauler",    "vulcan_laser"};
inline constexpr std::array<std::string_view, 18> missile_def_ids = {
    "torp1", "torp2", "torp3",   "torp4", "stealth", "mirv1", "mirv2",      "mirv3",      "seek1",
    "seek2", "seek3", "seek_st", "emp1",  "emp2",    "emp3",  "disrupter1", "disrupter2", "disrupter3"};
inline constexpr std::array<std::string_view, 5> ping_scene_names = {"cloak_engage_ping", "cloak_disengage_ping",
                                                                     "reshield", "restruct", "detector_ping"};

inline constexpr std::string_view ship_art_directory = "res://resources/art/ships";

// Turret visuals in the ship's scene (0: no "Sprite/Turrets" node).
int ship_turret_count(std::string_view ship_def_id);

// Root Node2D; "Sprite" with "Shield" (AnimatedSprite2D), "Thrusters"
// (AnimatedSprite2D children, five "default" frames) and, for armed ships,
// "Turrets" (KestTurret children with a "FireLocation").
godot::SceneNodeDescription ship_scene(std::string_view ship_def_id);
// Root Node2D with "Explosion", an autoplaying AnimatedSprite2D that does not loop.
godot::SceneNodeDescription explosion_scene(std::string_view root_name, int frame_count);
// Root Node2D with a "Bullet" Node2D (pings, pulsars).
godot::SceneNodeDescription bullet_scene(std::string_view root_name);
// Root KestHardshieldFx with three ring Node2D children.
godot::SceneNodeDescription hardshield_scene();
// Root Node2D with "Shield", "TopLabel" and "BottomLabel" (Labels sharing the
// scene's LabelSettings), "DockingRing" (Sprite2D) and "Turrets" (level + 1 KestTurrets).
godot::SceneNodeDescription station_scene(int level);
// Root Node2D with "TopLabel" and "BottomLabel".
godot::SceneNodeDescription ruined_base_scene();
// Root Node2D showing one sprite (projectiles, flares, mines, sparks, squad bases).
godot::SceneNodeDescription sprite_scene(std::string_view root_name);

// Registers every scene path and art file the entity visuals load.
void register_entity_scenes();

}  // namespace kest::project
