/*
 * Stores the game's definitions, one table for each kind, and answers lookups by id. Every insert
 * goes through one helper that writes the owning map and, for a new id, the index; lookups read
 * only the index, so the two must be kept in step. The get methods end in a fatal error on an
 * unknown id, while the find methods return null. Inserting is not synchronised here, so all of it
 * has to be finished before several threads read.
 */
#include "core/def/registry.h"

#include <utility>

#include "core/def/tables.h"
#include "core/util/fatal.h"

namespace kest::core {
namespace {

// A replaced record is assigned in place, so only a new id enters the
// table.
template <class Def>
void insert_into(DefTable<Def>& table, Def def) {
  // The key needs its own string because the record, its id included, is moved into the map.
  // Inserting "shield1" twice leaves one entry holding the second record.
  std::string key = def.id;
  const auto [entry, added] = table.map.insert_or_assign(std::move(key), std::move(def));
  // The index is given the key and record stored in the map, not the local ones, which end with
  // this call.
  if (added) table.index.add(entry->first, entry->second);
}

template <class Def>
const Def* find_in(const DefTable<Def>& table, std::string_view id) {
  return table.index.find(id);
}

template <class Def>
const Def& get_from(const DefTable<Def>& table, std::string_view id) {
  const Def* def = find_in(table, id);
  // The next line dereferences def, so this call must not return.
  if (def == nullptr) fatal(kInvalidDefinitionId);
  return *def;
}

}  // namespace

// Each builder gets this same registry, partly filled, so anything it looks up must come from a
// call above it. Guns, missiles and shields are in place before ships, but specials are not. A new
// kind needs its builder called here, or its table stays empty.
DefRegistry::DefRegistry() {
  build_capacitor_defs(*this);
  build_generator_defs(*this);
  build_gun_defs(*this);
  build_missile_defs(*this);
  build_shield_defs(*this);
  build_ship_defs(*this);
  build_special_defs(*this);
  build_squad_base_defs(*this);
  build_trade_good_defs(*this);
}

// The private Empty tag selects the constructor that runs no builders.
DefRegistry DefRegistry::empty() { return DefRegistry(Empty{}); }

// The type of the record picks the overload and so the table. Ids need to be unique only within
// one kind.
void DefRegistry::insert(CapacitorDef def) { insert_into(capacitors_, std::move(def)); }
void DefRegistry::insert(GeneratorDef def) { insert_into(generators_, std::move(def)); }
void DefRegistry::insert(GunDef def) { insert_into(guns_, std::move(def)); }
void DefRegistry::insert(MissileDef def) { insert_into(missiles_, std::move(def)); }
void DefRegistry::insert(ShieldDef def) { insert_into(shields_, std::move(def)); }
void DefRegistry::insert(ShipDef def) { insert_into(ships_, std::move(def)); }
void DefRegistry::insert(SpecialDef def) { insert_into(specials_, std::move(def)); }
void DefRegistry::insert(SquadBaseDef def) { insert_into(squad_bases_, std::move(def)); }
void DefRegistry::insert(TradeGoodDef def) { insert_into(trade_goods_, std::move(def)); }

// The reference points at the registry's own record, so it must not be used after the registry is
// destroyed.
const CapacitorDef& DefRegistry::get_capacitor(std::string_view id) const {
  return get_from(capacitors_, id);
}
const GeneratorDef& DefRegistry::get_generator(std::string_view id) const {
  return get_from(generators_, id);
}
const GunDef& DefRegistry::get_gun(std::string_view id) const { return get_from(guns_, id); }
const MissileDef& DefRegistry::get_missile(std::string_view id) const {
  return get_from(missiles_, id);
}
const ShieldDef& DefRegistry::get_shield(std::string_view id) const {
  return get_from(shields_, id);
}
const ShipDef& DefRegistry::get_ship(std::string_view id) const { return get_from(ships_, id); }
const SpecialDef& DefRegistry::get_special(std::string_view id) const {
  return get_from(specials_, id);
}
const SquadBaseDef& DefRegistry::get_squad_base(std::string_view id) const {
  return get_from(squad_bases_, id);
}
const TradeGoodDef& DefRegistry::get_trade_good(std::string_view id) const {
  return get_from(trade_goods_, id);
}

// Callers must test the result for null before reading it.
const CapacitorDef* DefRegistry::find_capacitor(std::string_view id) const {
  return find_in(capacitors_, id);
}
const GeneratorDef* DefRegistry::find_generator(std::string_view id) const {
  return find_in(generators_, id);
}
const GunDef* DefRegistry::find_gun(std::string_view id) const { return find_in(guns_, id); }
const MissileDef* DefRegistry::find_missile(std::string_view id) const {
  return find_in(missiles_, id);
}
const ShieldDef* DefRegistry::find_shield(std::string_view id) const {
  return find_in(shields_, id);
}
const ShipDef* DefRegistry::find_ship(std::string_view id) const { return find_in(ships_, id); }
const SpecialDef* DefRegistry::find_special(std::string_view id) const {
  return find_in(specials_, id);
}
const SquadBaseDef* DefRegistry::find_squad_base(std::string_view id) const {
  return find_in(squad_bases_, id);
}
const TradeGoodDef* DefRegistry::find_trade_good(std::string_view id) const {
  return find_in(trade_goods_, id);
}

}  // namespace kest::core
