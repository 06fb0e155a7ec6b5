#pragma once

// Field lists of the game core's state records, in their declaration order,
// which is the world snapshot's wire order. The core records are described
// here, not redefined: the core does not know its wire form.
//
// Decoding also holds a decoded state to the invariants the core relies on
// (a position buffer that is a well-formed ring, active device slots that
// index the ship's special list); a state that breaks them is refused with
// `Custom`, like any other value the records cannot hold. Maps are written
// in key order, so equal states always encode to the same bytes.

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/state/game_state.h"
#include "protocol/encoding/encoding.h"
#include "protocol/records.h"

namespace kest::protocol {

// A map field: read as any map (the last value of a repeated key wins),
// written entry by entry in ascending key order.
template <class Io, class Map>
void map_field(Io& io, Map& map) {
  if constexpr (std::is_same_v<Io, Writer>) {
    std::vector<const typename Map::value_type*> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    io.write_varint(entries.size());
    for (const auto* entry : entries) io(entry->first, entry->second);
  } else {
    io(map);
  }
}

// A position buffer holds room for a full ring from its construction.
template <>
inline constexpr std::size_t wire::heap_bytes_at_construction<core::PositionBuffer> =
    core::PositionBuffer::kCapacity * sizeof(core::PoseSample);

// Reads a position buffer and refuses one that is not a ring of at most 64
// samples with `count` its length and `head` its newest sample.
void read_position_buffer(Reader& reader, core::PositionBuffer& buffer);

// Whether every active device slot of the ship indexes its special list.
bool active_slots_in_range(const core::Ship& ship);

template <class Io>
void fields(Io& io, core::PoseSample& v) {
  if constexpr (std::is_same_v<Io, Reader>) {
    // The four floats lead the record side by side, as on the wire.
    static_assert(std::is_trivially_copyable_v<core::PoseSample>);
    static_assert(offsetof(core::PoseSample, x) == 0 &&
                  offsetof(core::PoseSample, speed) == 3 * sizeof(float));
    io.read_leading_f32s(&v, 4);
    io(v.time_ms);
  } else {
    io(v.x, v.y, v.heading, v.speed, v.time_ms);
  }
}

template <class Io>
void fields(Io& io, core::PositionBuffer& v) {
  if constexpr (std::is_same_v<Io, Reader>) {
    read_position_buffer(io, v);
  } else {
    io(v.samples, v.head, v.count);
  }
}

template <class Io>
void fields(Io& io, core::GunSlot& v) {
  io(v.def_id, v.mount_x, v.mount_y, v.timer, v.reload);
}

template <class Io>
void fields(Io& io, core::MissileBank& v) {
  io(v.def_id, v.ammo, v.timer, v.reload);
}

template <class Io>
void fields(Io& io, core::SpecialSlot& v) {
  io(v.def_id, v.kind, v.charges, v.max_charges, v.timer, v.reload);
}

template <class Io>
void fields(Io& io, core::AiState& v) {
  io(v.state, v.ai_target, v.ai_timer, v.ai_value_a, v.ai_value_b, v.ai_value_c, v.home_x, v.home_y,
     v.ai_sign, v.ai_scale, v.ai_counter);
}

template <class Io>
void fields(Io& io, core::ship_controller::Drone& v) {
  io(v.owner_id);
}

template <class Io>
void fields(Io& io, core::ShipInput& v) {
  io(v.turn, v.thrust, v.fire_gun, v.fire_missile, v.activate_special, v.afterburner,
     v.target_cycle, v.aim, v.select_target);
}

template <class Io>
void fields(Io& io, core::Ship& v) {
  io(v.id, v.origin, v.name, v.team, v.ship_def_id, v.shield_id, v.capacitor_id, v.generator_id);
  io(v.x, v.y, v.heading, v.speed, v.shield, v.structure, v.energy);
  io(v.guns, v.turrets, v.missile_banks, v.specials, v.cloak_special_id);
  io(v.stealth_active, v.cloak_active, v.detector_active, v.rapid_missile_active,
     v.drones_launched);
  io(v.cloak_upkeep_timer, v.cloak_duration, v.cloak_upkeep_interval, v.detector_upkeep_timer,
     v.detector_upkeep_interval, v.rapid_missile_upkeep_timer, v.rapid_missile_upkeep_interval,
     v.hardshield_timer);
  io(v.cloak_slot, v.detector_slot, v.rapid_missile_slot, v.target_id);
  io(v.disabled_timer, v.weapons_disabled_timer, v.invuln_timer, v.prev_fire_missile,
     v.next_missile_bank, v.attacker_timer);
  io(v.ai, v.controller, v.drone_owner, v.gun_overdrive, v.drone_mode, v.drone_orbit, v.drone_slot,
     v.drone_count, v.respawn_timer, v.last_attacker, v.shot_counter, v.input, v.keys);
  if constexpr (std::is_same_v<Io, Reader>) {
    if (io.ok() && !active_slots_in_range(v)) io.fail(DecodeError::Custom);
  }
}

template <class Io>
void fields(Io& io, core::AggroEntry& v) {
  io(v.hits, v.streak_start);
}

template <class Io>
void fields(Io& io, core::Station& v) {
  io(v.id, v.squad_base_id, v.shield_id, v.name, v.team, v.x, v.y, v.shield, v.structure, v.turrets,
     v.missile_banks, v.unlimited_ammo, v.missile_timer, v.kill_on_sight);
  map_field(io, v.aggro);
  io(v.clock, v.shot_counter);
}

template <class Io>
void fields(Io& io, core::projectile_kind::Missile& v) {
  io(v.target, v.turn_rate);
}

template <class Io>
void fields(Io& io, core::projectile_kind::Mine& v) {
  io(v.arming, v.arm_timer);
}

template <class Io>
void fields(Io& io, core::projectile_kind::Flare& v) {
  io(v.capture_chance, v.interval, v.timer);
}

template <class Io>
void fields(Io& io, core::projectile_kind::Pulsar& v) {
  io(v.ring_radius, v.growth, v.max_radius, v.hit);
}

template <class Io>
void fields(Io& io, core::Projectile& v) {
  io(v.fire_id, v.def_id, v.owner, v.team, v.x, v.y, v.heading, v.speed, v.age, v.lifetime,
     v.radius, v.damage_a, v.damage_b, v.damage_c, v.damage_d, v.kind);
}

template <class Io>
void fields(Io& io, core::Debris& v) {
  io(v.id, v.visual_id, v.ship_def_id, v.x, v.y, v.heading, v.created_ms);
}

template <class Io>
void fields(Io& io, core::PlayerEntry& v) {
  io(v.id, v.name, v.team, v.score, v.bounty, v.kills, v.deaths, v.funds, v.hangar,
     v.selected_slot);
  map_field(io, v.module_inventory);
  io(v.squad_name, v.squad_leader, v.email, v.last_zone, v.last_station, v.session_timestamp);
}

template <class Io>
void fields(Io& io, core::GameState& v) {
  map_field(io, v.players);
  io(v.ships, v.projectiles, v.stations);
  map_field(io, v.position_buffers);
  io(v.debris, v.next_debris_id, v.tick_count, v.time_ms);
  map_field(io, v.id_map);
}

}  // namespace kest::protocol
