/*
 * Adds up the cost of a ship and its fitted parts. Loadouts and ships in the state are first
 * reduced to the same lists of id views, and one summing routine then looks each id up in the
 * registry. The public methods differ in where the ids come from and in what an unknown required
 * id does: end in a fatal error or give no sum. Nothing is cached, so each call walks all the
 * parts again.
 */
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/state/ship.h"
#include "core/util/exact_math.h"
#include "core/util/fatal.h"

namespace kest::core {
namespace {

// Borrowed ids of one ship or loadout. The views point into the strings of the object they were
// read from, so a PartIds must not outlive that object or be kept while its ids change.
struct PartIds {
  std::string_view ship_def_id;
  std::string_view shield_id;
  std::string_view capacitor_id;
  std::string_view generator_id;
  std::vector<std::string_view> guns;
  std::vector<std::string_view> turrets;
  std::vector<std::string_view> missiles;
  std::vector<std::string_view> specials;
};

// What an unknown ship, shield, capacitor, generator, gun or turret id does
// to the sum: a broken invariant, or no sum at all.
enum class OnUnknown { Fatal, Absent };

// Builds a list of views in slot order, with empty ids kept. The entry is bound by reference, and
// id_of must take it by reference too: a view into a copied entry would dangle as soon as the copy
// was gone.
template <class Range, class Projection>
std::vector<std::string_view> ids_of(const Range& entries, Projection id_of) {
  std::vector<std::string_view> ids;
  ids.reserve(entries.size());
  for (const auto& entry : entries) ids.push_back(id_of(entry));
  return ids;
}

std::optional<std::uint64_t> sum_parts(const DefRegistry& registry, std::string_view ship_def_id,
                                       std::string_view shield_id, std::string_view capacitor_id,
                                       std::string_view generator_id,
                                       std::span<const std::string_view> gun_ids,
                                       std::span<const std::string_view> turret_ids,
                                       std::span<const std::string_view> missile_ids,
                                       std::span<const std::string_view> special_ids,
                                       OnUnknown on_unknown) {
  std::uint64_t total = 0;
  // Cleared by the first missing required part. The walk still goes on to the end, but the partial
  // total is then thrown away.
  bool complete = true;
  const auto add_required = [&](const auto* def) {
    if (def == nullptr) {
      // This call must not return: the Fatal callers dereference the result without checking it.
      if (on_unknown == OnUnknown::Fatal) fatal(kInvalidDefinitionId);
      complete = false;
      return;
    }
    total = wrapping_add(total, def->cost);
  };
  // An unknown missile or special adds nothing and leaves the sum valid, so getting a price back
  // does not prove that every id was known.
  const auto add_if_known = [&](const auto* def) {
    if (def != nullptr) total = wrapping_add(total, def->cost);
  };

  // These four ids have no empty check. An empty shield id is looked up like any other and counts
  // as unknown if the table has no such entry. With "shield1", "capacitor1" and "generator1" the
  // modules add 750 + 1500 + 1000 = 3250 to the cost of the ship.
  add_required(registry.find_ship(ship_def_id));
  add_required(registry.find_shield(shield_id));
  add_required(registry.find_capacitor(capacitor_id));
  add_required(registry.find_generator(generator_id));
  // Turrets hold guns, so both lists go through the gun table. The same gun in two slots is
  // counted twice.
  for (const auto ids : {gun_ids, turret_ids}) {
    for (const std::string_view id : ids) {
      if (!id.empty()) add_required(registry.find_gun(id));
    }
  }
  for (const std::string_view id : missile_ids) {
    if (!id.empty()) add_if_known(registry.find_missile(id));
  }
  for (const std::string_view id : special_ids) {
    if (!id.empty()) add_if_known(registry.find_special(id));
  }
  if (!complete) return std::nullopt;
  return total;
}

// Unpacks the id lists; the vectors convert to spans that stay valid because ids lives until the
// call returns.
std::optional<std::uint64_t> sum_parts(const DefRegistry& registry, const PartIds& ids,
                                       OnUnknown on_unknown) {
  return sum_parts(registry, ids.ship_def_id, ids.shield_id, ids.capacitor_id, ids.generator_id,
                   ids.guns, ids.turrets, ids.missiles, ids.specials, on_unknown);
}

// Cargo and the quantities of missiles and specials are dropped here, which is what keeps them out
// of the price.
PartIds parts_of(const ShipLoadout& loadout) {
  const auto plain = [](const std::string& id) { return std::string_view(id); };
  const auto slot = [](const SlotData& entry) { return std::string_view(entry.def_id); };
  return PartIds{loadout.ship_def_id,
                 loadout.shield_id,
                 loadout.capacitor_id,
                 loadout.generator_id,
                 ids_of(loadout.guns, plain),
                 ids_of(loadout.turrets, plain),
                 ids_of(loadout.missiles, slot),
                 ids_of(loadout.specials, slot)};
}

// Slots of a ship in the state are records, guns and turrets included, so one projection on def_id
// serves all four lists.
PartIds parts_of(const Ship& ship) {
  const auto fitted = [](const auto& slot) { return std::string_view(slot.def_id); };
  return PartIds{ship.ship_def_id,
                 ship.shield_id,
                 ship.capacitor_id,
                 ship.generator_id,
                 ids_of(ship.guns, fitted),
                 ids_of(ship.turrets, fitted),
                 ids_of(ship.missile_banks, fitted),
                 ids_of(ship.specials, fitted)};
}

}  // namespace

std::uint64_t DefRegistry::parts_price(std::string_view ship_def_id, std::string_view shield_id,
                                       std::string_view capacitor_id, std::string_view generator_id,
                                       std::span<const std::string_view> gun_ids,
                                       std::span<const std::string_view> turret_ids,
                                       std::span<const std::string_view> missile_ids,
                                       std::span<const std::string_view> special_ids) const {
  // Fatal mode yields a value whenever it returns, which is why the optional is dereferenced
  // unchecked here and in the next two methods.
  return *sum_parts(*this, ship_def_id, shield_id, capacitor_id, generator_id, gun_ids, turret_ids,
                    missile_ids, special_ids, OnUnknown::Fatal);
}

std::uint64_t DefRegistry::loadout_price(const ShipLoadout& loadout) const {
  return *sum_parts(*this, parts_of(loadout), OnUnknown::Fatal);
}

std::uint64_t DefRegistry::ship_value(const Ship& ship) const {
  return *sum_parts(*this, parts_of(ship), OnUnknown::Fatal);
}

// Absent mode makes the result empty for an unknown required id, so the caller must test it before
// use.
std::optional<std::uint64_t> DefRegistry::find_loadout_price(const ShipLoadout& loadout) const {
  return sum_parts(*this, parts_of(loadout), OnUnknown::Absent);
}

std::optional<std::uint64_t> DefRegistry::find_ship_value(const Ship& ship) const {
  return sum_parts(*this, parts_of(ship), OnUnknown::Absent);
}

}  // namespace kest::core
