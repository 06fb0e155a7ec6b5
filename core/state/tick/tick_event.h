#pragma once

// What happened in one simulation step, in the order it happened. The core
// never acts on these; the world turns them into node updates and messages.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/state/ids.h"

namespace kest::core {

namespace tick_event {

// A gun or turret of a ship or station fired.
struct GunFired {
  FireId fire_id;
  CombatId shooter;
  std::string def_id;  // gun definition
  float x = 0.0f;      // spawn point
  float y = 0.0f;
  float speed = 0.0f;
  float heading = 0.0f;
  bool is_turret = false;
  bool operator==(const GunFired&) const = default;
};

struct MissileFired {
  std::optional<std::uint64_t> target_id;  // ship the missile homes on
  FireId fire_id;
  CombatId shooter;
  std::string def_id;  // missile definition
  float x = 0.0f;
  float y = 0.0f;
  float speed = 0.0f;
  float heading = 0.0f;
  bool operator==(const MissileFired&) const = default;
};

enum class HitBy : std::uint8_t { Gun, Missile };

// A projectile hit a ship or station; the shield and structure are the
// target's after the hit.
template <HitBy>
struct ProjectileStruck {
  FireId fire_id;
  CombatId target;
  CombatId shooter;  // the projectile's owner
  float shield = 0.0f;
  float structure = 0.0f;
  bool hit_shield = false;  // the shield was above 0 before the hit
  bool operator==(const ProjectileStruck&) const = default;
};
using GunHit = ProjectileStruck<HitBy::Gun>;
using MissileHit = ProjectileStruck<HitBy::Missile>;

// A special device was switched on or used.
struct SpecialActivation {
  FireId fire_id;
  CombatId shooter;
  std::string def_id;  // special device definition
  float x = 0.0f;
  float y = 0.0f;
  float speed = 0.0f;
  float heading = 0.0f;
  bool operator==(const SpecialActivation&) const = default;
};

struct KillCredit {
  CombatId victim;
  std::optional<CombatId> killer;  // the victim's last attacker, if any
  std::int32_t amount = 0;
  bool operator==(const KillCredit&) const = default;
};

// A station's kill-on-sight list changed; carries the whole list after it.
struct StationAggro {
  BaseId station_id;
  std::vector<std::uint64_t> kill_on_sight;
  bool operator==(const StationAggro&) const = default;
};

// A flare drew missiles off.
struct FlareRetarget {
  FireId flare_id;
  std::vector<FireId> missiles;
  bool operator==(const FlareRetarget&) const = default;
};

struct FlareExpired {
  FireId flare_id;
  bool operator==(const FlareExpired&) const = default;
};

// A mine hit a ship or station.
struct ProjectileHit {
  FireId fire_id;
  CombatId target;
  float shield = 0.0f;
  float structure = 0.0f;
  bool operator==(const ProjectileHit&) const = default;
};

struct ShipDestroyed {
  std::string ship_def_id;
  std::uint64_t debris_id = 0;  // the wreck left behind
  std::uint64_t ship_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  std::uint8_t visual_id = 0;  // the wreck's picture variant 0-3
  bool operator==(const ShipDestroyed&) const = default;
};

struct DebrisRemoved {
  std::uint64_t debris_id = 0;
  bool operator==(const DebrisRemoved&) const = default;
};

struct StationDestroyed {
  BaseId station_id;
  CombatId killer;
  std::string squad_base_id;
  float x = 0.0f;
  float y = 0.0f;
  std::uint32_t value = 0;       // the squad base's destroy value
  std::uint8_t killer_team = 0;  // team of the fatal projectile
  std::uint8_t old_team = 0;     // the station's team before it fell
  bool operator==(const StationDestroyed&) const = default;
};

}  // namespace tick_event

struct TickEvent
    : std::variant<tick_event::GunFired, tick_event::MissileFired, tick_event::GunHit,
                   tick_event::MissileHit, tick_event::SpecialActivation, tick_event::KillCredit,
                   tick_event::StationAggro, tick_event::FlareRetarget, tick_event::FlareExpired,
                   tick_event::ProjectileHit, tick_event::ShipDestroyed, tick_event::DebrisRemoved,
                   tick_event::StationDestroyed> {
  using GunFired = tick_event::GunFired;
  using MissileFired = tick_event::MissileFired;
  using GunHit = tick_event::GunHit;
  using MissileHit = tick_event::MissileHit;
  using SpecialActivation = tick_event::SpecialActivation;
  using KillCredit = tick_event::KillCredit;
  using StationAggro = tick_event::StationAggro;
  using FlareRetarget = tick_event::FlareRetarget;
  using FlareExpired = tick_event::FlareExpired;
  using ProjectileHit = tick_event::ProjectileHit;
  using ShipDestroyed = tick_event::ShipDestroyed;
  using DebrisRemoved = tick_event::DebrisRemoved;
  using StationDestroyed = tick_event::StationDestroyed;
  using variant::variant;

  TickEvent() = default;

  bool operator==(const TickEvent&) const = default;
};

}  // namespace kest::core
