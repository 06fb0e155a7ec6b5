// Rows of the special device table, in table order.

#include "core/def/tables.h"

// The tables keep their hand-laid columns, one definition per block.
// clang-format off
namespace kest::core {

// Fills the table of special devices, one insert per row, keyed by id. Many rows carry
// Effect::None and differ in kind, so code that acts on a device has to branch on kind; effect
// alone cannot tell a flare from a cloak. Two costs stand side by side: cost is the price that the
// registry's price sums add, once per fitted device whatever its charges, while energy_cost plays
// no part in those sums.
void build_special_defs(DefRegistry& registry) {
  // Chance and interval both rise through the three flares, so the gain is smaller than chance
  // suggests. Chance divided by interval goes from 0.1 to about 0.13 and then 0.15, while chance
  // itself triples.
  registry.insert(SpecialDef{.id = "flare1", .name = "Flare I", .cost_is_fraction = 0,
      .energy_cost = 200.0f, .cost = 100000, .effect = Effect::None{}, .chance = 0.1f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 10.0f, .cooldown = 3.0f, .interval = 1.0f,
      .purchasable = 1, .kind = SpecialKind::Flare, .charges = 0});
  registry.insert(SpecialDef{.id = "flare2", .name = "Flare II", .cost_is_fraction = 0,
      .energy_cost = 400.0f, .cost = 280000, .effect = Effect::None{}, .chance = 0.2f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 10.0f, .cooldown = 4.0f, .interval = 1.5f,
      .purchasable = 1, .kind = SpecialKind::Flare, .charges = 0});
  registry.insert(SpecialDef{.id = "flare3", .name = "Flare III", .cost_is_fraction = 0,
      .energy_cost = 400.0f, .cost = 750000, .effect = Effect::None{}, .chance = 0.3f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 10.0f, .cooldown = 5.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Flare, .charges = 0});
  // Detectors have zero duration and cooldown; their timing rests on interval alone, which halves
  // with each step from 4 to 2 to 1 as chance climbs from 0.4 to 0.8. Code that divides by
  // duration must allow for the zero.
  registry.insert(SpecialDef{.id = "detector1", .name = "Detector I", .cost_is_fraction = 0,
      .energy_cost = 100.0f, .cost = 350000, .effect = Effect::None{}, .chance = 0.4f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f, .interval = 4.0f,
      .purchasable = 1, .kind = SpecialKind::Detector, .charges = 0});
  registry.insert(SpecialDef{.id = "detector2", .name = "Detector II", .cost_is_fraction = 0,
      .energy_cost = 150.0f, .cost = 750000, .effect = Effect::None{}, .chance = 0.6f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Detector, .charges = 0});
  registry.insert(SpecialDef{.id = "detector3", .name = "Detector III", .cost_is_fraction = 0,
      .energy_cost = 220.0f, .cost = 2150000, .effect = Effect::None{}, .chance = 0.8f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f, .interval = 1.0f,
      .purchasable = 1, .kind = SpecialKind::Detector, .charges = 0});
  // Better stealth is shorter: chance rises from 0.6 to 0.9 while duration falls from 20 to 10 and
  // energy_cost goes from 75 to 250. A long duration is therefore no sign of a high level.
  registry.insert(SpecialDef{.id = "stealth1", .name = "Stealth I", .cost_is_fraction = 0,
      .energy_cost = 75.0f, .cost = 250000, .effect = Effect::None{}, .chance = 0.6f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 20.0f, .cooldown = 3.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Stealth, .charges = 0});
  registry.insert(SpecialDef{.id = "stealth2", .name = "Stealth II", .cost_is_fraction = 0,
      .energy_cost = 175.0f, .cost = 1250000, .effect = Effect::None{}, .chance = 0.8f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 15.0f, .cooldown = 3.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Stealth, .charges = 0});
  registry.insert(SpecialDef{.id = "stealth3", .name = "Stealth III", .cost_is_fraction = 0,
      .energy_cost = 250.0f, .cost = 2500000, .effect = Effect::None{}, .chance = 0.9f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 10.0f, .cooldown = 3.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Stealth, .charges = 0});
  // Cloaks follow the stealth pattern with shorter durations and higher energy costs, but chance
  // stops at 0.9 from "cloak2" on. Ranking them by chance would leave the last two tied; cost
  // still tells them apart.
  registry.insert(SpecialDef{.id = "cloak1", .name = "Cloak I", .cost_is_fraction = 0,
      .energy_cost = 150.0f, .cost = 500000, .effect = Effect::None{}, .chance = 0.7f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 9.0f, .cooldown = 3.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Cloak, .charges = 0});
  registry.insert(SpecialDef{.id = "cloak2", .name = "Cloak II", .cost_is_fraction = 0,
      .energy_cost = 350.0f, .cost = 1750000, .effect = Effect::None{}, .chance = 0.9f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 7.5f, .cooldown = 3.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Cloak, .charges = 0});
  registry.insert(SpecialDef{.id = "cloak3", .name = "Cloak III", .cost_is_fraction = 0,
      .energy_cost = 650.0f, .cost = 4200000, .effect = Effect::None{}, .chance = 0.9f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 6.0f, .cooldown = 3.0f, .interval = 2.0f,
      .purchasable = 1, .kind = SpecialKind::Cloak, .charges = 0});
  // Pulsars are the rows whose end_radius differs from radius. Going from 20 to 150 in a duration
  // of 1 is a growth of 130 per unit of time; "pulsar3" covers 280 in 2, or 140. Interval is 0, so
  // it must not be used as a divisor. Charges fall from 5 to 3 to 1 as the reach grows.
  registry.insert(SpecialDef{.id = "pulsar1", .name = "Pulsar I", .cost_is_fraction = 0,
      .energy_cost = 400.0f, .cost = 50000, .effect = Effect::None{}, .chance = 1.0f,
      .radius = 20.0f, .end_radius = 150.0f, .duration = 1.0f, .cooldown = 5.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::Pulsar, .charges = 5});
  registry.insert(SpecialDef{.id = "pulsar2", .name = "Pulsar II", .cost_is_fraction = 0,
      .energy_cost = 600.0f, .cost = 125000, .effect = Effect::None{}, .chance = 1.0f,
      .radius = 20.0f, .end_radius = 225.0f, .duration = 1.5f, .cooldown = 7.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::Pulsar, .charges = 3});
  registry.insert(SpecialDef{.id = "pulsar3", .name = "Pulsar III", .cost_is_fraction = 0,
      .energy_cost = 750.0f, .cost = 250000, .effect = Effect::None{}, .chance = 1.0f,
      .radius = 20.0f, .end_radius = 300.0f, .duration = 2.0f, .cooldown = 15.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::Pulsar, .charges = 1});
  // The flag cost_is_fraction speaks of energy_cost, not of cost: here 1.0 is a fraction, the
  // whole, while 650000 remains a plain price. Reading energy_cost without the flag would turn
  // this into a charge of a single unit of energy. The first Recharge value holds the amount for
  // shield devices, rising from 5 to 12 to 20.
  registry.insert(SpecialDef{.id = "reshield1", .name = "Reshield I", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 650000, .effect = Effect::Recharge{5.0f, 0.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 10.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::RechargeShield, .charges = 0});
  registry.insert(SpecialDef{.id = "reshield2", .name = "Reshield II", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 1250000, .effect = Effect::Recharge{12.0f, 0.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 10.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::RechargeShield, .charges = 0});
  registry.insert(SpecialDef{.id = "reshield3", .name = "Reshield III", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 2500000, .effect = Effect::Recharge{20.0f, 0.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 10.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::RechargeShield, .charges = 0});
  // The same amounts of 5, 12 and 20 sit in the second Recharge value here. Both values are
  // unnamed floats, so swapping them would still compile and would exchange the two kinds of
  // recharge. These rows cost more than the shield ones and have a cooldown of 15 instead of 10.
  registry.insert(SpecialDef{.id = "restruct1", .name = "Restruct I", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 1250000, .effect = Effect::Recharge{0.0f, 5.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 15.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::RechargeStructure, .charges = 0});
  registry.insert(SpecialDef{.id = "restruct2", .name = "Restruct II", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 2750000, .effect = Effect::Recharge{0.0f, 12.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 15.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::RechargeStructure, .charges = 0});
  registry.insert(SpecialDef{.id = "restruct3", .name = "Restruct III", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 5890000, .effect = Effect::Recharge{0.0f, 20.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 15.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::RechargeStructure, .charges = 0});
  // Mines use only the fourth Damage value, again given by position. Stronger mines come in
  // smaller numbers, yet the total still grows: 15 x 5000 = 75000, then 10 x 10000 = 100000 and 5
  // x 25000 = 125000. Radius and end_radius are equal, so unlike a pulsar a mine does not spread;
  // change both together to keep it so.
  registry.insert(SpecialDef{.id = "mine1", .name = "Mine I", .cost_is_fraction = 0,
      .energy_cost = 0.0f, .cost = 50000, .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 5000.0f},
      .chance = 1.0f, .radius = 12.0f, .end_radius = 12.0f, .duration = 5.0f, .cooldown = 3.0f,
      .interval = 1.0f, .purchasable = 1, .kind = SpecialKind::Mines, .charges = 15});
  registry.insert(SpecialDef{.id = "mine2", .name = "Mine II", .cost_is_fraction = 0,
      .energy_cost = 0.0f, .cost = 95000, .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 10000.0f},
      .chance = 1.0f, .radius = 12.0f, .end_radius = 12.0f, .duration = 5.0f, .cooldown = 5.5f,
      .interval = 1.0f, .purchasable = 1, .kind = SpecialKind::Mines, .charges = 10});
  registry.insert(SpecialDef{.id = "mine3", .name = "Mine III", .cost_is_fraction = 0,
      .energy_cost = 0.0f, .cost = 135000, .effect = Effect::Damage{0.0f, 0.0f, 0.0f, 25000.0f},
      .chance = 1.0f, .radius = 12.0f, .end_radius = 12.0f, .duration = 5.0f, .cooldown = 8.0f,
      .interval = 1.0f, .purchasable = 1, .kind = SpecialKind::Mines, .charges = 5});
  // The first RapidFire value grows from 1.1 to 1.25 to 1.5, a small step beside energy_cost,
  // which goes from 80 to 280 to 450, and cost, which rises twelvefold.
  registry.insert(SpecialDef{.id = "rapid_missile1", .name = "Rapid Missile I",
      .cost_is_fraction = 0, .energy_cost = 80.0f, .cost = 5000000,
      .effect = Effect::RapidFire{1.1f, 0.0f}, .chance = 1.0f, .radius = 0.0f, .end_radius = 0.0f,
      .duration = 0.0f, .cooldown = 5.0f, .interval = 1.0f, .purchasable = 1,
      .kind = SpecialKind::RapidMissile, .charges = 0});
  registry.insert(SpecialDef{.id = "rapid_missile2", .name = "Rapid Missile II",
      .cost_is_fraction = 0, .energy_cost = 280.0f, .cost = 20000000,
      .effect = Effect::RapidFire{1.25f, 0.0f}, .chance = 1.0f, .radius = 0.0f, .end_radius = 0.0f,
      .duration = 0.0f, .cooldown = 5.0f, .interval = 1.0f, .purchasable = 1,
      .kind = SpecialKind::RapidMissile, .charges = 0});
  registry.insert(SpecialDef{.id = "rapid_missile3", .name = "Rapid Missile III",
      .cost_is_fraction = 0, .energy_cost = 450.0f, .cost = 60000000,
      .effect = Effect::RapidFire{1.5f, 0.0f}, .chance = 1.0f, .radius = 0.0f, .end_radius = 0.0f,
      .duration = 0.0f, .cooldown = 5.0f, .interval = 1.0f, .purchasable = 1,
      .kind = SpecialKind::RapidMissile, .charges = 0});
  // The HardShield value repeats the duration of its row: 2.0, 2.5 and 3.0 in both places. Change
  // the two together, or the effect and the row will disagree on the figure.
  registry.insert(SpecialDef{.id = "hardshield1", .name = "HardShield I", .cost_is_fraction = 0,
      .energy_cost = 500.0f, .cost = 15000000, .effect = Effect::HardShield{2.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 2.0f, .cooldown = 10.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::HardShield, .charges = 0});
  registry.insert(SpecialDef{.id = "hardshield2", .name = "HardShield II", .cost_is_fraction = 0,
      .energy_cost = 800.0f, .cost = 25000000, .effect = Effect::HardShield{2.5f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 2.5f, .cooldown = 10.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::HardShield, .charges = 0});
  registry.insert(SpecialDef{.id = "hardshield3", .name = "HardShield III", .cost_is_fraction = 0,
      .energy_cost = 1200.0f, .cost = 50000000, .effect = Effect::HardShield{3.0f}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 3.0f, .cooldown = 10.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::HardShield, .charges = 0});
  // A single device without levels, so its id has no number and code must not expect one at the
  // end of every id. It has the highest cost and the longest cooldown in the table. Like the
  // recharge devices it gives energy_cost as a fraction, here the whole.
  registry.insert(SpecialDef{.id = "jump_drive", .name = "Jump Drive", .cost_is_fraction = 1,
      .energy_cost = 1.0f, .cost = 250000000, .effect = Effect::None{}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 120.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::JumpDrive, .charges = 0});
  // Drones have no energy cost and no timings; the levels differ in charges and price only. Here
  // charges rise with level, from 1 to 3 to 5, the reverse of pulsars and mines. The price per
  // charge rises too, from 250000 to 1000000.
  registry.insert(SpecialDef{.id = "drone1", .name = "Drone I", .cost_is_fraction = 0,
      .energy_cost = 0.0f, .cost = 250000, .effect = Effect::None{}, .chance = 1.0f, .radius = 0.0f,
      .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f, .interval = 0.0f, .purchasable = 1,
      .kind = SpecialKind::Drone, .charges = 1});
  registry.insert(SpecialDef{.id = "drone2", .name = "Drone II", .cost_is_fraction = 0,
      .energy_cost = 0.0f, .cost = 1250000, .effect = Effect::None{}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::Drone, .charges = 3});
  registry.insert(SpecialDef{.id = "drone3", .name = "Drone III", .cost_is_fraction = 0,
      .energy_cost = 0.0f, .cost = 5000000, .effect = Effect::None{}, .chance = 1.0f,
      .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f, .interval = 0.0f,
      .purchasable = 1, .kind = SpecialKind::Drone, .charges = 5});
  // A cost of 0 does not mean the device is not for sale, since purchasable is its own field and
  // is 1 here. Fitting it leaves a ship's price unchanged, so the price cannot show whether it is
  // aboard.
  registry.insert(SpecialDef{.id = "drone_computer", .name = "Drone Computer",
      .cost_is_fraction = 0, .energy_cost = 0.0f, .cost = 0, .effect = Effect::None{},
      .chance = 1.0f, .radius = 0.0f, .end_radius = 0.0f, .duration = 0.0f, .cooldown = 0.0f,
      .interval = 0.0f, .purchasable = 1, .kind = SpecialKind::DroneComputer, .charges = 0});
}

}  // namespace kest::core
// clang-format on
