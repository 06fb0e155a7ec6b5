// The hangar's module and cargo rules as the zone server applies them to an
// account: module prices from the definitions, the unequipped inventory,
// fitting a module into a hangar ship's slot (the displaced module goes back
// to the inventory) and taking it out again, and trade goods carried by the
// active ship.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/def/loadout.h"
#include "protocol/records.h"

namespace kest::testbed {

// Unequipped modules by module type ("gun", "shield", "missile", ...).
using ModuleInventory = std::unordered_map<std::string, std::vector<std::string>>;

// The price of a module of that type; none for an unknown type or id.
std::optional<std::int64_t> module_price(const std::string& module_type, const std::string& def_id);

// What a module purchase or sale leaves, or why it is refused.
std::expected<void, protocol::ErrorReason> buy_module(protocol::PlayerAccount& account, ModuleInventory& inventory,
                                                      const std::string& module_type, const std::string& def_id);
std::expected<void, protocol::ErrorReason> sell_module(protocol::PlayerAccount& account, ModuleInventory& inventory,
                                                       const std::string& module_type, const std::string& def_id);

// Fits `def_id` from the inventory into the slot; a module already there goes
// back to the inventory. Answers the ids of that module type on the ship.
std::expected<std::vector<std::string>, protocol::ErrorReason> equip_module(core::ShipLoadout& ship,
                                                                            ModuleInventory& inventory,
                                                                            const std::string& module_type,
                                                                            std::uint32_t module_slot,
                                                                            const std::string& def_id);
std::expected<std::vector<std::string>, protocol::ErrorReason> unequip_module(core::ShipLoadout& ship,
                                                                              ModuleInventory& inventory,
                                                                              const std::string& module_type,
                                                                              std::uint32_t module_slot);

// Adds (positive) or takes (negative) units of a good from the ship's cargo;
// refused when it holds fewer than taken.
std::expected<void, protocol::ErrorReason> change_cargo(core::ShipLoadout& ship, const std::string& good,
                                                        std::int64_t units);

}  // namespace kest::testbed
