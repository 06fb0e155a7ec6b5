// KestWorld: account, hangar, module inventory, trade and definitions.
#include "client/world/definition_dumps.h"
#include "client/world/engine_values.h"
#include "client/world/equip.h"
#include "client/world/hangar.h"
#include "client/world/inventory.h"
#include "client/world/kest_world.h"
#include "client/world/neutral_read.h"
#include "client/world/requests.h"
#include "client/world/trade.h"

namespace kest::client {

using world::as_unsigned;
using world::to_text;
using world::WorldRecord;

namespace {

// A field of the slot's ship definition; 0 for an empty, unknown or
// out-of-range slot.
template <class Field>
int64_t ship_def_field(const WorldRecord& world, int64_t slot, Field field) {
  // The field is a pointer to a member of ShipDef, so one helper serves fields of different
  // integer types, and the cast widens each to the int64_t the engine uses. It reads the record,
  // so it must be called from inside a shared or exclusive body.
  return static_cast<int64_t>(world::read_or_neutral(world::hangar_ship_def(world, as_unsigned(slot)), field));
}

// The dump functions share one signature, from the definition registry to a list of strings, so
// each can be passed here as a plain function pointer. A new dump has to keep that signature to
// fit. The copy into an engine array happens while the caller still holds the record.
godot::PackedStringArray dump_of(std::vector<std::string> (*dump)(const core::DefRegistry&), const WorldRecord& world) {
  return world::to_packed_strings(dump(world.defs));
}

}  // namespace

int64_t KestWorld::account_funds() const {
  // A refused call answers 0, which reads the same as an empty account; the failed-call report is
  // what sets the two apart.
  return shared("account_funds", [](const WorldRecord& world) { return world.funds; });
}

int64_t KestWorld::account_selected_slot() const {
  // Braces allow only a widening conversion, so a change of the slot's type that could lose values
  // would fail to compile.
  return shared("account_selected_slot", [](const WorldRecord& world) { return int64_t{world.selected_slot}; });
}

godot::String KestWorld::hangar_ship_def_at(int64_t slot) const {
  return shared("hangar_ship_def_at", [slot](const WorldRecord& world) {
    // The engine string is built inside the body, while the record is still held, so the caller
    // gets a value of its own and no reference into the hangar. The other text getters here do the
    // same.
    return godot::String(world::hangar_ship_def_at(world.hangar, as_unsigned(slot)));
  });
}

godot::String KestWorld::hangar_ship_name_at(int64_t hangar_slot) const {
  return shared("hangar_ship_name_at", [hangar_slot](const WorldRecord& world) {
    // The name lookup is given the whole record, while the definition lookup above needs only the
    // hangar.
    return godot::String(world::hangar_ship_name_at(world, as_unsigned(hangar_slot)));
  });
}

void KestWorld::buy_ship_into(const godot::String& ship_def_id, int64_t slot) {
  // The purchase is queued, not carried out here. The slot is passed on signed, without the
  // as_unsigned step that the hangar queries use.
  exclusive("buy_ship_into", [&](WorldRecord& world) { world::queue_buy_ship(world, to_text(ship_def_id), slot); });
}

void KestWorld::sell_hangar_ship(int64_t slot) {
  exclusive("sell_hangar_ship", [slot](WorldRecord& world) {
    // Only the request queue changes here; the ship stays in the hangar record. The cast to one
    // byte keeps slots 0 to 255 as they are, so slot 3 is sent as 3, and callers must stay within
    // that range.
    world.requests.emplace_back(world::world_request::SellShip{static_cast<uint8_t>(slot)});
  });
}

void KestWorld::swap_to_hangar_slot(int64_t slot) {
  exclusive("swap_to_hangar_slot", [slot](WorldRecord& world) {
    // Uses the same one-byte slot as a sale. selected_slot is not touched, so
    // account_selected_slot still answers the old slot right after this call.
    world.requests.emplace_back(world::world_request::SwapSlot{static_cast<uint8_t>(slot)});
  });
}

void KestWorld::apply_server_loadout() {
  // Changes the record directly through its helper, so it needs the exclusive hold and is refused
  // if called from inside a query.
  exclusive("apply_server_loadout", [](WorldRecord& world) { world::apply_server_loadout(world); });
}

godot::String KestWorld::hangar_gun_at(int64_t hangar_slot, int64_t gun_slot) const {
  return shared("hangar_gun_at", [=](const WorldRecord& world) {
    // The first index picks the ship's slot in the hangar and the second picks the gun in that
    // ship's list. Swapping them would still compile, since both are plain integers.
    return godot::String(
        world::hangar_listed_module_at(world.hangar.guns, as_unsigned(hangar_slot), as_unsigned(gun_slot)));
  });
}

int64_t KestWorld::hangar_gun_slot_count(int64_t hangar_slot) const {
  return shared("hangar_gun_slot_count", [hangar_slot](const WorldRecord& world) {
    // The count is the length of the slot's gun list in the hangar, so it matches the list that
    // hangar_gun_at indexes and not a limit from the ship definition.
    return world::hangar_list_size(world.hangar.guns, as_unsigned(hangar_slot));
  });
}

godot::String KestWorld::hangar_shield_at(int64_t hangar_slot) const {
  return shared("hangar_shield_at", [hangar_slot](const WorldRecord& world) {
    // Shields, capacitors and generators have one entry for each hangar slot, so these three
    // getters take a single index and need no count method.
    return godot::String(world::hangar_single_module_at(world.hangar.shields, as_unsigned(hangar_slot)));
  });
}

godot::String KestWorld::hangar_capacitor_at(int64_t hangar_slot) const {
  return shared("hangar_capacitor_at", [hangar_slot](const WorldRecord& world) {
    return godot::String(world::hangar_single_module_at(world.hangar.capacitors, as_unsigned(hangar_slot)));
  });
}

godot::String KestWorld::hangar_generator_at(int64_t hangar_slot) const {
  return shared("hangar_generator_at", [hangar_slot](const WorldRecord& world) {
    return godot::String(world::hangar_single_module_at(world.hangar.generators, as_unsigned(hangar_slot)));
  });
}

godot::String KestWorld::hangar_turret_at(int64_t hangar_slot, int64_t turret_slot) const {
  return shared("hangar_turret_at", [=](const WorldRecord& world) {
    return godot::String(
        world::hangar_listed_module_at(world.hangar.turrets, as_unsigned(hangar_slot), as_unsigned(turret_slot)));
  });
}

int64_t KestWorld::hangar_turret_slot_count(int64_t hangar_slot) const {
  return shared("hangar_turret_slot_count", [hangar_slot](const WorldRecord& world) {
    return world::hangar_list_size(world.hangar.turrets, as_unsigned(hangar_slot));
  });
}

int64_t KestWorld::hangar_missile_bank_count(int64_t hangar_slot) const {
  return shared("hangar_missile_bank_count", [hangar_slot](const WorldRecord& world) {
    // Counts the banks in the slot's list. It says nothing about how many missiles a bank holds.
    return world::hangar_list_size(world.hangar.missile_banks, as_unsigned(hangar_slot));
  });
}

godot::String KestWorld::hangar_missile_bank_at(int64_t hangar_slot, int64_t bank_slot) const {
  return shared("hangar_missile_bank_at", [=](const WorldRecord& world) {
    // Banks have a lookup of their own that takes the whole hangar, where guns, turrets and
    // specials share hangar_listed_module_at.
    return godot::String(world::hangar_missile_bank_at(world.hangar, as_unsigned(hangar_slot), as_unsigned(bank_slot)));
  });
}

int64_t KestWorld::hangar_special_count(int64_t hangar_slot) const {
  return shared("hangar_special_count", [hangar_slot](const WorldRecord& world) {
    // This comes from the ship definition, unlike the gun, turret and bank counts. It tells how
    // many specials the ship type has room for, not how many entries the hangar lists for the
    // slot.
    return ship_def_field(world, hangar_slot, &core::ShipDef::special_slots);
  });
}

godot::String KestWorld::hangar_special_at(int64_t hangar_slot, int64_t special_slot) const {
  return shared("hangar_special_at", [=](const WorldRecord& world) {
    // Reads the hangar's list, while the matching count comes from the ship definition, so the two
    // need not agree in length.
    return godot::String(
        world::hangar_listed_module_at(world.hangar.specials, as_unsigned(hangar_slot), as_unsigned(special_slot)));
  });
}

int64_t KestWorld::hangar_ship_max_gun_tier(int64_t hangar_slot) const {
  return shared("hangar_ship_max_gun_tier", [hangar_slot](const WorldRecord& world) {
    // This and the three tier getters below read limits of the ship type. They do not depend on
    // the modules fitted, and an empty slot answers 0.
    return ship_def_field(world, hangar_slot, &core::ShipDef::max_gun_tier);
  });
}

int64_t KestWorld::hangar_ship_max_shield_tier(int64_t hangar_slot) const {
  return shared("hangar_ship_max_shield_tier", [hangar_slot](const WorldRecord& world) {
    return ship_def_field(world, hangar_slot, &core::ShipDef::max_shield_tier);
  });
}

int64_t KestWorld::hangar_ship_max_capacitor_tier(int64_t hangar_slot) const {
  return shared("hangar_ship_max_capacitor_tier", [hangar_slot](const WorldRecord& world) {
    return ship_def_field(world, hangar_slot, &core::ShipDef::max_capacitor_tier);
  });
}

int64_t KestWorld::hangar_ship_max_generator_tier(int64_t hangar_slot) const {
  return shared("hangar_ship_max_generator_tier", [hangar_slot](const WorldRecord& world) {
    return ship_def_field(world, hangar_slot, &core::ShipDef::max_generator_tier);
  });
}

int64_t KestWorld::hangar_ship_cargo_slots(int64_t hangar_slot) const {
  return shared("hangar_ship_cargo_slots", [hangar_slot](const WorldRecord& world) {
    // The answer is the definition's cargo_capacity, the same whether the hold is empty or full.
    // The cargo queries below report the contents.
    return ship_def_field(world, hangar_slot, &core::ShipDef::cargo_capacity);
  });
}

godot::PackedStringArray KestWorld::hangar_cargo_dump(int64_t hangar_slot) const {
  return shared("hangar_cargo_dump", [hangar_slot](const WorldRecord& world) {
    // The lines are made from the record and copied into an engine array within one shared hold,
    // so they all describe the same moment.
    return world::to_packed_strings(world::hangar_cargo_dump(world, as_unsigned(hangar_slot)));
  });
}

int64_t KestWorld::hangar_cargo_qty(int64_t slot, const godot::String& def_id) const {
  return shared("hangar_cargo_qty", [&](const WorldRecord& world) {
    // The text is converted inside the body, so a refused call does no conversion. Capturing
    // def_id by reference works because the body has finished before this method returns.
    return world::hangar_cargo_qty(world.hangar, as_unsigned(slot), to_text(def_id));
  });
}

int64_t KestWorld::hangar_cargo_stack_count(int64_t slot) const {
  return shared("hangar_cargo_stack_count", [slot](const WorldRecord& world) {
    // Two entries answer 2, whatever quantity each of them carries.
    return world::hangar_list_size(world.hangar.cargo, as_unsigned(slot));
  });
}

int64_t KestWorld::hangar_cargo_total(int64_t slot) const {
  return shared("hangar_cargo_total", [slot](const WorldRecord& world) {
    return world::hangar_cargo_total(world.hangar, as_unsigned(slot));
  });
}

// Module inventory.

void KestWorld::install_module(int64_t hangar_slot, const godot::String& module_type, int64_t module_slot,
                               const godot::String& def_id) {
  // Both slots go to the helper still signed, unlike in the hangar queries, which convert theirs
  // with as_unsigned first. Module type and definition are passed as text, so the helper has to
  // interpret them.
  exclusive("install_module", [&](WorldRecord& world) {
    world::install_module(world, hangar_slot, to_text(module_type), module_slot, to_text(def_id));
  });
}

void KestWorld::uninstall_module(int64_t hangar_slot, const godot::String& module_type, int64_t module_slot) {
  // No definition id is passed: the type and the two slots alone say which module to take out.
  exclusive("uninstall_module", [&](WorldRecord& world) {
    world::uninstall_module(world, hangar_slot, to_text(module_type), module_slot);
  });
}

int64_t KestWorld::module_inventory_count(const godot::String& module_type) const {
  // The type is free text from the caller, converted and passed on with no check here.
  return shared("module_inventory_count",
                [&](const WorldRecord& world) { return world::module_inventory_count(world, to_text(module_type)); });
}

int64_t KestWorld::gun_inventory_count() const {
  // The same count as module_inventory_count gives for "gun", offered without an argument. The
  // word has to stay in step with the one the helper knows.
  return shared("gun_inventory_count",
                [](const WorldRecord& world) { return world::module_inventory_count(world, "gun"); });
}

int64_t KestWorld::gun_inventory_count_of(const godot::String& def_id) const {
  return shared("gun_inventory_count_of", [&](const WorldRecord& world) {
    // Counts the entries of one definition, where gun_inventory_count covers the type as a whole.
    // The missile and special versions below use the same helper and differ only in the type word.
    return world::module_inventory_count_of(world, "gun", to_text(def_id));
  });
}

godot::String KestWorld::gun_inventory_dump() const {
  // One string for the whole gun inventory; the detailed form below gives a list of strings
  // instead.
  return shared("gun_inventory_dump",
                [](const WorldRecord& world) { return godot::String(world::gun_inventory_dump(world)); });
}

godot::PackedStringArray KestWorld::gun_inventory_dump_detailed() const {
  return shared("gun_inventory_dump_detailed", [](const WorldRecord& world) {
    return world::to_packed_strings(world::gun_inventory_dump_detailed(world));
  });
}

int64_t KestWorld::missile_inventory_count_of(const godot::String& def_id) const {
  return shared("missile_inventory_count_of", [&](const WorldRecord& world) {
    return world::module_inventory_count_of(world, "missile", to_text(def_id));
  });
}

int64_t KestWorld::special_inventory_count_of(const godot::String& def_id) const {
  return shared("special_inventory_count_of", [&](const WorldRecord& world) {
    return world::module_inventory_count_of(world, "special", to_text(def_id));
  });
}

// Trade.

void KestWorld::request_trade_prices(int64_t station_id) {
  // Asking for prices needs the exclusive hold because the helper works on a mutable record. This
  // method returns nothing, so prices have to be read later through trade_price.
  exclusive("request_trade_prices",
            [station_id](WorldRecord& world) { world::request_trade_prices(world, station_id); });
}

void KestWorld::request_trade_buy(int64_t station_id, const godot::String& trade_good_id, int64_t quantity) {
  exclusive("request_trade_buy",
            [&](WorldRecord& world) { world::request_trade_buy(world, station_id, to_text(trade_good_id), quantity); });
}

void KestWorld::request_trade_sell(int64_t station_id, const godot::String& trade_good_id, int64_t quantity) {
  exclusive("request_trade_sell", [&](WorldRecord& world) {
    world::request_trade_sell(world, station_id, to_text(trade_good_id), quantity);
  });
}

int64_t KestWorld::trade_price(int64_t station_id, const godot::String& trade_good_id) const {
  return shared("trade_price", [&](const WorldRecord& world) {
    // Works on a const record, so it answers from what the record already holds and cannot start a
    // request. The station id is converted to unsigned here, while the three requests above pass
    // theirs on signed.
    return world::trade_price(world, as_unsigned(station_id), to_text(trade_good_id));
  });
}

// Definitions.

godot::PackedStringArray KestWorld::gun_defs_dump() const {
  // This and the six dumps below differ only in the function handed to dump_of. They read the
  // definitions alone and do not depend on the zone, the hangar or the account.
  return shared("gun_defs_dump", [](const WorldRecord& world) { return dump_of(world::gun_defs_dump, world); });
}

godot::PackedStringArray KestWorld::shield_defs_dump() const {
  return shared("shield_defs_dump", [](const WorldRecord& world) { return dump_of(world::shield_defs_dump, world); });
}

godot::PackedStringArray KestWorld::capacitor_defs_dump() const {
  return shared("capacitor_defs_dump",
                [](const WorldRecord& world) { return dump_of(world::capacitor_defs_dump, world); });
}

godot::PackedStringArray KestWorld::generator_defs_dump() const {
  return shared("generator_defs_dump",
                [](const WorldRecord& world) { return dump_of(world::generator_defs_dump, world); });
}

godot::PackedStringArray KestWorld::missile_defs_dump() const {
  return shared("missile_defs_dump", [](const WorldRecord& world) { return dump_of(world::missile_defs_dump, world); });
}

godot::PackedStringArray KestWorld::special_defs_dump() const {
  return shared("special_defs_dump", [](const WorldRecord& world) { return dump_of(world::special_defs_dump, world); });
}

godot::PackedStringArray KestWorld::trade_good_defs_dump() const {
  return shared("trade_good_defs_dump",
                [](const WorldRecord& world) { return dump_of(world::trade_good_defs_dump, world); });
}

godot::String KestWorld::def_name(const godot::String& def_id) const {
  // Only the definition registry is passed, so the name does not depend on whether the player owns
  // such an item.
  return shared("def_name",
                [&](const WorldRecord& world) { return godot::String(world::def_name(world.defs, to_text(def_id))); });
}

}  // namespace kest::client
