// Rows of the squad base and trade good tables, in table order.

#include "core/def/tables.h"

// The tables keep their hand-laid columns, one definition per block.
// clang-format off
namespace kest::core {

// Adds the five base rows and, in the second function, the seven trade good rows to the caller's
// registry. Each value is a literal, so the only effect is the inserts, which run in source order.
// Designated initializers must follow the order in which the members are declared, and a member
// left out takes its default. Bases name their missiles by id string: seek1 to seek3 are rows of
// build_missile_defs, so renaming one there means changing the base rows too.
void build_squad_base_defs(DefRegistry& registry) {
  // The mounts are not exact mirror images: x is -36 on one side and 35 on the other. The farthest
  // lies about 49.5 units from the origin, within the radius of 60.
  registry.insert(SquadBaseDef{.id = "squad_base1", .name = "Squad Base Level 1",
      .shield_id = "shield0", .missile_ids = {"seek1", "seek2", "seek3"},
      .turret_mounts = {{-36.0f, -34.0f}, {35.0f, -34.0f}, {-36.0f, 34.0f}, {35.0f, 34.0f}},
      .cost = 23000000, .shield_capacity_factor = 8.0f, .shield_regen_factor = 5.0f, .aux_a = 2.0f,
      .max_structure = 125000.0f, .aux_b = 2.0f, .destroy_value = 15000, .radius = 60.0f,
      .aux_flag = 0, .aux_byte_a = 5, .aux_byte_b = 7, .aux_byte_c = 4, .aux_byte_d = 90});
  registry.insert(SquadBaseDef{.id = "squad_base2", .name = "Squad Base Level 2",
      .shield_id = "shield0", .missile_ids = {"seek1", "seek2", "seek3"},
      .turret_mounts = {{-39.0f, -37.0f}, {39.0f, -37.0f}, {-39.0f, 37.0f}, {39.0f, 37.0f}},
      .cost = 59000000, .shield_capacity_factor = 7.0f, .shield_regen_factor = 4.0f, .aux_a = 2.0f,
      .max_structure = 500000.0f, .aux_b = 2.0f, .destroy_value = 50000, .radius = 64.0f,
      .aux_flag = 0, .aux_byte_a = 6, .aux_byte_b = 8, .aux_byte_c = 4, .aux_byte_d = 90});
  // From level 1 to 3 the structure grows from 125000 to 900000, while the shield capacity factor
  // falls from 8 to 5 and the regeneration factor from 5 to 3.
  registry.insert(SquadBaseDef{.id = "squad_base3", .name = "Squad Base Level 3",
      .shield_id = "shield0", .missile_ids = {"seek1", "seek2", "seek3"},
      .turret_mounts = {{0.0f, -62.0f}, {-60.0f, -21.0f}, {59.0f, -21.0f}, {-39.0f, 50.0f},
          {40.0f, 50.0f}},
      .cost = 0, .shield_capacity_factor = 5.0f, .shield_regen_factor = 3.0f, .aux_a = 3.0f,
      .max_structure = 900000.0f, .aux_b = 3.0f, .destroy_value = 90000, .radius = 78.0f,
      .aux_flag = 0, .aux_byte_a = 7, .aux_byte_b = 9, .aux_byte_c = 5, .aux_byte_d = 90});
  registry.insert(SquadBaseDef{.id = "starbase", .name = "Starbase", .shield_id = "shield1",
      .missile_ids = {"seek1", "seek2", "seek3"},
      .turret_mounts = {{-39.0f, 1.0f}, {18.0f, -32.0f}, {17.0f, 35.0f}, {27.0f, 1.0f}, {-17.0f,
          -26.0f}, {-17.0f, 26.0f}},
      .cost = 0, .shield_capacity_factor = 10.0f, .shield_regen_factor = 16.0f, .aux_a = 1.0f,
      .max_structure = 300000.0f, .aux_b = 2.0f, .destroy_value = 20000, .radius = 50.0f,
      .aux_flag = 1, .aux_byte_a = 0, .aux_byte_b = 9, .aux_byte_c = 6, .aux_byte_d = 90});
  // Differs from the starbase row only in id, name and aux_byte_b (6 here, 9 there), so a change
  // meant for both has to be made twice.
  registry.insert(SquadBaseDef{.id = "team_base", .name = "Team Base", .shield_id = "shield1",
      .missile_ids = {"seek1", "seek2", "seek3"},
      .turret_mounts = {{-39.0f, 1.0f}, {18.0f, -32.0f}, {17.0f, 35.0f}, {27.0f, 1.0f}, {-17.0f,
          -26.0f}, {-17.0f, 26.0f}},
      .cost = 0, .shield_capacity_factor = 10.0f, .shield_regen_factor = 16.0f, .aux_a = 1.0f,
      .max_structure = 300000.0f, .aux_b = 2.0f, .destroy_value = 20000, .radius = 50.0f,
      .aux_flag = 1, .aux_byte_a = 0, .aux_byte_b = 6, .aux_byte_c = 6, .aux_byte_d = 90});
}

// Rows are sorted by id, not by price: wood at 200 comes last, and liquor, the dearest at 2000,
// third.
void build_trade_good_defs(DefRegistry& registry) {
  registry.insert(TradeGoodDef{.id = "food", .name = "Food", .base_cost = 100});
  registry.insert(TradeGoodDef{.id = "iron", .name = "Iron", .base_cost = 300});
  registry.insert(TradeGoodDef{.id = "liquor", .name = "Liquor", .base_cost = 2000});
  registry.insert(TradeGoodDef{.id = "machinery", .name = "Machinery", .base_cost = 400});
  registry.insert(TradeGoodDef{.id = "spare_parts", .name = "Spare Parts", .base_cost = 1000});
  registry.insert(TradeGoodDef{.id = "tools", .name = "Tools", .base_cost = 500});
  registry.insert(TradeGoodDef{.id = "wood", .name = "Wood", .base_cost = 200});
}

}  // namespace kest::core
// clang-format on
