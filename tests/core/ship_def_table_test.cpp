// The compiled-in ship table: sample rows typed from the table and the
// table's own invariants.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/def/registry.h"
#include "def_test_support.h"

namespace kest::core {
namespace {

// Both human rows below use this one list, so an edit here changes what is expected of the scout
// and of the freighter. It leaves out drone1, which the Tuskan Avenger's own list denies, and it
// holds the three hardshields, which that list does not.
const std::vector<std::string> kHumanDenied = {
    "drone_computer", "cloak1",      "cloak2",      "cloak3",     "rapid_missile1", "rapid_missile2", "rapid_missile3",
    "hardshield1",    "hardshield2", "hardshield3", "jump_drive", "drone2",         "drone3"};

// Each row is written out in full and compared as a whole, so a changed value in the table has to
// be changed here too. The floats are typed to enough digits to give the exact f32: 1.5707964f is
// 90 degrees and 0.61086524f is 35.
TEST(ShipDefTable, ShipRowsMatchTheTable) {
  const std::vector<ShipDef> expected = {
      {.id = "human_scout",
       .name = "Human Scout",
       .denied_specials = kHumanDenied,
       .gun_mounts = {{-9, -11}, {9, -11}},
       .turret_mounts = {},
       .missile_mounts = {{0, -19}},
       .cost = 75000,
       .acceleration = 40,
       .afterburner_speed = 115,
       .turn_loss = 0.4f,
       .max_speed = 95,
       .turn_rate = 1.5707964f,
       .max_structure = 1000,
       .radius = 11.6f,
       .cargo_capacity = 40,
       .capital = 0,
       .carrier = 0,
       .for_sale = 1,
       .special_slots = 3,
       .max_capacitor_tier = 2,
       .max_generator_tier = 3,
       .max_shield_tier = 2,
       .max_gun_tier = 2,
       .missile_capacity = 6,
       .gun_slots = 2,
       .missile_banks = 1,
       .turret_slots = 0},
      {.id = "human_freighter",
       .name = "Human Freighter",
       .denied_specials = kHumanDenied,
       .gun_mounts = {{-8, -14}, {8, -14}},
       .turret_mounts = {{-2, 0}},
       .missile_mounts = {{-4, -16}, {3, -16}},
       .cost = 450000,
       .acceleration = 35,
       .afterburner_speed = 95,
       .turn_loss = 0.4f,
       .max_speed = 80,
       .turn_rate = 1.3089969f,
       .max_structure = 5000,
       .radius = 10.4f,
       .cargo_capacity = 250,
       .capital = 0,
       .carrier = 0,
       .for_sale = 1,
       .special_slots = 3,
       .max_capacitor_tier = 5,
       .max_generator_tier = 6,
       .max_shield_tier = 4,
       .max_gun_tier = 5,
       .missile_capacity = 12,
       .gun_slots = 2,
       .missile_banks = 1,
       .turret_slots = 1},
      {.id = "tuskan_avenger",
       .name = "Tuskan Avenger",
       .denied_specials = {"drone_computer", "cloak1", "cloak2", "cloak3", "rapid_missile1", "rapid_missile2",
                           "rapid_missile3", "jump_drive", "drone1", "drone2", "drone3"},
       .gun_mounts = {{-5, -22}, {5, -22}},
       .turret_mounts = {{2, -10}, {2, 10}},
       .missile_mounts = {{-9, -21}, {8, -21}},
       .cost = 1955000,
       .acceleration = 33,
       .afterburner_speed = 88,
       .turn_loss = 0.4f,
       .max_speed = 75,
       .turn_rate = 1.2217305f,
       .max_structure = 21000,
       .radius = 17.6f,
       .cargo_capacity = 150,
       .capital = 0,
       .carrier = 0,
       .for_sale = 1,
       .special_slots = 3,
       .max_capacitor_tier = 7,
       .max_generator_tier = 6,
       .max_shield_tier = 5,
       .max_gun_tier = 7,
       .missile_capacity = 10,
       .gun_slots = 2,
       .missile_banks = 2,
       .turret_slots = 2},
      {.id = "carrier",
       .name = "Carrier",
       .denied_specials = {"drone_computer", "cloak1", "cloak2", "cloak3"},
       .gun_mounts = {{-20, -30}, {20, -30}},
       .turret_mounts = {{-11, -18}, {11, -18}, {-11, 18}, {11, 18}},
       .missile_mounts = {{-11, -33}, {-4, -33}, {4, -33}, {11, -33}},
       .cost = 320000000,
       .acceleration = 8,
       .afterburner_speed = 65,
       .turn_loss = 0.7f,
       .max_speed = 58,
       .turn_rate = 0.61086524f,
       .max_structure = 250000,
       .radius = 25.2f,
       .cargo_capacity = 7500,
       .capital = 1,
       .carrier = 1,
       .for_sale = 1,
       .special_slots = 3,
       .max_capacitor_tier = 9,
       .max_generator_tier = 10,
       .max_shield_tier = 8,
       .max_gun_tier = 10,
       .missile_capacity = 40,
       .gun_slots = 2,
       .missile_banks = 4,
       .turret_slots = 4},
      {.id = "drone",
       .name = "Drone",
       .denied_specials = {"cloak1",      "cloak2",         "cloak3",         "stealth1",       "stealth2",
                           "stealth3",    "restruct1",      "restruct2",      "restruct3",      "reshield1",
                           "reshield2",   "reshield3",      "mine1",          "mine2",          "mine3",
                           "flare1",      "flare2",         "flare3",         "pulsar1",        "pulsar2",
                           "pulsar3",     "rapid_missile1", "rapid_missile2", "rapid_missile3", "hardshield1",
                           "hardshield2", "hardshield3",    "jump_drive",     "drone1",         "drone2",
                           "drone3"},
       .gun_mounts = {{-1, -9}, {1, -9}},
       .turret_mounts = {},
       .missile_mounts = {{0, 0}},
       .cost = 0,
       .acceleration = 110,
       .afterburner_speed = 200,
       .turn_loss = 0.1f,
       .max_speed = 150,
       .turn_rate = 2.443462f,
       .max_structure = 100,
       .radius = 8,
       .cargo_capacity = 1,
       .capital = 0,
       .carrier = 0,
       .for_sale = 0,
       .special_slots = 3,
       .max_capacitor_tier = 0,
       .max_generator_tier = 0,
       .max_shield_tier = 0,
       .max_gun_tier = 6,
       .missile_capacity = 0,
       .gun_slots = 2,
       .missile_banks = 1,
       .turret_slots = 0},
      {.id = "dev_ship",
       .name = "Dev Ship",
       .denied_specials = {},
       .gun_mounts = {{-10, -16}, {-6, -18}, {6, -18}, {10, -16}},
       .turret_mounts = {},
       .missile_mounts = {{-3, -18}, {3, -18}},
       .cost = 100,
       .acceleration = 38,
       .afterburner_speed = 500,
       .turn_loss = 0.4f,
       .max_speed = 350,
       .turn_rate = 1.8325957f,
       .max_structure = 999999,
       .radius = 12.4f,
       .cargo_capacity = 100,
       .capital = 0,
       .carrier = 0,
       .for_sale = 1,
       .special_slots = 4,
       .max_capacitor_tier = 9,
       .max_generator_tier = 10,
       .max_shield_tier = 8,
       .max_gun_tier = 11,
       .missile_capacity = 50,
       .gun_slots = 4,
       .missile_banks = 2,
       .turret_slots = 0},
  };
  // The id picks the row to compare with, so the order of the expected rows does not matter. It is
  // also printed on failure, which tells which of the rows differs.
  for (const ShipDef& def : expected) EXPECT_EQ(registry().get_ship(def.id), def) << def.id;
}

// Walks the whole table, so a new ship is held to the per-row checks without an edit here. The
// sets compared at the end name their ships, so a new capital ship, carrier or ship not for sale
// must be added there.
TEST(ShipDefTable, ShipTableInvariantsHold) {
  std::set<std::string> capital;
  std::set<std::string> carriers;
  std::set<std::string> not_for_sale;
  for (const auto& [id, def] : registry().iter_ships()) {
    // A slot count and its list of mount positions are separate fields that have to agree: the
    // carrier has 4 turret slots and 4 turret mounts.
    EXPECT_EQ(def.gun_slots, def.gun_mounts.size()) << id;
    EXPECT_EQ(def.turret_slots, def.turret_mounts.size()) << id;
    // The human freighter has one missile bank but two missile mounts, at x -4 and 3, so the
    // equality cannot hold for it.
    if (id != "human_freighter") {
      EXPECT_EQ(def.missile_banks, def.missile_mounts.size()) << id;
    }
    // An upper bound and not an equality: the scout stops at tier 2 and the carrier reaches 10.
    // Tier 11 is left to the dev ship alone.
    EXPECT_LE(def.max_gun_tier, id == "dev_ship" ? 11 : 10) << id;
    // The ids are gathered and compared after the loop, so a failure shows which ships are extra
    // or missing, where a count would only show that the number is off.
    if (def.capital != 0) capital.insert(id);
    if (def.carrier != 0) carriers.insert(id);
    if (def.for_sale == 0) not_for_sale.insert(id);
    // Every turn rate but the drone's is the f32 nearest to whole degrees.
    if (id != "drone") {
      // Goes to the nearest whole degree in double and back again. 1.5707964f comes to a hair over
      // 90, rounds to 90 and gives the same f32 again. The drone's 2.443462f comes to about
      // 140.00006 and rounds to 140, whose f32 is a few steps lower, so it would fail.
      const double degrees = std::round(def.turn_rate * 180.0 / std::numbers::pi);
      // The cast has to come before the comparison: the f32 is widened exactly, so it would hardly
      // ever equal the unrounded double. With the cast, exact equality is the right test and no
      // tolerance is needed.
      EXPECT_EQ(def.turn_rate, static_cast<float>(degrees * std::numbers::pi / 180.0)) << id;
    }
  }
  // Sets compare by content, so the order typed here is free. The outer parentheses keep the macro
  // from splitting its arguments at the commas inside the braces; the one-element sets below have
  // no such commas.
  EXPECT_EQ(capital, (std::set<std::string>{"large_freighter", "super_freighter", "armed_freighter", "light_destroyer",
                                            "missile_destroyer", "bird_of_prey", "desolator", "carrier"}));
  // The carrier is in the capital set as well: its row sets both flags, and neither check stands
  // in for the other.
  EXPECT_EQ(carriers, std::set<std::string>{"carrier"});
  EXPECT_EQ(not_for_sale, std::set<std::string>{"drone"});
}

}  // namespace
}  // namespace kest::core
