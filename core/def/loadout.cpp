/*
 * Builds a ship's default loadout from the definition registry and checks a loadout's ids against
 * it. For the build, one gun, shield, capacitor, generator and missile are each chosen by scanning
 * a map with an admission test and a ranking key, and the hull's slot counts then decide how often
 * the gun and missile are repeated. The same scan serves the best and the starter loadout, with a
 * flag reversing the ranking. A scan that admits nothing ends in a fatal error, not a partial
 * loadout.
 */
#include "core/def/loadout.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/def/registry.h"
#include "core/util/exact_math.h"
#include "core/util/fatal.h"

namespace kest::core {
namespace {

// The candidate with the greatest key (ties: the last met in map order) or,
// for the starter loadout, the smallest key (ties: the first met).
template <class Def, class Admit, class KeyOf>
const Def* choose(const DefMap<Def>& map, bool best, Admit admit, KeyOf key_of) {
  const Def* chosen = nullptr;
  decltype(key_of(std::declval<const Def&>())) chosen_key{};
  for (const auto& [id, def] : map) {
    if (!admit(def)) continue;
    const auto key = key_of(def);
    // The null test admits the first candidate, so the value-initialized chosen_key is never
    // compared. With keys 3, 5, 5 the best choice ends on the second 5, because >= lets a tie
    // replace; with 3, 3, 5 the starter choice keeps the first 3, because < does not.
    if (chosen == nullptr || (best ? key >= chosen_key : key < chosen_key)) {
      chosen = &def;
      chosen_key = key;
    }
  }
  return chosen;
}

// A module of one kind: the best loadout stays within the ship's tier limit,
// the starter loadout ignores it; candidates rank by (tier, cost).
template <class Def>
const std::string& choose_module(const DefMap<Def>& map, bool best, std::uint8_t max_tier,
                                 const char* none_message) {
  const Def* chosen = choose(
      map, best, [&](const Def& def) { return !best || def.tier <= max_tier; },
      [](const Def& def) {
        // Pairs compare tier first and cost only on equal tiers, so a tier 2 module costing 100
        // outranks a tier 1 module costing 900.
        return std::pair<std::uint8_t, std::int64_t>(def.tier, static_cast<std::int64_t>(def.cost));
      });
  if (chosen == nullptr) fatal(none_message);
  return chosen->id;
}

// The damage missile with the highest (best) or lowest damage, by its
// normal damage truncated to an integer; no tier limit.
const std::string& choose_missile(const DefMap<MissileDef>& map, bool best) {
  const MissileDef* chosen = choose(
      map, best,
      [](const MissileDef& def) { return std::holds_alternative<Effect::Damage>(def.effect); },
      [](const MissileDef& def) {
        // The admission test has already ruled out other effects, so this std::get cannot throw.
        // Damages of 10.2 and 10.9 both rank as 10, which leaves the choice to map order.
        return saturating_cast<std::int64_t>(std::get<Effect::Damage>(def.effect).normal_damage);
      });
  if (chosen == nullptr) fatal("no damage missile exists in registry");
  return chosen->id;
}

bool all_known(const std::vector<std::string>& ids, auto find) {
  // An empty id stands for an unfilled slot and passes without a lookup; an empty list passes too.
  return std::ranges::all_of(ids, [&](const std::string& id) { return id.empty() || find(id); });
}

bool all_known(const std::vector<SlotData>& entries, auto find) {
  return std::ranges::all_of(
      entries, [&](const SlotData& entry) { return entry.def_id.empty() || find(entry.def_id); });
}

}  // namespace

ShipLoadout ShipLoadout::default_for_ship(const DefRegistry& registry, std::string_view ship_def_id,
                                          bool best) {
  const ShipDef& hull = registry.get_ship(ship_def_id);
  // Modules are chosen before the slot counts are looked at, so a registry without guns is fatal
  // even for a hull with no gun slots.
  const std::string& gun =
      choose_module(registry.iter_guns(), best, hull.max_gun_tier, "no gun exists in registry");
  const std::string& shield = choose_module(registry.iter_shields(), best, hull.max_shield_tier,
                                            "no shield exists in registry");
  const std::string& capacitor = choose_module(
      registry.iter_capacitors(), best, hull.max_capacitor_tier, "no capacitor exists in registry");
  const std::string& generator = choose_module(
      registry.iter_generators(), best, hull.max_generator_tier, "no generator exists in registry");
  const std::string& missile = choose_missile(registry.iter_missiles(), best);

  ShipLoadout loadout;
  loadout.ship_def_id = std::string(ship_def_id);
  loadout.shield_id = shield;
  loadout.capacitor_id = capacitor;
  loadout.generator_id = generator;
  // Guns and turrets share the one gun chosen under max_gun_tier. A count of 0 leaves the list
  // empty, and specials are not filled here.
  loadout.guns.assign(hull.gun_slots, gun);
  loadout.turrets.assign(hull.turret_slots, gun);
  // Each bank gets the rounded-down share: a capacity of 10 over 4 banks gives 2 missiles per
  // bank, 8 in all.
  loadout.missiles.assign(hull.missile_banks, SlotData{missile, hull.missiles_per_bank()});
  return loadout;
}

ShipLoadout ShipLoadout::best_for_ship(const DefRegistry& registry, std::string_view ship_def_id) {
  return default_for_ship(registry, ship_def_id, true);
}

ShipLoadout ShipLoadout::starter_for_ship(const DefRegistry& registry,
                                          std::string_view ship_def_id) {
  return default_for_ship(registry, ship_def_id, false);
}

bool ShipLoadout::all_ids_known(const DefRegistry& registry) const {
  const auto gun = [&](std::string_view id) { return registry.find_gun(id) != nullptr; };
  const auto missile = [&](std::string_view id) { return registry.find_missile(id) != nullptr; };
  const auto special = [&](std::string_view id) { return registry.find_special(id) != nullptr; };
  // The hull, shield, capacitor and generator ids are always looked up, without the pass that
  // empty entries get in the slot lists.
  return registry.find_ship(ship_def_id) != nullptr && registry.find_shield(shield_id) != nullptr &&
         registry.find_capacitor(capacitor_id) != nullptr &&
         registry.find_generator(generator_id) != nullptr && all_known(guns, gun) &&
         all_known(turrets, gun) && all_known(missiles, missile) && all_known(specials, special);
}

}  // namespace kest::core
