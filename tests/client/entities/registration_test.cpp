// Every visual class is registered as a constructible Node2D class with the
// interface the world and the scripts call.
#include <gtest/gtest.h>

#include "engine/object/class_db.h"
#include "visual_fixture.h"

namespace kest::client {
namespace {

using godot::ClassDB;
using godot::StringName;

// One row of the table. The strings are literals, so the plain pointers stay valid for the whole
// run. Both tests read the same rows: the first looks up what is listed here, the second takes
// only the name and asks the class database for the properties.
struct ClassCase {
  const char* name;
  std::vector<const char*> methods;
  // Each name here stands for three lookups: the property itself plus a getter and a setter whose
  // names are built from it. Accessors therefore do not belong in the methods list.
  std::vector<const char*> properties;
};

// The table is a function-local static, built on the first call and returned by reference, so both
// tests walk one copy. A new visual class is covered by neither test until it has a row here.
const std::vector<ClassCase>& class_cases() {
  static const std::vector<ClassCase> cases = {
      {"KestShipVisual",
       {"setup", "flash_shield", "show_target_reticle", "hide_target_reticle", "on_hardshield",
        "_deactivate_hardshield", "activate_undock_shield", "on_jump_drive", "on_reshield_or_restruct",
        "on_toggle_special_activated", "sync_status_flags", "on_turret_fired", "on_destroyed", "_on_explosion_finished",
        "clear_destroyed_visual_state", "is_destroyed_visual_active"},
       {"player_id",
        "player_name",
        "team",
        "ship_def_id",
        "is_local",
        "max_velocity",
        "max_structure",
        "collider_radius",
        "current_velocity",
        "shield_hp",
        "structure_hp",
        "is_docked",
        "stealth_active",
        "cloak_active",
        "_remote_cloak_status",
        "detector_active",
        "rapid_missile_active",
        "_local_ship_ref",
        "hardshield_active",
        "current_target_id",
        "_destroyed_visual_active"}},
      {"KestStationVisual",
       {"setup", "flash_shield", "update_kill_on_sight", "show_target_reticle", "hide_target_reticle", "destroy",
        "_on_explosion_finished", "on_turret_fired"},
       {"station_id", "station_name", "object_type", "level", "team", "collider_radius", "shield_hp", "structure_hp",
        "max_structure", "is_destroyed", "local_player_id", "_is_kos"}},
      {"KestTargetReticule",
       {"set_from_bounds", "show_with_color", "pulse"},
       {"diagonal", "reticule_color", "line_width", "corner_ratio"}},
      {"KestTurret", {"get_orientation", "set_rotation_towards", "get_fire_location_global_position"}, {}},
      {"KestHardshieldFx", {}, {"mean_speed", "std_dev", "shield_color", "hue_spread", "radius"}},
      {"KestGunProjectile", {"setup"}, {"fire_id", "gun_def_id"}},
      {"KestMissileProjectile", {"setup"}, {"fire_id", "missile_def_id"}},
      {"KestFlareEffect", {"setup", "sync_transform"}, {"fire_id"}},
      {"KestSpecialEffect", {"setup", "sync_transform"}, {"fire_id", "special_def_id"}},
      {"KestMineEffect",
       {"setup", "set_teams", "sync_transform", "set_deploying", "detonate"},
       {"fire_id", "special_def_id", "team", "local_team"}},
      {"KestSquadBase",
       {"setup", "on_base_info", "on_base_action_ok"},
       {"base_id", "base_level", "structure_hp", "shield_level", "missile_ammo"}},
      {"KestMeteor",
       {"setup", "on_life_update", "on_destroyed"},
       {"meteor_id", "heading", "target_name", "meteor_type", "life", "time_elapsed"}},
      {"KestCargoDrop", {"setup"}, {"fire_id", "def_id", "quantity"}},
      {"KestDebris", {"setup"}, {"debris_id", "visual_id", "ship_def_id"}},
      {"KestZoneObject", {"setup"}, {"object_id", "object_name", "object_type", "level", "destination"}},
  };
  return cases;
}

using VisualRegistration = testing::VisualTest;

// The lookups run by name, the way scripts reach these classes, so renaming a bound method breaks
// this test even when the C++ still compiles.
TEST_F(VisualRegistration, EveryVisualIsAConstructibleNode2DWithItsMethodsAndAccessorProperties) {
  for (const ClassCase& c : class_cases()) {
    SCOPED_TRACE(c.name);
    // A missing class ends the whole test here, because every later query about it would fail as
    // well. The checks below only record their failure and go on, so one run lists all missing
    // names of a class.
    ASSERT_TRUE(ClassDB::class_exists(c.name));
    // This compares the direct parent, so a class that reached Node2D through another base would
    // fail.
    EXPECT_EQ(ClassDB::get_parent_class(c.name), StringName("Node2D"));
    EXPECT_TRUE(ClassDB::can_instantiate(c.name));
    for (const char* method : c.methods) EXPECT_TRUE(ClassDB::class_has_method(c.name, method)) << method;
    for (const char* property : c.properties) {
      EXPECT_TRUE(ClassDB::class_has_property(c.name, property)) << property;
      // The prefix is put before the name unchanged, so a leading underscore gives two in a row:
      // "_is_kos" needs get__is_kos and set__is_kos.
      EXPECT_TRUE(ClassDB::class_has_method(c.name, std::string("get_") + property)) << property;
      EXPECT_TRUE(ClassDB::class_has_method(c.name, std::string("set_") + property)) << property;
    }
  }
}

// Unlike the first test, this one walks what is registered, not what the table lists, so a
// property added without a table entry is still held to the usage rule.
TEST_F(VisualRegistration, OnlyTheReticuleAndHardshieldExportTheirProperties) {
  for (const ClassCase& c : class_cases()) {
    // The string_view makes this a comparison of text. Comparing the two char pointers directly
    // would compare addresses.
    const bool exported =
        std::string_view(c.name) == "KestTargetReticule" || std::string_view(c.name) == "KestHardshieldFx";
    // The true argument leaves inherited properties out. Node2D's own ones, such as position,
    // would otherwise be measured against the rule for the visual classes.
    for (const auto& property : ClassDB::class_get_property_list(c.name, true)) {
      // Default usage means a property is stored in scenes and shown in the editor. Usage none
      // keeps it reachable by name from scripts but out of both.
      EXPECT_EQ(property.info.usage, exported ? godot::PROPERTY_USAGE_DEFAULT : godot::PROPERTY_USAGE_NONE)
          << c.name << "." << property.info.name.str();
    }
  }
}

}  // namespace
}  // namespace kest::client
