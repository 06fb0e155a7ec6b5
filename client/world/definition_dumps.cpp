/*
 * Flattens definition maps into tab-separated records and answers small lookups and text splits
 * for callers that want plain strings. The dump functions share one sorter and differ in the
 * formatter they hand it, which fixes the columns and may drop an entry. Nothing here keeps state
 * or changes the registry.
 */
#include "client/world/definition_dumps.h"

#include <algorithm>

namespace kest::client::world {

namespace {

// The ids of one definition map in byte order, each turned into its record
// (or skipped when `format` answers nothing).
template <class Map, class Format>
std::vector<std::string> sorted_dump(const Map& map, Format format) {
  // Pointers to the map's own keys are sorted, which avoids copying the ids. They stay valid
  // because the map is not changed during the call.
  std::vector<const std::string*> ids;
  ids.reserve(map.size());
  for (const auto& entry : map) ids.push_back(&entry.first);
  std::ranges::sort(ids, [](const std::string* a, const std::string* b) { return *a < *b; });
  std::vector<std::string> records;
  records.reserve(ids.size());
  for (const std::string* id : ids) {
    // Each id came from this map, so the lookup cannot miss and its result is used without a
    // check.
    std::optional<std::string> record = format(map.find(*id)->second);
    if (record) records.push_back(std::move(*record));
  }
  return records;
}

template <class Def>
std::optional<std::string> tiered_record(const Def& def) {
  return def.id + "\t" + def.name + "\t" + std::to_string(def.tier) + "\t" + std::to_string(def.cost);
}

template <class Def>
std::optional<std::string> untiered_record(const Def& def) {
  // The constant 0 fills the tier column, which keeps the cost in the fourth field as in the
  // tiered records.
  return def.id + "\t" + def.name + "\t0\t" + std::to_string(def.cost);
}

}  // namespace

std::vector<std::string> gun_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_guns(), tiered_record<core::GunDef>);
}
std::vector<std::string> shield_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_shields(), tiered_record<core::ShieldDef>);
}
std::vector<std::string> capacitor_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_capacitors(), tiered_record<core::CapacitorDef>);
}
std::vector<std::string> generator_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_generators(), tiered_record<core::GeneratorDef>);
}
std::vector<std::string> missile_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_missiles(), untiered_record<core::MissileDef>);
}
std::vector<std::string> special_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_specials(), [](const core::SpecialDef& def) -> std::optional<std::string> {
    // Only the lowest bit counts: a value of 3 is listed, a value of 2 is not.
    if ((def.purchasable & 1u) == 0) return std::nullopt;
    return untiered_record(def);
  });
}
std::vector<std::string> trade_good_defs_dump(const core::DefRegistry& defs) {
  return sorted_dump(defs.iter_trade_goods(), [](const core::TradeGoodDef& def) -> std::optional<std::string> {
    // These records have three fields and no tier column, so the cost is the third field here, not
    // the fourth.
    return def.id + "\t" + def.name + "\t" + std::to_string(def.base_cost);
  });
}

// The kinds are asked in a fixed order and the first match wins, so an id used by both a gun and a
// shield gives the gun's name.
std::string def_name(const core::DefRegistry& defs, std::string_view def_id) {
  if (def_id.empty()) return {};
  if (const auto* def = defs.find_gun(def_id)) return def->name;
  if (const auto* def = defs.find_shield(def_id)) return def->name;
  if (const auto* def = defs.find_capacitor(def_id)) return def->name;
  if (const auto* def = defs.find_generator(def_id)) return def->name;
  if (const auto* def = defs.find_missile(def_id)) return def->name;
  if (const auto* def = defs.find_special(def_id)) return def->name;
  return std::string(def_id);
}

std::optional<ShipHardpoints> ship_hardpoints(const core::DefRegistry& defs, std::string_view ship_def_id) {
  const core::ShipDef* def = defs.find_ship(ship_def_id);
  if (def == nullptr) return std::nullopt;
  // The mount lists are copied, so the result does not depend on the registry afterwards. A known
  // ship without mounts gives empty lists, while an unknown one gives no value.
  return ShipHardpoints{def->gun_mounts, def->turret_mounts};
}

std::vector<std::string> split_chat_command(std::string_view line) {
  std::vector<std::string> pieces;
  // Stopping at two pieces leaves later spaces in the remainder: "/w bob hi there" becomes "/w",
  // "bob" and "hi there". Two spaces in a row produce an empty piece between them.
  while (pieces.size() < 2) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) break;
    pieces.emplace_back(line.substr(0, space));
    line.remove_prefix(space + 1);
  }
  pieces.emplace_back(line);
  return pieces;
}

std::vector<std::string> split_tab_fields(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t tab = text.find('\t'); tab != std::string_view::npos; tab = text.find('\t', start)) {
    pieces.emplace_back(text.substr(start, tab - start));
    start = tab + 1;
  }
  // The rest is added even when empty, so n tabs give n + 1 pieces and an empty text gives one
  // empty piece. After a trailing tab, start equals the length, which substr accepts.
  pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace kest::client::world
