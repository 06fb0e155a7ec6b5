#pragma once

// A station of the zone: its guns, launchers and the hit streaks by which it
// turns on attackers.

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/ids.h"
#include "core/state/ship.h"
#include "core/util/seeded_hash.h"

namespace kest::core {

struct AggroEntry {
  std::uint32_t hits = 0;     // hits in the current streak
  float streak_start = 0.0f;  // station clock at the streak's first hit

  bool operator==(const AggroEntry&) const = default;
};

struct Station {
  BaseId id;  // looked up by seq alone
  std::string squad_base_id;
  std::string shield_id;
  std::string name;
  std::uint8_t team = 0;  // 255 = destroyed
  float x = 0.0f;
  float y = 0.0f;
  float shield = 0.0f;
  float structure = 0.0f;
  std::vector<GunSlot> turrets;
  std::vector<MissileBank> missile_banks;
  bool unlimited_ammo = false;
  float missile_timer = 0.0f;
  std::vector<std::uint64_t> kill_on_sight;
  SeededMap<std::uint64_t, AggroEntry> aggro;  // by attacker id
  float clock = 0.0f;
  std::uint32_t shot_counter = 0;

  bool operator==(const Station&) const = default;

  bool is_destroyed() const { return team == kNoTeam; }
  CombatId combat_id() const { return CombatId::Station{id}; }
};

}  // namespace kest::core
