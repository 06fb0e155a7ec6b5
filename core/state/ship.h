#pragma once

// A ship of the zone with its fitting, timers, AI bookkeeping and control
// input. The world snapshot writes the fields in its own order (see the
// protocol's field lists); the declaration order is chosen for the tick.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/def/defs.h"
#include "core/def/loadout.h"
#include "core/def/registry.h"
#include "core/state/ids.h"
#include "core/state/one_byte_code.h"

namespace kest::core {

// Who drives the ship: this client from its input, another player through
// its position buffer, or the AI (AI ships and drones).
enum class ShipOrigin : std::uint8_t { Local = 0, Remote = 1, Ai = 2 };
template <>
inline constexpr std::uint32_t kOneByteCodeCount<ShipOrigin> = 3;

// Life state of a ship. Values 1 and 2 come from the zone server and are kept
// as they are; nothing in the client produces or tests them.
enum class ShipState : std::uint8_t { Active = 0, Reserved1 = 1, Reserved2 = 2, Dead = 3 };
template <>
inline constexpr std::uint32_t kOneByteCodeCount<ShipState> = 4;

enum class DroneMode : std::uint8_t { Escort = 0, Attack = 1, Return = 2 };
template <>
inline constexpr std::uint32_t kOneByteCodeCount<DroneMode> = 3;

namespace ship_controller {
struct Player {
  bool operator==(const Player&) const = default;
};
struct Ai {
  bool operator==(const Ai&) const = default;
};
struct Drone {
  std::uint64_t owner_id = 0;
  bool operator==(const Drone&) const = default;
};
}  // namespace ship_controller

struct ShipController
    : std::variant<ship_controller::Player, ship_controller::Ai, ship_controller::Drone> {
  using Player = ship_controller::Player;
  using Ai = ship_controller::Ai;
  using Drone = ship_controller::Drone;
  using variant::variant;

  ShipController() = default;

  // The owner's ship id when this is a drone.
  std::optional<std::uint64_t> drone_owner_id() const {
    if (const auto* drone = std::get_if<Drone>(this)) return drone->owner_id;
    return std::nullopt;
  }

  bool operator==(const ShipController&) const = default;
};

// The control input of one step. The empty input has every option absent,
// zero numbers and false flags.
struct ShipInput {
  float turn = 0.0f;    // -1 steer left .. +1 steer right
  float thrust = 0.0f;  // +1 accelerate, -1 decelerate, 0 coast
  bool fire_gun = false;
  bool fire_missile = false;  // acts on the press, with prev_fire_missile
  std::optional<std::uint32_t> activate_special;
  bool afterburner = false;
  std::int8_t target_cycle = 0;                // +1 next, -1 previous, 0 none
  std::optional<float> aim;                    // turret aim when there is no target
  std::optional<std::uint32_t> select_target;  // 0 clears the lock

  bool operator==(const ShipInput&) const = default;
};

// The name the world's code uses for a ship's input.
using PlayerInput = ShipInput;

struct GunSlot {
  std::string def_id;
  float mount_x = 0.0f;
  float mount_y = 0.0f;
  float timer = 0.0f;   // seconds since the last shot
  float reload = 0.0f;  // seconds needed between shots; 0 = ready

  bool operator==(const GunSlot&) const = default;
};

struct MissileBank {
  std::string def_id;
  std::uint32_t ammo = 0;
  float timer = 0.0f;
  float reload = 0.0f;

  bool operator==(const MissileBank&) const = default;
};

struct SpecialSlot {
  std::string def_id;
  SpecialKind kind{};
  std::uint32_t charges = 0;
  std::uint32_t max_charges = 0;
  float timer = 0.0f;
  float reload = 0.0f;

  bool operator==(const SpecialSlot&) const = default;
};

// AI bookkeeping; of these the client uses only `state`.
struct AiState {
  ShipState state = ShipState::Active;
  std::optional<CombatId> ai_target;
  float ai_timer = 3.0f;
  float ai_value_a = 0.0f;
  float ai_value_b = 0.0f;
  float ai_value_c = 0.0f;
  float home_x = 0.0f;
  float home_y = 0.0f;
  float ai_sign = 1.0f;
  float ai_scale = 1.0f;
  std::uint32_t ai_counter = 0;

  bool operator==(const AiState&) const = default;
};

// Laid out for the tick: the first cache line holds what the passes over
// every ship read (identity, pose, whether it lives, its devices' flags, who
// drives it); the next lines what the first part of a ship's step reads (its
// module ids, timers and input); the rest of the fitting and the bookkeeping
// follow.
struct alignas(64) Ship {
  std::uint64_t id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  float structure = 0.0f;  // <= 0 counts as destroyed
  ShipOrigin origin = ShipOrigin::Local;
  std::uint8_t team = 0;  // 255 no team, 0 hostile to all
  bool stealth_active = false;
  bool cloak_active = false;
  bool detector_active = false;
  bool rapid_missile_active = false;
  bool drones_launched = false;
  ShipController controller;
  AiState ai;  // its life state closes the first line
  float shield = 0.0f;
  float energy = 0.0f;
  std::string ship_def_id;
  std::string shield_id;
  std::string capacitor_id;
  std::string generator_id;
  std::optional<std::string> cloak_special_id;
  std::vector<SpecialSlot> specials;
  float disabled_timer = 0.0f;
  float weapons_disabled_timer = 0.0f;
  float invuln_timer = 0.0f;
  float attacker_timer = 0.0f;
  ShipInput input;
  // Indices into `specials`; read them through the slot accessors below,
  // which treat an index outside the list as no slot.
  std::optional<std::uint32_t> cloak_slot;
  std::optional<std::uint32_t> detector_slot;
  std::optional<std::uint32_t> rapid_missile_slot;
  std::optional<std::uint32_t> target_id;
  std::string name;
  std::vector<GunSlot> guns;
  std::vector<GunSlot> turrets;
  std::vector<MissileBank> missile_banks;
  float cloak_upkeep_timer = 0.0f;
  float cloak_duration = 0.0f;  // > 0: seconds left; 0: no limit
  float cloak_upkeep_interval = 0.0f;
  float detector_upkeep_timer = 0.0f;
  float detector_upkeep_interval = 0.0f;
  float rapid_missile_upkeep_timer = 0.0f;
  float rapid_missile_upkeep_interval = 0.0f;
  float hardshield_timer = 0.0f;
  bool prev_fire_missile = false;
  std::uint8_t next_missile_bank = 0;
  bool gun_overdrive = false;
  DroneMode drone_mode = DroneMode::Escort;
  std::uint8_t drone_slot = 0;
  std::uint8_t drone_count = 1;
  float drone_orbit = 0.0f;
  float respawn_timer = 0.0f;
  std::uint32_t shot_counter = 0;
  std::optional<CombatId> drone_owner;
  std::optional<CombatId> last_attacker;
  std::string keys;

  bool operator==(const Ship&) const = default;

  // A new ship at (x, y), heading 0, at rest, full, fitted as the loadout
  // says. Unknown ship, shield, capacitor or special ids are fatal.
  static Ship from_loadout(std::uint64_t id, ShipOrigin origin, std::string name, std::uint8_t team,
                           const ShipLoadout& loadout, const DefRegistry& registry, float x,
                           float y);

  // Puts the ship back into play at (x, y) facing `heading`: at rest, full,
  // weapons ready, devices off, fresh AI values. Identity, fitting and the
  // shot counter are kept. Draws from the calling thread's generator.
  void reset_at(const DefRegistry& registry, float x, float y, float heading);

  bool is_dead() const { return ai.state == ShipState::Dead; }

  // Alive for targeting and hits: not dead and with structure left.
  bool is_live() const { return !is_dead() && structure > 0.0f; }

  // Player for a Local or Remote ship, Ai for an AI ship.
  CombatId combat_id() const;

  // The key of the ship's next shot; advances the shot counter (wrapping).
  FireId take_fire_id();

  // The running stealth or cloak, detector and rapid-missile devices; none
  // when no slot is held or the held index is outside `specials`.
  SpecialSlot* cloak_special() { return special_at(cloak_slot); }
  const SpecialSlot* cloak_special() const { return special_at(cloak_slot); }
  SpecialSlot* detector_special() { return special_at(detector_slot); }
  const SpecialSlot* detector_special() const { return special_at(detector_slot); }
  SpecialSlot* rapid_missile_special() { return special_at(rapid_missile_slot); }
  const SpecialSlot* rapid_missile_special() const { return special_at(rapid_missile_slot); }

  // The special slot at `index`; none when absent or outside the list.
  SpecialSlot* special_at(std::optional<std::uint32_t> index);
  const SpecialSlot* special_at(std::optional<std::uint32_t> index) const;
};

// The first ship in list order with this id; none when no ship has it.
Ship* first_ship_with_id(std::span<Ship> ships, std::uint64_t id);
const Ship* first_ship_with_id(std::span<const Ship> ships, std::uint64_t id);

}  // namespace kest::core
