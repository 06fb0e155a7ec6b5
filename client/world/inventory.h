// The module inventory cache (unfitted modules by type) and the compound
// install and uninstall requests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/world_record.h"

namespace kest::client::world {

// The definition id fitted at (hangar slot, module type, module slot); empty
// for an unknown type, an index out of range or an empty single slot.
std::string installed_module_at(const HangarLists& hangar, std::uint64_t hangar_slot, std::string_view module_type,
                                std::uint64_t module_slot);

// Queues buy, equip and, when the place was taken, the sale of the displaced
// module, in that order.
void install_module(WorldRecord& world, std::int64_t hangar_slot, std::string module_type, std::int64_t module_slot,
                    std::string def_id);
// Queues unequip and sale of the fitted module; nothing when the place is empty.
void uninstall_module(WorldRecord& world, std::int64_t hangar_slot, std::string module_type, std::int64_t module_slot);

void set_module_inventory(WorldRecord& world, std::string module_type, std::vector<std::string> ids,
                          std::int64_t funds);

std::int64_t module_inventory_count(const WorldRecord& world, std::string_view module_type);
std::int64_t module_inventory_count_of(const WorldRecord& world, std::string_view module_type, std::string_view def_id);
std::string gun_inventory_dump(const WorldRecord& world);
std::vector<std::string> gun_inventory_dump_detailed(const WorldRecord& world);

}  // namespace kest::client::world
