// The small rules carried by the definition records: mount placement,
// effect payloads, special device costs and charges, missiles per bank.

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "core/def/registry.h"
#include "def_test_support.h"

namespace kest::core {
namespace {

TEST(MountPoint, PlacesTheMountInTheWorld) {
  struct Case {
    MountPoint mount;
    float heading;
    WorldPoint expected;
  };
  const float pi = std::numbers::pi_v<float>;
  // Negative y points ahead and positive x to starboard, and the heading then turns both. For {-9,
  // -11} at heading 0 this gives x = 100 + 11 = 111 and y = 50 - 9 = 41.
  const Case cases[] = {
      {{0, -19}, 0.0f, {119, 50}},    // 19 ahead of (100, 50), facing +x
      {{0, -19}, pi / 2, {100, 69}},  // facing +y
      {{-9, -11}, 0.0f, {111, 41}},   // port mount: 11 ahead, 9 to port
      {{4, 0}, pi, {100, 46}},        // starboard mount facing -x
  };
  for (const Case& c : cases) {
    const WorldPoint at = c.mount.to_world(100, 50, c.heading);
    // The tolerance is needed because the float values of pi and pi / 2 are not exact, so the sine
    // or cosine that should be 0 leaves a tiny rest.
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.mount.x << "," << c.mount.y << " @" << c.heading;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.mount.x << "," << c.mount.y << " @" << c.heading;
  }
}

TEST(Effect, TagsAndProjectileDamage) {
  // Tags run from 0 for the empty effect to 6, so reordering the alternatives would change them
  // and fail here.
  EXPECT_EQ(Effect().tag(), 0u);
  EXPECT_EQ(Effect(Effect::Damage{1, 2, 3, 4}).tag(), 1u);
  EXPECT_EQ(Effect(Effect::Disrupt{2}).tag(), 2u);
  EXPECT_EQ(Effect(Effect::Emp{3}).tag(), 3u);
  EXPECT_EQ(Effect(Effect::Recharge{5, 0}).tag(), 4u);
  EXPECT_EQ(Effect(Effect::HardShield{2}).tag(), 5u);
  EXPECT_EQ(Effect(Effect::RapidFire{1.1f, 0}).tag(), 6u);

  EXPECT_EQ(registry().get_gun("laser").effect.damage_or_zero(), (Effect::Damage{300, 180, 0, 0}));
  // These missiles carry an effect of another kind, for which damage_or_zero answers with zero
  // damage instead of failing.
  for (const char* missile : {"emp1", "disrupter1"}) {
    EXPECT_EQ(registry().get_missile(missile).effect.damage_or_zero(), Effect::Damage{}) << missile;
  }
  EXPECT_EQ(registry().get_special("mine1").effect.damage_or_zero(), (Effect::Damage{0, 0, 0, 5000}));
}

TEST(SpecialDef, CostsInForceUpkeepAndCharges) {
  struct Case {
    const char* id;
    float capacitor;
    float cost_in_force;
    float upkeep_per_second;
    std::uint32_t fitted_charges;
  };
  // Upkeep is the cost in force divided by the interval: cloak1 costs 150 and needs 75 a second,
  // which fits an interval of 2, while reshield2 pays 300 / 0.01 = 30000. The last column
  // separates devices with a small stock, such as 5 mines or 3 drones, from those fitted with 999.
  const Case cases[] = {
      {"cloak1", 1000, 150, 75, 999},
      {"detector3", 1000, 220, 220, 999},
      {"rapid_missile3", 1000, 450, 450, 999},
      {"jump_drive", 1000, 1000, 100000, 999},  // interval 0 counts as 0.01
      {"reshield2", 300, 300, 30000, 999},
      {"flare1", 1000, 200, 200, 999},
      {"mine3", 1000, 0, 0, 5},
      {"pulsar3", 1000, 750, 75000, 1},
      {"drone2", 1000, 0, 0, 3},
  };
  for (const Case& c : cases) {
    const SpecialDef& def = registry().get_special(c.id);
    EXPECT_FLOAT_EQ(def.cost_in_force(c.capacitor), c.cost_in_force) << c.id;
    EXPECT_FLOAT_EQ(def.upkeep_per_second(c.capacitor), c.upkeep_per_second) << c.id;
    EXPECT_EQ(def.fitted_charges(), c.fitted_charges) << c.id;
  }
}

TEST(ShipDef, MissilesPerBankDropTheRemainder) {
  struct Case {
    const char* id;
    std::uint32_t per_bank;
  };
  for (const Case& c : {Case{"missile_destroyer", 12}, Case{"bird_of_prey", 3}, Case{"alkari_death_wing", 1},
                        Case{"drone", 0}, Case{"large_freighter", 30}}) {
    EXPECT_EQ(registry().get_ship(c.id).missiles_per_bank(), c.per_bank) << c.id;
  }
  // Without banks the result must be 0 and not a division by zero. The outer parentheses keep the
  // macro from splitting the braces at their comma.
  EXPECT_EQ((ShipDef{.missile_capacity = 9, .missile_banks = 0}.missiles_per_bank()), 0u);
}

TEST(SpecialKind, TextFormsAndCodes) {
  // Position in this array is the code, so the names must stay in the order of the enum.
  const char* names[] = {"Flare",     "Pulsar",   "RechargeShield", "RechargeStructure", "Mines",
                         "Cloak",     "Detector", "Stealth",        "RapidMissile",      "HardShield",
                         "JumpDrive", "Drone",    "DroneComputer"};
  for (std::uint32_t code = 0; code < 13; ++code) {
    const auto kind = one_byte_code_from_index<SpecialKind>(code);
    ASSERT_TRUE(kind.has_value());
    EXPECT_STREQ(special_kind_name(*kind), names[code]);
  }
  // Codes end at 12; the first one past the end must give an empty optional and not an invalid
  // enum value.
  EXPECT_FALSE(one_byte_code_from_index<SpecialKind>(13).has_value());
  EXPECT_EQ(registry().get_special("stealth2").kind, SpecialKind::Stealth);
  EXPECT_EQ(registry().get_special("detector1").kind, SpecialKind::Detector);
}

}  // namespace
}  // namespace kest::core
