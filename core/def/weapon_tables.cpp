// Rows of the gun and missile tables, in table order.

#include "core/def/tables.h"

// The tables keep their hand-laid columns, one definition per block.
// clang-format off
namespace kest::core {

// Fills the registry with the gun rows and then, in a separate function, the missile rows; both
// only insert literals, in source order. The two tables share the Effect type but use it
// differently: guns fill the first three Damage values and leave the fourth at zero, while
// damaging missiles fill only the fourth. The remaining missiles carry an Emp or Disrupt effect
// with a single value instead. Damage values are given by position, so swapping two of them still
// compiles and silently changes the weapon. Speed times lifetime gives the distance a shot covers
// at constant speed, which is the figure to check when either is edited.
void build_gun_defs(DefRegistry& registry) {
  // At 120 units of speed for a lifetime of 2 a laser shot covers 240 units, the shortest distance
  // in this table; the tier counts up from 0 with the row order, so a gun inserted in the middle
  // shifts the tiers after it.
  registry.insert(GunDef{.id = "laser", .name = "Laser", .cost = 750,
      .effect = Effect::Damage{300.0f, 180.0f, 0.0f, 0.0f}, .energy_per_shot = 20.0f,
      .lifetime = 2.0f, .reload = 0.25f, .speed = 120.0f, .radius = 2.4f, .tier = 0});
  registry.insert(GunDef{.id = "double_laser", .name = "Double Laser", .cost = 8000,
      .effect = Effect::Damage{500.0f, 270.0f, 0.0f, 0.0f}, .energy_per_shot = 53.0f,
      .lifetime = 2.0f, .reload = 0.3f, .speed = 120.0f, .radius = 3.0f, .tier = 1});
  registry.insert(GunDef{.id = "mass_driver", .name = "Mass Driver", .cost = 23500,
      .effect = Effect::Damage{550.0f, 375.0f, 50.0f, 0.0f}, .energy_per_shot = 46.0f,
      .lifetime = 3.0f, .reload = 0.4f, .speed = 100.0f, .radius = 2.0f, .tier = 2});
  // Pairs with the ion_blast row below: both cost 66 energy a shot and fly equally far (95 * 3 =
  // 285 units), but this one puts nearly everything into the first damage value, 1900 against 250,
  // where the other is almost even at 600 and 650.
  registry.insert(GunDef{.id = "neutron_blast", .name = "Neutron Blast", .cost = 48000,
      .effect = Effect::Damage{1900.0f, 250.0f, 0.0f, 0.0f}, .energy_per_shot = 66.0f,
      .lifetime = 3.0f, .reload = 0.45f, .speed = 95.0f, .radius = 2.4f, .tier = 3});
  registry.insert(GunDef{.id = "ion_blast", .name = "Ion Blast", .cost = 58000,
      .effect = Effect::Damage{600.0f, 650.0f, 0.0f, 0.0f}, .energy_per_shot = 66.0f,
      .lifetime = 3.0f, .reload = 0.4f, .speed = 95.0f, .radius = 2.4f, .tier = 4});
  registry.insert(GunDef{.id = "plasma_cannon", .name = "Plasma Cannon", .cost = 195000,
      .effect = Effect::Damage{1300.0f, 650.0f, 50.0f, 0.0f}, .energy_per_shot = 92.0f,
      .lifetime = 4.0f, .reload = 0.8f, .speed = 75.0f, .radius = 3.2f, .tier = 5});
  // The third damage value is 350 here, above the second at 250, which no other gun row has.
  registry.insert(GunDef{.id = "phasor", .name = "Phasor", .cost = 295000,
      .effect = Effect::Damage{1300.0f, 250.0f, 350.0f, 0.0f}, .energy_per_shot = 90.0f,
      .lifetime = 3.5f, .reload = 0.6f, .speed = 100.0f, .radius = 3.2f, .tier = 6});
  registry.insert(GunDef{.id = "neutron_pulse", .name = "Neutron Pulse", .cost = 510000,
      .effect = Effect::Damage{5300.0f, 1250.0f, 50.0f, 0.0f}, .energy_per_shot = 224.0f,
      .lifetime = 4.5f, .reload = 0.85f, .speed = 85.0f, .radius = 4.0f, .tier = 7});
  registry.insert(GunDef{.id = "ion_pulse", .name = "Ion Pulse", .cost = 610000,
      .effect = Effect::Damage{2500.0f, 2550.0f, 1450.0f, 0.0f}, .energy_per_shot = 224.0f,
      .lifetime = 4.5f, .reload = 1.1f, .speed = 80.0f, .radius = 4.0f, .tier = 8});
  registry.insert(GunDef{.id = "plasma_pulse", .name = "Plasma Pulse", .cost = 1215000,
      .effect = Effect::Damage{3600.0f, 3600.0f, 450.0f, 0.0f}, .energy_per_shot = 251.0f,
      .lifetime = 4.0f, .reload = 1.35f, .speed = 75.0f, .radius = 4.0f, .tier = 9});
  // The heaviest hit among the guns comes with the longest reload and the lowest speed: 63 * 4 =
  // 252 units of travel, little more than the laser's 240.
  registry.insert(GunDef{.id = "mauler", .name = "Mauler", .cost = 2217000,
      .effect = Effect::Damage{7900.0f, 3950.0f, 1250.0f, 0.0f}, .energy_per_shot = 363.0f,
      .lifetime = 4.0f, .reload = 1.7f, .speed = 63.0f, .radius = 4.0f, .tier = 10});
  // Has the mass_driver's effect, lifetime, speed and radius, but reloads in 0.05 instead of 0.4,
  // eight times as fast, and uses 1 energy a shot instead of 46. Its cost of 0 breaks the rise of
  // cost with tier that the rows above keep.
  registry.insert(GunDef{.id = "vulcan_laser", .name = "DEV Vulcan Laser", .cost = 0,
      .effect = Effect::Damage{550.0f, 375.0f, 50.0f, 0.0f}, .energy_per_shot = 1.0f,
      .lifetime = 3.0f, .reload = 0.05f, .speed = 100.0f, .radius = 2.0f, .tier = 11});
}

// Two fields move together in these rows: homing is 1 exactly where turn_rate is above zero. Keep
// them in step when adding a row. The turn rates are whole degrees written in radians, such as
// 0.7853982 for 45.
void build_missile_defs(DefRegistry& registry) {
  registry.insert(MissileDef{.id = "torp1", .name = "Torp I", .cost = 500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 1250.0f}, .speed = 120.0f, .turn_rate = 0.0f,
      .lifetime = 8.0f, .reload = 3.0f, .radius = 2.4f, .homing = 0});
  registry.insert(MissileDef{.id = "torp2", .name = "Torp II", .cost = 1500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 2200.0f}, .speed = 120.0f, .turn_rate = 0.0f,
      .lifetime = 11.0f, .reload = 3.5f, .radius = 2.4f, .homing = 0});
  registry.insert(MissileDef{.id = "torp3", .name = "Torp III", .cost = 2750,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 3400.0f}, .speed = 100.0f, .turn_rate = 0.0f,
      .lifetime = 12.0f, .reload = 4.0f, .radius = 2.4f, .homing = 0});
  registry.insert(MissileDef{.id = "torp4", .name = "Torp IV", .cost = 4500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 5500.0f}, .speed = 90.0f, .turn_rate = 0.0f,
      .lifetime = 15.0f, .reload = 4.0f, .radius = 3.2f, .homing = 0});
  // Covers the longest distance of the missile rows, 120 * 12 = 1440 units, against 90 * 15 = 1350
  // for torp4, which hits harder with 5500 against 4500.
  registry.insert(MissileDef{.id = "stealth", .name = "Stealth", .cost = 4250,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 4500.0f}, .speed = 120.0f, .turn_rate = 0.0f,
      .lifetime = 12.0f, .reload = 4.0f, .radius = 4.0f, .homing = 0});
  // Across the three mirv rows the damage grows from 2000 to 6500, but speed falls faster than
  // lifetime rises, so the distance covered shrinks from 700 to 680 to 630 units.
  registry.insert(MissileDef{.id = "mirv1", .name = "Mirv I", .cost = 1400,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 2000.0f}, .speed = 100.0f, .turn_rate = 0.0f,
      .lifetime = 7.0f, .reload = 4.0f, .radius = 2.0f, .homing = 0});
  registry.insert(MissileDef{.id = "mirv2", .name = "Mirv II", .cost = 3000,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 4000.0f}, .speed = 85.0f, .turn_rate = 0.0f,
      .lifetime = 8.0f, .reload = 6.0f, .radius = 2.0f, .homing = 0});
  registry.insert(MissileDef{.id = "mirv3", .name = "Mirv III", .cost = 5500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 6500.0f}, .speed = 70.0f, .turn_rate = 0.0f,
      .lifetime = 9.0f, .reload = 7.5f, .radius = 2.0f, .homing = 0});
  // The squad base table lists seek1, seek2 and seek3 by these ids, so they have to stay spelled
  // the same in both places.
  registry.insert(MissileDef{.id = "seek1", .name = "Seek I", .cost = 3500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 2500.0f}, .speed = 70.0f, .turn_rate = 1.134464f,
      .lifetime = 8.0f, .reload = 6.5f, .radius = 3.2f, .homing = 1});
  registry.insert(MissileDef{.id = "seek2", .name = "Seek II", .cost = 5500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 3950.0f}, .speed = 60.0f, .turn_rate = 0.9599311f,
      .lifetime = 10.0f, .reload = 7.5f, .radius = 3.2f, .homing = 1});
  registry.insert(MissileDef{.id = "seek3", .name = "Seek III", .cost = 8500,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 5300.0f}, .speed = 50.0f, .turn_rate = 0.61086524f,
      .lifetime = 13.0f, .reload = 10.0f, .radius = 4.0f, .homing = 1});
  // Not a fourth step of the seek series: its damage of 3500 lies between seek1 and seek2, and no
  // base row lists it.
  registry.insert(MissileDef{.id = "seek_st", .name = "Seek ST", .cost = 7000,
      .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 3500.0f}, .speed = 55.0f, .turn_rate = 0.7853982f,
      .lifetime = 10.0f, .reload = 9.0f, .radius = 4.0f, .homing = 1});
  // The stronger the Emp value, the shorter the flight: 65 * 15 = 975 units for a value of 3, down
  // to 50 * 10 = 500 for a value of 10.
  registry.insert(MissileDef{.id = "emp1", .name = "EMP I", .cost = 4000,
      .effect = Effect::Emp{3.0f}, .speed = 65.0f, .turn_rate = 1.134464f, .lifetime = 15.0f,
      .reload = 6.0f, .radius = 3.2f, .homing = 1});
  registry.insert(MissileDef{.id = "emp2", .name = "EMP II", .cost = 6000,
      .effect = Effect::Emp{6.0f}, .speed = 60.0f, .turn_rate = 1.0471976f, .lifetime = 12.0f,
      .reload = 7.0f, .radius = 3.2f, .homing = 1});
  registry.insert(MissileDef{.id = "emp3", .name = "EMP III", .cost = 8000,
      .effect = Effect::Emp{10.0f}, .speed = 50.0f, .turn_rate = 0.9250245f, .lifetime = 10.0f,
      .reload = 9.0f, .radius = 3.2f, .homing = 1});
  // Lifetime stays at 10 for all three disrupter rows, so the falling speed alone cuts the
  // distance from 600 to 500 to 450 units.
  registry.insert(MissileDef{.id = "disrupter1", .name = "Disrupter I", .cost = 8000,
      .effect = Effect::Disrupt{2.0f}, .speed = 60.0f, .turn_rate = 0.9599311f, .lifetime = 10.0f,
      .reload = 9.0f, .radius = 3.2f, .homing = 1});
  registry.insert(MissileDef{.id = "disrupter2", .name = "Disrupter II", .cost = 14000,
      .effect = Effect::Disrupt{4.0f}, .speed = 50.0f, .turn_rate = 0.87266463f, .lifetime = 10.0f,
      .reload = 11.0f, .radius = 3.2f, .homing = 1});
  registry.insert(MissileDef{.id = "disrupter3", .name = "Disrupter III", .cost = 20000,
      .effect = Effect::Disrupt{5.5f}, .speed = 45.0f, .turn_rate = 0.7853982f, .lifetime = 10.0f,
      .reload = 15.0f, .radius = 4.8f, .homing = 1});
}

}  // namespace kest::core
// clang-format on
