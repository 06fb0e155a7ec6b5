#pragma once

// The one store of every definition the game knows, built once from the
// compiled-in tables and read-only afterwards (safe to read from several
// threads at once).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/def/def_index.h"
#include "core/def/defs.h"
#include "core/util/seeded_hash.h"

namespace kest::core {

struct ShipLoadout;
struct Ship;

// The message of the fatal error of a must-succeed lookup of an unknown id.
inline constexpr const char* kInvalidDefinitionId = "Invalid definition ID.";

// Each map draws its own hash seed, so the iteration order of every map
// differs from run to run.
template <class Def>
using DefMap = SeededStringMap<Def>;

// One kind's definitions: the map that owns them and the flat table its
// lookups go through.
template <class Def>
struct DefTable {
  DefMap<Def> map;
  DefIndex<Def> index;

  DefTable() = default;
  DefTable(const DefTable& other) : map(other.map) { reindex(); }
  DefTable& operator=(const DefTable& other) {
    if (this != &other) {
      map = other.map;
      reindex();
    }
    return *this;
  }
  // A moved map keeps its nodes, so the table stays valid.
  DefTable(DefTable&&) noexcept = default;
  DefTable& operator=(DefTable&&) noexcept = default;

  void reindex() {
    index.clear();
    for (const auto& [id, def] : map) index.add(id, def);
  }
};

class DefRegistry {
 public:
  // Every definition of the compiled-in tables.
  DefRegistry();

  // A registry without any definition, filled through `insert`.
  static DefRegistry empty();

  // Stores the record under a copy of its id; a record already held under
  // that id is replaced.
  void insert(CapacitorDef def);
  void insert(GeneratorDef def);
  void insert(GunDef def);
  void insert(MissileDef def);
  void insert(ShieldDef def);
  void insert(ShipDef def);
  void insert(SpecialDef def);
  void insert(SquadBaseDef def);
  void insert(TradeGoodDef def);

  // Must-succeed lookups, for ids the registry or a definition supplied: an
  // unknown id is a broken invariant (FatalError "Invalid definition ID.").
  const CapacitorDef& get_capacitor(std::string_view id) const;
  const GeneratorDef& get_generator(std::string_view id) const;
  const GunDef& get_gun(std::string_view id) const;
  const MissileDef& get_missile(std::string_view id) const;
  const ShieldDef& get_shield(std::string_view id) const;
  const ShipDef& get_ship(std::string_view id) const;
  const SpecialDef& get_special(std::string_view id) const;
  const SquadBaseDef& get_squad_base(std::string_view id) const;
  const TradeGoodDef& get_trade_good(std::string_view id) const;

  // Optional lookups, for ids from outside (messages, scripts, stored
  // loadouts): nullptr when the id is unknown.
  const CapacitorDef* find_capacitor(std::string_view id) const;
  const GeneratorDef* find_generator(std::string_view id) const;
  const GunDef* find_gun(std::string_view id) const;
  const MissileDef* find_missile(std::string_view id) const;
  const ShieldDef* find_shield(std::string_view id) const;
  const ShipDef* find_ship(std::string_view id) const;
  const SpecialDef* find_special(std::string_view id) const;
  const SquadBaseDef* find_squad_base(std::string_view id) const;
  const TradeGoodDef* find_trade_good(std::string_view id) const;

  // Every (id, definition) pair of one kind once, in unspecified order.
  // Squad bases have no listing.
  const DefMap<CapacitorDef>& iter_capacitors() const { return capacitors_.map; }
  const DefMap<GeneratorDef>& iter_generators() const { return generators_.map; }
  const DefMap<GunDef>& iter_guns() const { return guns_.map; }
  const DefMap<MissileDef>& iter_missiles() const { return missiles_.map; }
  const DefMap<ShieldDef>& iter_shields() const { return shields_.map; }
  const DefMap<ShipDef>& iter_ships() const { return ships_.map; }
  const DefMap<SpecialDef>& iter_specials() const { return specials_.map; }
  const DefMap<TradeGoodDef>& iter_trade_goods() const { return trade_goods_.map; }

  // Sum of the prices of a ship and its parts, wrapping modulo 2^64. The
  // ship, shield, capacitor and generator ids and every non-empty gun and
  // turret id must be known (must-succeed lookups); empty ids and missile or
  // special ids that are not known add nothing.
  std::uint64_t parts_price(std::string_view ship_def_id, std::string_view shield_id,
                            std::string_view capacitor_id, std::string_view generator_id,
                            std::span<const std::string_view> gun_ids,
                            std::span<const std::string_view> turret_ids,
                            std::span<const std::string_view> missile_ids,
                            std::span<const std::string_view> special_ids) const;

  // `parts_price` of a loadout (quantities and cargo do not count) and of a
  // ship in the state, with the must-succeed lookups of `parts_price`.
  std::uint64_t loadout_price(const ShipLoadout& loadout) const;
  std::uint64_t ship_value(const Ship& ship) const;

  // The same sums for loadouts and ships from outside: absent, instead of a
  // fatal error, when an id that `parts_price` must find is unknown.
  std::optional<std::uint64_t> find_loadout_price(const ShipLoadout& loadout) const;
  std::optional<std::uint64_t> find_ship_value(const Ship& ship) const;

 private:
  struct Empty {};
  explicit DefRegistry(Empty) {}

  DefTable<CapacitorDef> capacitors_;
  DefTable<GeneratorDef> generators_;
  DefTable<GunDef> guns_;
  DefTable<MissileDef> missiles_;
  DefTable<ShieldDef> shields_;
  DefTable<ShipDef> ships_;
  DefTable<SpecialDef> specials_;
  DefTable<SquadBaseDef> squad_bases_;
  DefTable<TradeGoodDef> trade_goods_;
};

}  // namespace kest::core
