/*
 * Puts the differences between the module kinds into one table of function pointers, so that the
 * Equipment tab can handle them with the same loops. For a hangar slot an entry answers how many
 * module slots there are, what is fitted in one and which tier is the highest allowed; it also
 * fetches the kind's catalogue dump. The signature is made by walking that table, while names and
 * picker rows come from catalogue lists the caller passes in. Nothing is remembered between calls.
 */
#include "client/ui/ui_controller/equipment_kinds.h"

#include <algorithm>

#include "client/ui/ui_controller/money_text.h"
#include "client/world/kest_world.h"

namespace kest::client::ui {

namespace {

// Ignores its arguments and exists to fit the table's function type. The slot counts even with
// nothing fitted, so the kind keeps its row and its place in the signature.
std::int64_t one_slot(const KestWorld&, std::int64_t) { return 1; }
// Catalogue tiers are 8-bit, so none exceeds 255 and picker_rows drops no entry under this cap.
std::int64_t no_tier_limit(const KestWorld&, std::int64_t) { return kNoTierLimit; }

// The missile bank's definition id: its record up to the tab before the count.
std::string missile_bank_def(const KestWorld& world, std::int64_t hangar_slot, std::int64_t bank) {
  const std::string record = world.hangar_missile_bank_at(hangar_slot, bank).str();
  // A record "m1", tab, "4" gives "m1". Without a tab, find returns npos and the whole record is
  // kept, so an empty record stays "".
  return record.substr(0, record.find('\t'));
}

}  // namespace

// Turrets have their own slots but share the dump and the tier cap of guns. The lambdas capture
// nothing, which is what lets them convert to plain function pointers.
const std::array<ModuleKind, 7> kModuleKinds = {{
    {"shield", "Shield", false, one_slot,
     [](const KestWorld& w, std::int64_t s, std::int64_t) { return w.hangar_shield_at(s).str(); },
     [](const KestWorld& w) { return w.shield_defs_dump(); },
     [](const KestWorld& w, std::int64_t s) { return w.hangar_ship_max_shield_tier(s); }},
    {"capacitor", "Capacitor", false, one_slot,
     [](const KestWorld& w, std::int64_t s, std::int64_t) { return w.hangar_capacitor_at(s).str(); },
     [](const KestWorld& w) { return w.capacitor_defs_dump(); },
     [](const KestWorld& w, std::int64_t s) { return w.hangar_ship_max_capacitor_tier(s); }},
    {"generator", "Generator", false, one_slot,
     [](const KestWorld& w, std::int64_t s, std::int64_t) { return w.hangar_generator_at(s).str(); },
     [](const KestWorld& w) { return w.generator_defs_dump(); },
     [](const KestWorld& w, std::int64_t s) { return w.hangar_ship_max_generator_tier(s); }},
    {"gun", "Gun", true, [](const KestWorld& w, std::int64_t s) { return w.hangar_gun_slot_count(s); },
     [](const KestWorld& w, std::int64_t s, std::int64_t i) { return w.hangar_gun_at(s, i).str(); },
     [](const KestWorld& w) { return w.gun_defs_dump(); },
     [](const KestWorld& w, std::int64_t s) { return w.hangar_ship_max_gun_tier(s); }},
    {"turret", "Turret", true, [](const KestWorld& w, std::int64_t s) { return w.hangar_turret_slot_count(s); },
     [](const KestWorld& w, std::int64_t s, std::int64_t i) { return w.hangar_turret_at(s, i).str(); },
     [](const KestWorld& w) { return w.gun_defs_dump(); },
     [](const KestWorld& w, std::int64_t s) { return w.hangar_ship_max_gun_tier(s); }},
    {"missile", "Missile", true, [](const KestWorld& w, std::int64_t s) { return w.hangar_missile_bank_count(s); },
     missile_bank_def, [](const KestWorld& w) { return w.missile_defs_dump(); }, no_tier_limit},
    {"special", "Special", true, [](const KestWorld& w, std::int64_t s) { return w.hangar_special_count(s); },
     [](const KestWorld& w, std::int64_t s, std::int64_t i) { return w.hangar_special_at(s, i).str(); },
     [](const KestWorld& w) { return w.special_defs_dump(); }, no_tier_limit},
}};

// The result points into the constant table, so it stays valid; an unknown type gives null, which
// callers must check.
const ModuleKind* find_module_kind(std::string_view type) {
  const auto kind = std::ranges::find_if(kModuleKinds, [type](const ModuleKind& k) { return k.type == type; });
  return kind != kModuleKinds.end() ? &*kind : nullptr;
}

std::string slot_label(const ModuleKind& kind, std::int64_t index) {
  return kind.several_slots ? std::string(kind.label) + " " + std::to_string(index + 1) : std::string(kind.label);
}

std::string fitting_signature(const KestWorld& world, std::int64_t hangar_slot) {
  std::string signature;
  for (const ModuleKind& kind : kModuleKinds) {
    const std::int64_t slots = kind.slot_count(world, hangar_slot);
    for (std::int64_t i = 0; i < slots; ++i) {
      if (!signature.empty()) signature += '|';
      // An empty slot still writes its part, as in "shield:0:s1|capacitor:0:", so a removed module
      // or a changed slot count alters the text.
      signature += std::string(kind.type) + ":" + std::to_string(i) + ":" + kind.module_at(world, hangar_slot, i);
    }
  }
  return signature;
}

std::string module_display_name(const Catalog& catalog, std::string_view type, const std::string& id) {
  if (id.empty()) return {};
  if (const auto list = catalog.find(type); list != catalog.end()) {
    const auto entry = std::ranges::find(list->second, id, &CatalogEntry::id);
    if (entry != list->second.end()) return entry->name;
  }
  return id;
}

std::vector<PickerRow> picker_rows(const std::vector<CatalogEntry>& entries, const std::string& current_id,
                                   std::int64_t tier_cap, std::int64_t funds) {
  std::vector<PickerRow> rows;
  for (const CatalogEntry& entry : entries) {
    // Entries above the cap are left out altogether, while those that cost too much stay listed
    // with a disabled button. A cost equal to the funds can still be bought: 500 against 500 is
    // enabled, 501 is not.
    if (entry.tier > tier_cap) continue;
    const bool installed = entry.id == current_id;
    rows.push_back({entry.id, entry.name + " (tier " + std::to_string(entry.tier) + ")", money_text(entry.cost),
                    installed ? "Installed" : "Install", installed || entry.cost > funds});
  }
  return rows;
}

}  // namespace kest::client::ui
