// Rows of the shield, capacitor and generator tables, in table order.

#include "core/def/tables.h"

// The tables keep their hand-laid columns, one definition per block.
// clang-format off
namespace kest::core {

// Fills the shield table, one insert per row, when the registry's constructor runs it. Rows are
// stored by id, so a second row with the same id would replace the first without any message.
// Tiers count from 0 and sit one below the number in the id: "shield1" is tier 0 and "shield9" is
// tier 8. Listings come back in unspecified order, so code that ranks shields must compare tier or
// cost, not row position.
void build_shield_defs(DefRegistry& registry) {
  // The named fields must stay in the order the struct declares them, or the row does not compile.
  // This is the cheapest shield, so a new row costing less than 750 would change any choice made
  // by lowest cost.
  registry.insert(ShieldDef{.id = "shield1", .name = "Shield I", .cost = 750, .capacity = 1000.0f,
      .regen_per_second = 50.0f, .regen_cost_per_second = 10.0f, .upkeep_per_second = 10.0f,
      .tier = 0});
  registry.insert(ShieldDef{.id = "shield2", .name = "Shield II", .cost = 8000, .capacity = 1500.0f,
      .regen_per_second = 75.0f, .regen_cost_per_second = 20.0f, .upkeep_per_second = 50.0f,
      .tier = 1});
  registry.insert(ShieldDef{.id = "shield3", .name = "Shield III", .cost = 25500,
      .capacity = 2000.0f, .regen_per_second = 100.0f, .regen_cost_per_second = 30.0f,
      .upkeep_per_second = 100.0f, .tier = 2});
  registry.insert(ShieldDef{.id = "shield4", .name = "Shield IV", .cost = 68500,
      .capacity = 2600.0f, .regen_per_second = 125.0f, .regen_cost_per_second = 35.0f,
      .upkeep_per_second = 125.0f, .tier = 3});
  // Capacity grows faster than regeneration from here on. Capacity divided by regen_per_second is
  // 20 for the first three shields, about 34 here (6700 / 195) and about 79 for "shield9" (41000 /
  // 520), so higher tiers need longer to refill from empty.
  registry.insert(ShieldDef{.id = "shield5", .name = "Shield V", .cost = 140995,
      .capacity = 6700.0f, .regen_per_second = 195.0f, .regen_cost_per_second = 50.0f,
      .upkeep_per_second = 200.0f, .tier = 4});
  registry.insert(ShieldDef{.id = "shield6", .name = "Shield VI", .cost = 310000,
      .capacity = 11000.0f, .regen_per_second = 275.0f, .regen_cost_per_second = 75.0f,
      .upkeep_per_second = 300.0f, .tier = 5});
  registry.insert(ShieldDef{.id = "shield7", .name = "Shield VII", .cost = 620465,
      .capacity = 17000.0f, .regen_per_second = 345.0f, .regen_cost_per_second = 150.0f,
      .upkeep_per_second = 400.0f, .tier = 6});
  registry.insert(ShieldDef{.id = "shield8", .name = "Shield VIII", .cost = 1511548,
      .capacity = 28000.0f, .regen_per_second = 425.0f, .regen_cost_per_second = 230.0f,
      .upkeep_per_second = 500.0f, .tier = 7});
  registry.insert(ShieldDef{.id = "shield9", .name = "Shield IX", .cost = 2811548,
      .capacity = 41000.0f, .regen_per_second = 520.0f, .regen_cost_per_second = 305.0f,
      .upkeep_per_second = 600.0f, .tier = 8});
}

// Capacitors run one tier further than shields, up to tier 9, so a tier taken from this table may
// have no shield to match it.
void build_capacitor_defs(DefRegistry& registry) {
  registry.insert(CapacitorDef{.id = "capacitor1", .name = "Capacitor I", .cost = 1500,
      .capacity = 200.0f, .tier = 0});
  registry.insert(CapacitorDef{.id = "capacitor2", .name = "Capacitor II", .cost = 6000,
      .capacity = 300.0f, .tier = 1});
  registry.insert(CapacitorDef{.id = "capacitor3", .name = "Capacitor III", .cost = 13000,
      .capacity = 400.0f, .tier = 2});
  registry.insert(CapacitorDef{.id = "capacitor4", .name = "Capacitor IV", .cost = 21000,
      .capacity = 500.0f, .tier = 3});
  // The even steps of 100 in capacity end here: tier 4 adds 200 for almost four times the cost of
  // tier 3 (83000 against 21000).
  registry.insert(CapacitorDef{.id = "capacitor5", .name = "Capacitor V", .cost = 83000,
      .capacity = 700.0f, .tier = 4});
  registry.insert(CapacitorDef{.id = "capacitor6", .name = "Capacitor VI", .cost = 235000,
      .capacity = 900.0f, .tier = 5});
  registry.insert(CapacitorDef{.id = "capacitor7", .name = "Capacitor VII", .cost = 385000,
      .capacity = 1150.0f, .tier = 6});
  registry.insert(CapacitorDef{.id = "capacitor8", .name = "Capacitor VIII", .cost = 535000,
      .capacity = 1425.0f, .tier = 7});
  registry.insert(CapacitorDef{.id = "capacitor9", .name = "Capacitor IX", .cost = 755000,
      .capacity = 1750.0f, .tier = 8});
  registry.insert(CapacitorDef{.id = "capacitor10", .name = "Capacitor X", .cost = 1435000,
      .capacity = 2150.0f, .tier = 9});
}

// The longest of the three tables, ending at tier 10. Cost and energy_per_second both rise with
// every row, so picking by highest tier, cost or output gives the same generator; a new row has to
// keep that agreement if callers are to go on choosing by any one of them.
void build_generator_defs(DefRegistry& registry) {
  registry.insert(GeneratorDef{.id = "generator1", .name = "Generator I", .cost = 1000,
      .energy_per_second = 100.0f, .tier = 0});
  registry.insert(GeneratorDef{.id = "generator2", .name = "Generator II", .cost = 11000,
      .energy_per_second = 150.0f, .tier = 1});
  registry.insert(GeneratorDef{.id = "generator3", .name = "Generator III", .cost = 22000,
      .energy_per_second = 200.0f, .tier = 2});
  registry.insert(GeneratorDef{.id = "generator4", .name = "Generator IV", .cost = 35000,
      .energy_per_second = 250.0f, .tier = 3});
  registry.insert(GeneratorDef{.id = "generator5", .name = "Generator V", .cost = 51000,
      .energy_per_second = 300.0f, .tier = 4});
  // Output rises by 50 a tier up to "generator5" and by at least 115 a tier from this row on.
  registry.insert(GeneratorDef{.id = "generator6", .name = "Generator VI", .cost = 159000,
      .energy_per_second = 425.0f, .tier = 5});
  registry.insert(GeneratorDef{.id = "generator7", .name = "Generator VII", .cost = 335500,
      .energy_per_second = 540.0f, .tier = 6});
  registry.insert(GeneratorDef{.id = "generator8", .name = "Generator VIII", .cost = 535500,
      .energy_per_second = 690.0f, .tier = 7});
  registry.insert(GeneratorDef{.id = "generator9", .name = "Generator IX", .cost = 735500,
      .energy_per_second = 810.0f, .tier = 8});
  registry.insert(GeneratorDef{.id = "generator10", .name = "Generator X", .cost = 935500,
      .energy_per_second = 970.0f, .tier = 9});
  registry.insert(GeneratorDef{.id = "generator11", .name = "Generator XI", .cost = 1250000,
      .energy_per_second = 1155.0f, .tier = 10});
}

}  // namespace kest::core
// clang-format on
