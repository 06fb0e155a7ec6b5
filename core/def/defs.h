#pragma once

// The definition records: what is fixed about every kind of ship, weapon,
// module, special device, station and trade good. Fields are in declaration
// order; the records own their strings and lists.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/state/one_byte_code.h"

namespace kest::core {

// A position in the world, in world units.
struct WorldPoint {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const WorldPoint&) const = default;
};

constexpr float distance_squared(WorldPoint a, WorldPoint b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// An offset in a ship's or base's own frame, in world units: negative y is
// ahead (the nose), positive x is to starboard.
struct MountPoint {
  float x = 0.0f;
  float y = 0.0f;

  // The world position of this mount on a body at (body_x, body_y) with
  // heading `heading` (radians; heading 0 faces +x).
  WorldPoint to_world(float body_x, float body_y, float heading) const;

  bool operator==(const MountPoint&) const = default;
};

// What a weapon or special device does. The alternative index is the tag.
namespace effect {
struct None {
  bool operator==(const None&) const = default;
};
// The damage record that projectiles carry (their damage_a .. damage_d).
struct Damage {
  float shield_damage = 0.0f;      // drains the shield only
  float unshielded_damage = 0.0f;  // reaches the structure only through a shield at or below 0
  float direct_damage = 0.0f;      // goes to the structure, ignoring the shield
  float normal_damage = 0.0f;      // shield first, the overflow to the structure
  bool operator==(const Damage&) const = default;
};
struct Disrupt {
  float strength = 0.0f;
  bool operator==(const Disrupt&) const = default;
};
struct Emp {
  float strength = 0.0f;
  bool operator==(const Emp&) const = default;
};
struct Recharge {
  float shield_per_energy = 0.0f;
  float structure_per_energy = 0.0f;
  bool operator==(const Recharge&) const = default;
};
struct HardShield {
  float strength = 0.0f;
  bool operator==(const HardShield&) const = default;
};
struct RapidFire {
  float reload_factor = 0.0f;
  float second_word = 0.0f;
  bool operator==(const RapidFire&) const = default;
};
}  // namespace effect

struct Effect : std::variant<effect::None, effect::Damage, effect::Disrupt, effect::Emp,
                             effect::Recharge, effect::HardShield, effect::RapidFire> {
  using None = effect::None;
  using Damage = effect::Damage;
  using Disrupt = effect::Disrupt;
  using Emp = effect::Emp;
  using Recharge = effect::Recharge;
  using HardShield = effect::HardShield;
  using RapidFire = effect::RapidFire;
  using variant::variant;

  Effect() = default;

  std::uint32_t tag() const { return static_cast<std::uint32_t>(index()); }

  // The damage a projectile of this weapon carries: the Damage payload, or
  // four zeros for every other variant.
  Damage damage_or_zero() const {
    if (const auto* damage = std::get_if<Damage>(this)) return *damage;
    return Damage{};
  }

  bool operator==(const Effect&) const = default;
};

// The kind of a special device; its value is the one-byte code.
enum class SpecialKind : std::uint8_t {
  Flare = 0,
  Pulsar = 1,
  RechargeShield = 2,
  RechargeStructure = 3,
  Mines = 4,
  Cloak = 5,
  Detector = 6,
  Stealth = 7,
  RapidMissile = 8,
  HardShield = 9,
  JumpDrive = 10,
  Drone = 11,
  DroneComputer = 12,
};
template <>
inline constexpr std::uint32_t kOneByteCodeCount<SpecialKind> = 13;

// The kind's text form ("Flare" .. "DroneComputer").
const char* special_kind_name(SpecialKind kind);

struct ShipDef {
  std::string id{};
  std::string name{};
  std::vector<std::string> denied_specials{};
  std::vector<MountPoint> gun_mounts{};
  std::vector<MountPoint> turret_mounts{};
  std::vector<MountPoint> missile_mounts{};
  std::uint64_t cost = 0;
  float acceleration = 0.0f;
  float afterburner_speed = 0.0f;
  float turn_loss = 0.0f;
  float max_speed = 0.0f;
  float turn_rate = 0.0f;
  float max_structure = 0.0f;
  float radius = 0.0f;
  std::uint16_t cargo_capacity = 0;
  std::uint8_t capital = 0;
  std::uint8_t carrier = 0;
  std::uint8_t for_sale = 0;
  std::uint8_t special_slots = 0;
  std::uint8_t max_capacitor_tier = 0;
  std::uint8_t max_generator_tier = 0;
  std::uint8_t max_shield_tier = 0;
  std::uint8_t max_gun_tier = 0;
  std::uint8_t missile_capacity = 0;
  std::uint8_t gun_slots = 0;
  std::uint8_t missile_banks = 0;
  std::uint8_t turret_slots = 0;

  // Missiles in one bank filled from this definition: missile_capacity /
  // missile_banks with the remainder dropped; 0 without banks.
  std::uint32_t missiles_per_bank() const {
    return missile_banks == 0 ? 0u : std::uint32_t{missile_capacity} / missile_banks;
  }

  bool operator==(const ShipDef&) const = default;
};

struct GunDef {
  std::string id{};
  std::string name{};
  std::uint64_t cost = 0;
  Effect effect{};
  float energy_per_shot = 0.0f;
  float lifetime = 0.0f;
  float reload = 0.0f;
  float speed = 0.0f;
  float radius = 0.0f;
  std::uint8_t tier = 0;

  bool operator==(const GunDef&) const = default;
};

struct MissileDef {
  std::string id{};
  std::string name{};
  std::uint64_t cost = 0;
  Effect effect{};
  float speed = 0.0f;
  float turn_rate = 0.0f;
  float lifetime = 0.0f;
  float reload = 0.0f;
  float radius = 0.0f;
  std::uint8_t homing = 0;

  bool operator==(const MissileDef&) const = default;
};

struct ShieldDef {
  std::string id{};
  std::string name{};
  std::uint64_t cost = 0;
  float capacity = 0.0f;
  float regen_per_second = 0.0f;
  float regen_cost_per_second = 0.0f;
  float upkeep_per_second = 0.0f;
  std::uint8_t tier = 0;

  bool operator==(const ShieldDef&) const = default;
};

struct CapacitorDef {
  std::string id{};
  std::string name{};
  std::uint64_t cost = 0;
  float capacity = 0.0f;
  std::uint8_t tier = 0;

  bool operator==(const CapacitorDef&) const = default;
};

struct GeneratorDef {
  std::string id{};
  std::string name{};
  std::uint64_t cost = 0;
  float energy_per_second = 0.0f;
  std::uint8_t tier = 0;

  bool operator==(const GeneratorDef&) const = default;
};

struct SpecialDef {
  std::string id{};
  std::string name{};
  std::uint32_t cost_is_fraction = 0;  // 1: energy_cost is a fraction of the capacitor
  float energy_cost = 0.0f;
  std::uint64_t cost = 0;
  Effect effect{};
  float chance = 0.0f;
  float radius = 0.0f;
  float end_radius = 0.0f;
  float duration = 0.0f;
  float cooldown = 0.0f;
  float interval = 0.0f;
  std::uint8_t purchasable = 0;
  SpecialKind kind = SpecialKind::Flare;
  std::uint8_t charges = 0;  // 0: unlimited

  // The energy cost in force on a ship whose capacitor holds
  // `capacitor_capacity` at most.
  float cost_in_force(float capacitor_capacity) const {
    return cost_is_fraction != 0 ? energy_cost * capacitor_capacity : energy_cost;
  }

  // Energy per second that a switched-on upkeep device drains.
  float upkeep_per_second(float capacitor_capacity) const {
    return cost_in_force(capacitor_capacity) / (interval > 0.01f ? interval : 0.01f);
  }

  // Charges of a slot fitted from this definition: `charges`, 0 meaning
  // unlimited (999).
  std::uint32_t fitted_charges() const { return charges == 0 ? 999u : charges; }

  bool operator==(const SpecialDef&) const = default;
};

struct SquadBaseDef {
  std::string id{};
  std::string name{};
  std::string shield_id{};
  std::vector<std::string> missile_ids{};
  std::vector<MountPoint> turret_mounts{};
  std::uint64_t cost = 0;
  float shield_capacity_factor = 0.0f;
  float shield_regen_factor = 0.0f;
  float aux_a = 0.0f;
  float max_structure = 0.0f;
  float aux_b = 0.0f;
  std::uint32_t destroy_value = 0;
  float radius = 0.0f;
  std::uint8_t aux_flag = 0;
  std::uint8_t aux_byte_a = 0;
  std::uint8_t aux_byte_b = 0;
  std::uint8_t aux_byte_c = 0;
  std::uint8_t aux_byte_d = 0;

  bool operator==(const SquadBaseDef&) const = default;
};

struct TradeGoodDef {
  std::string id{};
  std::string name{};
  std::uint64_t base_cost = 0;

  bool operator==(const TradeGoodDef&) const = default;
};

}  // namespace kest::core
