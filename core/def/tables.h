#pragma once

// The builders of the compiled-in definition tables; each inserts its rows
// into the registry in table order.

#include "core/def/registry.h"

namespace kest::core {

void build_capacitor_defs(DefRegistry& registry);
void build_generator_defs(DefRegistry& registry);
void build_gun_defs(DefRegistry& registry);
void build_missile_defs(DefRegistry& registry);
void build_shield_defs(DefRegistry& registry);
void build_ship_defs(DefRegistry& registry);
void build_special_defs(DefRegistry& registry);
void build_squad_base_defs(DefRegistry& registry);
void build_trade_good_defs(DefRegistry& registry);

}  // namespace kest::core
