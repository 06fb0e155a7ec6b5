/*
 * Builds ships from a loadout, puts used ones back into play, and finds ships and special slots.
 * Building and resetting share fill_up, which looks capacities up through the ids stored in the
 * ship, so those ids must be set first. The fitting lists are made once at construction; a reset
 * only rewinds their timers, ammo and charges. The lookups return pointers into the ship's or
 * caller's own storage, or null when nothing matches.
 */
#include "core/state/ship.h"

#include <algorithm>
#include <utility>

#include "core/platform/random.h"
#include "core/util/exact_math.h"

namespace kest::core {
namespace {

// The gun fitted when a loadout leaves a mount without a gun.
constexpr const char* kFallbackGun = "laser";
// Charges of a special whose loadout entry gives no quantity.
constexpr std::uint32_t kUnlimitedCharges = 999;
// Seconds since the last use of a freshly fitted special: ready at once.
constexpr float kFreshSpecialTimer = 999.0f;
// Seconds since the last use of every weapon and device of a reset ship.
constexpr float kReadyTimer = 99.0f;

// The mounts decide the length: with three mounts and one fitted gun, slots 1 and 2 get the
// fallback, while fitted entries past the last mount are ignored. An empty id also counts as no
// gun.
std::vector<GunSlot> gun_slots(const std::vector<MountPoint>& mounts,
                               const std::vector<std::string>& fitted) {
  std::vector<GunSlot> slots;
  slots.reserve(mounts.size());
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    const bool has_gun = i < fitted.size() && !fitted[i].empty();
    slots.push_back(GunSlot{has_gun ? fitted[i] : kFallbackGun, mounts[i].x, mounts[i].y});
  }
  return slots;
}

// A quantity of 0 stays 0 here, unlike for specials, so such a bank starts empty.
std::vector<MissileBank> bank_slots(const std::vector<SlotData>& entries) {
  std::vector<MissileBank> banks;
  banks.reserve(entries.size());
  for (const SlotData& entry : entries) banks.push_back(MissileBank{entry.def_id, entry.quantity});
  return banks;
}

std::vector<SpecialSlot> special_slots(const std::vector<SlotData>& entries,
                                       const DefRegistry& registry) {
  std::vector<SpecialSlot> slots;
  slots.reserve(entries.size());
  for (const SlotData& entry : entries) {
    // The result is stored both as the current and as the maximum charges, so a later reset
    // refills to the same number: an entry of 0 starts and resets at 999, an entry of 3 at 3.
    const std::uint32_t charges = entry.quantity == 0 ? kUnlimitedCharges : entry.quantity;
    slots.push_back(SpecialSlot{entry.def_id, registry.get_special(entry.def_id).kind, charges,
                                charges, kFreshSpecialTimer});
  }
  return slots;
}

// Shield, structure and energy of an undamaged ship.
void fill_up(Ship& ship, const DefRegistry& registry) {
  const ShipDef& hull = registry.get_ship(ship.ship_def_id);
  ship.shield = registry.get_shield(ship.shield_id).capacity;
  ship.structure = hull.max_structure;
  ship.energy = registry.get_capacitor(ship.capacitor_id).capacity;
}

// Works for guns, missile banks and specials alike, as each slot type has timer and reload. Zero
// reload makes the slot ready whatever the timer says.
template <class Slot>
void make_ready(std::vector<Slot>& slots) {
  for (Slot& slot : slots) {
    slot.timer = kReadyTimer;
    slot.reload = 0.0f;
  }
}

AiState fresh_ai_at(float x, float y) {
  AiState ai;
  ai.ai_timer = 3.0f + 3.0f * random_unit();
  ai.home_x = x;
  ai.home_y = y;
  ai.ai_sign = (random_u64() & 1) != 0 ? 1.0f : -1.0f;
  ai.ai_scale = 0.8f + 1.7f * random_unit();
  return ai;
}

}  // namespace

Ship Ship::from_loadout(std::uint64_t id, ShipOrigin origin, std::string name, std::uint8_t team,
                        const ShipLoadout& loadout, const DefRegistry& registry, float x, float y) {
  const ShipDef& hull = registry.get_ship(loadout.ship_def_id);
  Ship ship;
  ship.id = id;
  ship.origin = origin;
  ship.name = std::move(name);
  ship.team = team;
  ship.ship_def_id = loadout.ship_def_id;
  ship.shield_id = loadout.shield_id;
  ship.capacitor_id = loadout.capacitor_id;
  ship.generator_id = loadout.generator_id;
  ship.x = x;
  ship.y = y;
  // Must follow the id assignments above, since it reads the hull, shield and capacitor ids from
  // the ship and not from the loadout.
  fill_up(ship, registry);
  ship.guns = gun_slots(hull.gun_mounts, loadout.guns);
  ship.turrets = gun_slots(hull.turret_mounts, loadout.turrets);
  ship.missile_banks = bank_slots(loadout.missiles);
  ship.specials = special_slots(loadout.specials, registry);
  return ship;
}

void Ship::reset_at(const DefRegistry& registry, float new_x, float new_y, float new_heading) {
  fill_up(*this, registry);
  const ShipDef& hull = registry.get_ship(ship_def_id);
  x = new_x;
  y = new_y;
  heading = new_heading;
  speed = 0.0f;

  make_ready(guns);
  make_ready(turrets);
  make_ready(missile_banks);
  make_ready(specials);
  // Ammo comes from the hull, not from the loadout's quantity, so a bank may return with a
  // different count than it was first fitted with.
  for (MissileBank& bank : missile_banks) bank.ammo = hull.missiles_per_bank();
  for (SpecialSlot& slot : specials) slot.charges = slot.max_charges;

  // Everything a running device, a lock or an attack leaves behind.
  cloak_special_id.reset();
  stealth_active = cloak_active = detector_active = rapid_missile_active = drones_launched = false;
  cloak_upkeep_timer = cloak_duration = cloak_upkeep_interval = 0.0f;
  detector_upkeep_timer = detector_upkeep_interval = 0.0f;
  rapid_missile_upkeep_timer = rapid_missile_upkeep_interval = 0.0f;
  hardshield_timer = 0.0f;
  cloak_slot = detector_slot = rapid_missile_slot = std::nullopt;
  target_id = std::nullopt;
  disabled_timer = weapons_disabled_timer = invuln_timer = 0.0f;
  prev_fire_missile = false;
  next_missile_bank = 0;
  attacker_timer = 0.0f;
  drone_mode = DroneMode::Escort;
  drone_orbit = 0.0f;
  respawn_timer = 0.0f;
  last_attacker = std::nullopt;
  input = ShipInput{};
  // Replacing the whole AI state is also what revives the ship: its life state returns to Active
  // and any AI target is dropped.
  ai = fresh_ai_at(new_x, new_y);
}

CombatId Ship::combat_id() const {
  if (origin == ShipOrigin::Ai) return CombatId::Ai{id};
  return CombatId::Player{id};
}

// AI ships also sign their shots as BaseOwner::Player here. As reset_at keeps the counter, a
// respawned ship does not start its keys over.
FireId Ship::take_fire_id() { return FireId{BaseOwner::Player{id}, take_wrapping(shot_counter)}; }

SpecialSlot* Ship::special_at(std::optional<std::uint32_t> index) {
  // as_const selects the const overload; without it this call would recurse forever. Casting const
  // away is sound because this object is not const.
  return const_cast<SpecialSlot*>(std::as_const(*this).special_at(index));
}

const SpecialSlot* Ship::special_at(std::optional<std::uint32_t> index) const {
  if (!index || *index >= specials.size()) return nullptr;
  return &specials[*index];
}

Ship* first_ship_with_id(std::span<Ship> ships, std::uint64_t id) {
  // The explicit const span selects the other overload, as in special_at. The pointer refers into
  // the caller's list and dangles once that list reallocates.
  return const_cast<Ship*>(first_ship_with_id(std::span<const Ship>(ships), id));
}

const Ship* first_ship_with_id(std::span<const Ship> ships, std::uint64_t id) {
  const auto found =
      std::find_if(ships.begin(), ships.end(), [id](const Ship& ship) { return ship.id == id; });
  return found == ships.end() ? nullptr : &*found;
}

}  // namespace kest::core
