// The Equipment tab's seven module kinds and what it reads of them: the
// number of slots and the module fitted in each for a hangar slot, the
// catalogue dump and tier cap of each kind, the fitting signature that tells
// the tab when to rebuild, and the texts and enabled states of its rows.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/variant/packed_arrays.h"

namespace kest::client {
class KestWorld;
}

namespace kest::client::ui {

// One purchasable module of one kind, as the kind's dump lists it.
struct CatalogEntry {
  std::string id;
  std::string name;
  std::int64_t cost = 0;
  std::uint8_t tier = 0;
  bool operator==(const CatalogEntry&) const = default;
};

// Each kind's list, keyed by module type, sorted by tier, then cost.
using Catalog = std::map<std::string, std::vector<CatalogEntry>, std::less<>>;

inline constexpr std::int64_t kNoTierLimit = 255;

struct ModuleKind {
  const char* type;
  const char* label;
  bool several_slots;
  std::int64_t (*slot_count)(const KestWorld& world, std::int64_t hangar_slot);
  // The id fitted in module slot `index`; "" for an empty slot.
  std::string (*module_at)(const KestWorld& world, std::int64_t hangar_slot, std::int64_t index);
  godot::PackedStringArray (*dump)(const KestWorld& world);
  std::int64_t (*tier_cap)(const KestWorld& world, std::int64_t hangar_slot);
};

// Shield, capacitor, generator, gun, turret, missile, special: the order of
// the catalogue, the signature and both views.
extern const std::array<ModuleKind, 7> kModuleKinds;

const ModuleKind* find_module_kind(std::string_view type);

// "Shield" for a single-slot kind, "Gun 2" for the second gun slot.
std::string slot_label(const ModuleKind& kind, std::int64_t index);

// "{type}:{index}:{id}" for every slot of every kind, joined with "|".
std::string fitting_signature(const KestWorld& world, std::int64_t hangar_slot);

// The catalogue name of a module id of a kind; the id itself when the
// catalogue has no such entry; "" for "".
std::string module_display_name(const Catalog& catalog, std::string_view type, const std::string& id);

// One row of the picker: the entries of the kind up to the tier cap.
struct PickerRow {
  std::string def_id;
  std::string name_text;  // "{name} (tier {tier})"
  std::string cost_text;  // "${cost}"
  std::string button_text;
  bool disabled = false;
  bool operator==(const PickerRow&) const = default;
};
std::vector<PickerRow> picker_rows(const std::vector<CatalogEntry>& entries, const std::string& current_id,
                                   std::int64_t tier_cap, std::int64_t funds);

}  // namespace kest::client::ui
