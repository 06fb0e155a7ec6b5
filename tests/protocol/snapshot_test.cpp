/*
 * Checks the byte form of a whole game state from both ends. `small_snapshot` spells out the bytes
 * as labelled segments and `small_state` builds the same state as a value, so a change to one
 * needs the matching change to the other. Most of the failure tests swap segments through
 * `replaced`, decode the result and compare the error. Further tests decode position buffers
 * alone, read the allocator's record around a decode, and decode over a state that is already
 * filled. `expect_same_state` is the common comparison; it matches maps by content, not by order.
 */
#include "protocol/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/state_fields.h"
#include "tests/support/busy_state.h"
#include "tests/support/recording_allocator.h"
#include "tests/support/snapshot_zone.h"
#include "wire_test_support.h"

namespace kest::protocol {
namespace {

using core::BaseId;
using core::BaseOwner;
using core::CombatId;

// f32 bit patterns, little-endian.
const Bytes f0{0x00, 0x00, 0x00, 0x00};
// 1.0f has the bit pattern 0x3f800000, so with the lowest byte first it reads 00 00 80 3f. The
// sign is the top bit of the last byte, which is why -1.0f differs from it only in 0xbf.
const Bytes f_one{0x00, 0x00, 0x80, 0x3f};
const Bytes f_minus_one{0x00, 0x00, 0x80, 0xbf};
const Bytes f_half{0x00, 0x00, 0x00, 0x3f};
const Bytes f_two{0x00, 0x00, 0x00, 0x40};

// One labelled stretch of the wire bytes. A label may cover several fields in a row, and a
// replacement swaps the whole stretch, so it has to supply bytes for each of those fields. Labels
// must stay unique, because the lookup stops at the first match.
struct Segment {
  std::string label;
  Bytes bytes;
};

// A small snapshot with one record of every kind, written by hand field by
// field; the labels let a test replace one field.
std::vector<Segment> small_snapshot() {
  // The segments stand in wire order, since joining them is what makes the snapshot. Unsigned
  // integers are varints: 300 is ac 02, as 0x2c + 2 * 128 = 300. The player's counters and funds
  // are zigzag coded, so -1, 3, 0, 1 and -2 become 01 06 00 02 03. Lists, maps and strings start
  // with their length, options with a tag of 0 or 1, and variants with their index.
  return {
      {"players", {0x01, 0x07}},
      {"player.id name team", {0x07, 0x02, 'A', 'l', 0x02}},
      {"player.counters funds", {0x01, 0x06, 0x00, 0x02, 0x03}},
      {"player.hangar", {0x01, 0x01, 's', 0x00, 0x00, 0x00, 0x01, 0x01, 'g', 0x00, 0x01, 0x01, 'm', 0x03, 0x00, 0x00}},
      {"player.selected_slot", {0x01}},
      {"player.module_inventory", {0x01, 0x03, 'g', 'u', 'n', 0x01, 0x05, 'l', 'a', 's', 'e', 'r'}},
      {"player.optional texts", {0x01, 0x01, 'S', 0x00, 0x00, 0x00, 0x01, 0x02, 'B', 'a'}},
      {"player.session_timestamp", {0xac, 0x02}},

      {"ships", {0x01}},
      {"ship.id", {0x09}},
      {"ship.origin", {0x01}},
      {"ship.name team", {0x02, 'B', 'o', 0xff}},
      {"ship.module ids", {0x02, 'h', 's', 0x00, 0x00, 0x00}},
      {"ship.pose", cat({f_one, {0x00, 0x00, 0x00, 0xc0}, f_half, f0})},
      {"ship.points", {0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0xc8, 0x42, 0x00, 0x00, 0x80, 0x3e}},
      {"ship.guns", cat({{0x01, 0x05, 'l', 'a', 's', 'e', 'r'}, f_one, f_minus_one, f0, f_half})},
      {"ship.turrets", {0x00}},
      {"ship.missile_banks", cat({{0x01, 0x05, 's', 'e', 'e', 'k', '2', 0x04}, f0, f_two})},
      {"ship.specials", cat({{0x01, 0x06, 'c', 'l', 'o', 'a', 'k', '1', 0x05, 0x02, 0x03}, f0, f_one})},
      {"ship.cloak_special_id", {0x01, 0x06, 'c', 'l', 'o', 'a', 'k', '1'}},
      {"ship.flags", {0x00, 0x01, 0x00, 0x00, 0x01}},
      {"ship.upkeep timers", cat({f_one, f0, f0, f0, f0, f0, f0, f0})},
      {"ship.cloak_slot", {0x01, 0x00}},
      {"ship.detector_slot", {0x00}},
      {"ship.rapid_missile_slot", {0x00}},
      {"ship.target_id", {0x01, 0x85, 0x80, 0x80, 0x80, 0x08}},
      {"ship.disable timers", cat({f0, f_two, f0})},
      {"ship.prev_fire_missile next_missile_bank", {0x01, 0x00}},
      {"ship.attacker_timer", f0},
      {"ship.ai.state", {0x03}},
      {"ship.ai.ai_target", {0x01, 0x03, 0x4d}},
      {"ship.ai.values", cat({{0x00, 0x00, 0x40, 0x40}, f0, f0, f0, f0, f0, f_minus_one, f_one})},
      {"ship.ai.ai_counter", {0x00}},
      {"ship.controller", {0x02, 0xac, 0x02}},
      {"ship.drone_owner", {0x01, 0x01, 0xac, 0x02}},
      {"ship.gun_overdrive", {0x01}},
      {"ship.drone_mode", {0x02}},
      {"ship.drone_orbit slot count respawn", cat({f0, {0x01, 0x02}, f0})},
      {"ship.last_attacker", {0x01, 0x02, 0x03, 0x07, 0x03}},
      {"ship.shot_counter", {0x80, 0x01}},
      {"ship.input", cat({f_minus_one, f_one, {0x01, 0x00, 0x01, 0x00, 0x01, 0xff, 0x01}, f_half, {0x00}})},
      {"ship.keys", {0x02, 'S', 'U'}},

      {"projectiles", {0x02}},
      {"missile.fire_id def_id owner team", {0x01, 0x09, 0x01, 0x05, 's', 'e', 'e', 'k', '2', 0x01, 0x09, 0x02}},
      {"missile.motion", cat({f_one,
                              f0,
                              f0,
                              {0x00, 0x00, 0xc8, 0x42},
                              f0,
                              {0x00, 0x00, 0xa0, 0x40},
                              f0,
                              {0x00, 0x00, 0x20, 0x41},
                              f0,
                              f0,
                              f0})},
      {"missile.kind", cat({{0x01, 0x01, 0x03, 0x4d}, f_two})},
      {"pulsar.fire_id def_id owner team", {0x00, 0x00, 0x00, 0x00, 0xff}},
      {"pulsar.motion", cat({f0, f0, f0, f0, {0xff, 0xff, 0x7f, 0x7f}, f0, f0, f0, f0, f0, f0})},
      {"pulsar.kind", cat({{0x04}, f0, f_one, f0, {0x02, 0x01, 0x01, 0x02, 0x02, 0x02, 0x05}})},

      {"stations", {0x01}},
      {"station.id", {0x02, 0x02, 0x05}},
      {"station.ids name team", {0x01, 'b', 0x02, 's', 'h', 0x00, 0x03}},
      {"station.points", cat({f0, f0, f0, {0x00, 0x00, 0x48, 0x42}})},
      {"station.turrets", cat({{0x01, 0x01, 't'}, f0, f0, f0, f0})},
      {"station.missile_banks", {0x00}},
      {"station.unlimited_ammo", {0x01}},
      {"station.missile_timer", f_half},
      {"station.kill_on_sight", {0x02, 0x09, 0xac, 0x02}},
      {"station.aggro", cat({{0x01, 0x09, 0x02}, f_one})},
      {"station.clock shot_counter", cat({f0, {0x00}})},

      {"position_buffers", {0x01, 0x09}},
      {"buffer.samples", cat({{0x02}, f_one, f0, f0, f0, {0xe8, 0x07}, f_two, f0, f0, f0, {0xd0, 0x0f}})},
      {"buffer.head", {0x01}},
      {"buffer.count", {0x02}},

      {"debris", cat({{0x01, 0x04, 0x03, 0x02, 'h', 's'}, f0, f0, f0, {0xd0, 0x0f}})},
      {"next_debris_id", {0x05}},
      {"tick_count", {0xac, 0x02}},
      {"time_ms", {0x80, 0x80, 0x80, 0x80, 0x10}},
      {"id_map", {0x01, 0x01, 0x02}},
  };
}

Bytes join(const std::vector<Segment>& segments) {
  Bytes out;
  for (const auto& s : segments) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
  return out;
}

// The small snapshot with some of its segments replaced, cut off after the
// segment `last` when one is named.
Bytes replaced(const std::vector<Segment>& replacements, const std::string& last = "") {
  // Works on a fresh list for each call, so replacements in one case do not leak into the next.
  auto segments = small_snapshot();
  // An unknown label is reported by the EXPECT, which does not stop the function, so the end
  // iterator still comes back to the caller.
  const auto find = [&](const std::string& label) {
    const auto it = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.label == label; });
    EXPECT_NE(it, segments.end()) << label;
    return it;
  };
  for (const auto& r : replacements) {
    // The check against the end keeps a mistyped label, already reported by `find`, from being
    // dereferenced here.
    if (const auto it = find(r.label); it != segments.end()) it->bytes = r.bytes;
  }
  // The `+ 1` keeps the segment `last` itself, so the input ends right after its bytes.
  if (!last.empty()) segments.erase(find(last) + 1, segments.end());
  return join(segments);
}

// The state the small snapshot holds.
core::GameState small_state() {
  // Fields not set below travel with their defaults, and those are not all zero: `ship.ai.values`
  // starts with 3.0 and ends with 1.0 although only `ai_sign` is assigned here. Changing a default
  // in the core types therefore changes the expected bytes too.
  core::GameState state;

  core::PlayerEntry player = core::PlayerEntry::with_id(7);
  player.name = "Al";
  player.team = 2;
  player.score = -1;
  player.bounty = 3;
  player.deaths = 1;
  player.funds = -2;
  core::ShipLoadout loadout;
  loadout.ship_def_id = "s";
  loadout.guns = {"g"};
  loadout.missiles = {{"m", 3}};
  player.hangar = {loadout};
  player.selected_slot = 1;
  player.module_inventory = {{"gun", {"laser"}}};
  player.squad_name = "S";
  player.last_station = "Ba";
  player.session_timestamp = 300;
  // The map key and the entry's own id are separate on the wire, which is why 07 appears both at
  // the end of "players" and at the start of the next segment.
  state.players.emplace(7, player);

  core::Ship ship;
  ship.id = 9;
  ship.origin = core::ShipOrigin::Remote;
  ship.name = "Bo";
  // The team is a single raw byte, so 255 is written as ff; as a varint it would take two bytes,
  // ff 01.
  ship.team = 255;
  ship.ship_def_id = "hs";
  ship.x = 1.0f;
  ship.y = -2.0f;
  ship.heading = 0.5f;
  ship.shield = 10.0f;
  ship.structure = 100.0f;
  ship.energy = 0.25f;
  ship.guns = {{"laser", 1.0f, -1.0f, 0.0f, 0.5f}};
  ship.missile_banks = {{"seek2", 4, 0.0f, 2.0f}};
  ship.specials = {{"cloak1", core::SpecialKind::Cloak, 2, 3, 0.0f, 1.0f}};
  ship.cloak_special_id = "cloak1";
  ship.cloak_active = true;
  ship.drones_launched = true;
  ship.cloak_upkeep_timer = 1.0f;
  // Slot 0 is the one special added above. A slot has to lie inside that list, or the decode
  // refuses the ship.
  ship.cloak_slot = 0;
  // The high bit is set so that the varint needs its full five bytes: 85 80 80 80 08 is 5 + (8 <<
  // 28).
  ship.target_id = 0x80000005u;
  ship.weapons_disabled_timer = 2.0f;
  ship.prev_fire_missile = true;
  ship.ai.state = core::ShipState::Dead;
  ship.ai.ai_target = CombatId::Ai{77};
  ship.ai.ai_sign = -1.0f;
  ship.controller = core::ShipController::Drone{300};
  ship.drone_owner = CombatId::Player{300};
  ship.gun_overdrive = true;
  ship.drone_mode = core::DroneMode::Return;
  ship.drone_slot = 1;
  ship.drone_count = 2;
  // Four nested choices in five bytes, 01 02 03 07 03: the option is present, the attacker is
  // variant 2 (a station), its owner is variant 3 (a zone), the zone is 7 and the base number is
  // 3.
  ship.last_attacker = CombatId::Station{BaseId{BaseOwner::Zone{7}, 3}};
  ship.shot_counter = 128;
  // `activate_special` holds slot 0, which is written 01 00 and so differs from an absent slot, a
  // lone 00. `target_cycle` is one signed byte, so -1 is ff and not a zigzag 01.
  ship.input = {.turn = -1.0f,
                .thrust = 1.0f,
                .fire_gun = true,
                .fire_missile = false,
                .activate_special = 0,
                .afterburner = true,
                .target_cycle = -1,
                .aim = 0.5f,
                .select_target = std::nullopt};
  ship.keys = "SU";
  state.ships.push_back(ship);

  core::Projectile missile;
  missile.fire_id = BaseId{BaseOwner::Player{9}, 1};
  missile.def_id = "seek2";
  missile.owner = CombatId::Player{9};
  missile.team = 2;
  missile.x = 1.0f;
  missile.speed = 100.0f;
  missile.lifetime = 5.0f;
  missile.damage_a = 10.0f;
  missile.kind = core::ProjectileKind::Missile{CombatId::Ai{77}, 2.0f};
  state.projectiles.push_back(missile);
  core::Projectile pulsar;
  pulsar.team = 255;
  // This leaves the largest finite float, 0x7f7fffff, as the fifth float of the motion segment;
  // the others stay 0.
  pulsar.mark_spent();
  pulsar.kind = core::ProjectileKind::Pulsar{
      0.0f, 1.0f, 0.0f, {CombatId::Player{1}, CombatId::Station{BaseId{BaseOwner::Squad{2}, 5}}}};
  state.projectiles.push_back(pulsar);

  core::Station station;
  station.id = BaseId{BaseOwner::Squad{2}, 5};
  station.squad_base_id = "b";
  station.shield_id = "sh";
  station.team = 3;
  station.structure = 50.0f;
  station.turrets = {{"t", 0.0f, 0.0f, 0.0f, 0.0f}};
  station.unlimited_ammo = true;
  station.missile_timer = 0.5f;
  station.kill_on_sight = {9, 300};
  station.aggro.emplace(9, core::AggroEntry{2, 1.0f});
  state.stations.push_back(station);

  core::PositionBuffer buffer;
  // Two pushes into an empty buffer leave `head` at 1, the newest sample, and `count` at 2. The
  // times 1000 and 2000 take two varint bytes each, e8 07 and d0 0f.
  buffer.push({1.0f, 0.0f, 0.0f, 0.0f, 1000});
  buffer.push({2.0f, 0.0f, 0.0f, 0.0f, 2000});
  state.position_buffers.emplace(9, buffer);

  state.debris.push_back({4, 3, "hs", 0.0f, 0.0f, 0.0f, 2000});
  state.next_debris_id = 5;
  state.tick_count = 300;
  // One more than 32 bits can hold, so a time narrowed to 32 bits on either side would come back
  // as 0.
  state.time_ms = std::uint64_t{1} << 32;
  state.id_map.emplace(1, 2);
  return state;
}

// Map equality by content. The library's own comparison of two unordered maps
// assumes both hash alike, which maps with their own hash seeds do not.
template <class Map, class Equal>
bool same_entries(const Map& a, const Map& b, Equal equal) {
  // With equal sizes and unique keys, finding each entry of `a` in `b` is enough; without this
  // check, extra entries in `b` would go unnoticed.
  if (a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](const auto& entry) {
    const auto it = b.find(entry.first);
    return it != b.end() && equal(entry.second, it->second);
  });
}

template <class Map>
bool same_entries(const Map& a, const Map& b) {
  return same_entries(a, b, std::equal_to<>{});
}

// The parameters are copies because the aggro maps are emptied here: they are compared by content
// first, then cleared so that the `==` on the rest does not compare two unordered maps.
bool same_station(core::Station a, core::Station b) {
  const bool same_aggro = same_entries(a.aggro, b.aggro);
  a.aggro.clear();
  b.aggro.clear();
  return same_aggro && a == b;
}

// Uses EXPECT throughout, so one run reports each part that differs and not just the first.
void expect_same_state(const core::GameState& a, const core::GameState& b) {
  EXPECT_TRUE(same_entries(a.players, b.players));
  EXPECT_TRUE(a.ships == b.ships);
  EXPECT_TRUE(a.projectiles == b.projectiles);
  // The form of `std::equal` with both ends also fails when the station counts differ.
  EXPECT_TRUE(std::equal(a.stations.begin(), a.stations.end(), b.stations.begin(), b.stations.end(), same_station));
  EXPECT_TRUE(same_entries(a.position_buffers, b.position_buffers));
  EXPECT_TRUE(a.debris == b.debris);
  EXPECT_EQ(a.next_debris_id, b.next_debris_id);
  EXPECT_EQ(a.tick_count, b.tick_count);
  EXPECT_EQ(a.time_ms, b.time_ms);
  EXPECT_TRUE(same_entries(a.id_map, b.id_map));
}

// The ten bytes are six empty counts (players, ships, projectiles, stations, position buffers,
// debris), three zero numbers (next debris id, tick count, time) and the empty id map. The second
// input adds bytes after the snapshot, which the decode ignores.
TEST(SnapshotGolden, SmallestSnapshotIsTenZeroBytes) {
  const Bytes zeros(10, 0x00);
  EXPECT_EQ(hex(encode_snapshot(core::GameState{})), hex(zeros));
  for (const Bytes& bytes : {zeros, cat({zeros, {0x01, 0xff}})}) {
    const auto decoded = decode_snapshot(bytes);
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    expect_same_state(*decoded, core::GameState{});
  }
}

// Checks the encoder and the decoder separately against bytes written by hand; a round trip alone
// would pass if both sides made the same mistake. The hex strings make a mismatch readable.
TEST(SnapshotGolden, SmallSnapshotMatchesTheHandWrittenBytes) {
  const Bytes bytes = join(small_snapshot());
  EXPECT_EQ(hex(encode_snapshot(small_state())), hex(bytes));
  for (const Bytes& input : {bytes, cat({bytes, {0x00, 0x07}})}) {
    const auto decoded = decode_snapshot(input);
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    expect_same_state(*decoded, small_state());
  }
}

TEST(SnapshotDecode, EveryPrefixRunsOutOfInput) {
  expect_every_prefix_truncated<core::GameState>(join(small_snapshot()));
}

// One field of the small snapshot replaced; nullopt means it still decodes.
struct FieldCase {
  // Names the segment to replace, and also heads the trace message of the case.
  const char* label;
  Bytes bytes;
  std::optional<DecodeError> error;
};

void expect_field_cases(const std::vector<FieldCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " = " + hex(c.bytes));
    // The other segments stay intact around the replaced one, so a case with an error stops at its
    // own bad bytes, and a case without one must leave the reader in step for the fields that
    // follow.
    const auto decoded = decode_snapshot(replaced({{c.label, c.bytes}}));
    if (c.error) {
      // Stops the helper when the decode succeeded, since `error()` may only be read when there is
      // no value.
      ASSERT_FALSE(decoded.has_value());
      EXPECT_EQ(decoded.error(), *c.error);
    } else {
      EXPECT_TRUE(decoded.has_value()) << decoded.error();
    }
  }
}

// Several cases sit on both sides of a limit: origin 2 and special kind 0x0c decode, while 3 and
// 0x0d are refused. When a new variant is added at the end of such a type, both cases have to move
// up by one.
TEST(SnapshotDecode, BadValuesFailAtEveryDepth) {
  // Builds the whole one-element list around the kind byte, so an accepted kind leaves the
  // following fields aligned.
  const auto special = [](std::uint8_t kind) {
    return cat({{0x01, 0x06, 'c', 'l', 'o', 'a', 'k', '1', kind, 0x02, 0x03}, f0, f_one});
  };
  // The varint limits follow from seven bits a byte. Four bytes carry 28 bits, so the fifth byte
  // of a 32-bit value may reach 0x0f, and 0x1f is too wide. Nine bytes carry 63 bits, so the tenth
  // byte of a 64-bit value may be 1 but not 2.
  expect_field_cases({
      {"ship.origin", {0x03}, DecodeError::Custom},
      {"ship.origin", {0x02}, std::nullopt},
      {"ship.ai.state", {0x04}, DecodeError::Custom},
      {"ship.controller", {0x03}, DecodeError::Custom},
      {"ship.controller", {0x01}, std::nullopt},
      {"ship.drone_mode", {0x03}, DecodeError::Custom},
      {"ship.specials", special(0x0d), DecodeError::Custom},
      {"ship.specials", special(0x0c), std::nullopt},
      {"ship.last_attacker", {0x01, 0x04}, DecodeError::Custom},
      {"ship.ai.ai_target", {0x01, 0x02, 0x04}, DecodeError::Custom},
      {"missile.kind", {0x05}, DecodeError::Custom},
      {"pulsar.kind", cat({{0x04}, f0, f_one, f0, {0x01, 0x04}}), DecodeError::Custom},
      {"station.id", {0x04, 0x02, 0x05}, DecodeError::Custom},
      {"ship.flags", {0x00, 0x02, 0x00, 0x00, 0x01}, DecodeError::BadBool},
      {"station.unlimited_ammo", {0x02}, DecodeError::BadBool},
      {"ship.cloak_special_id", {0x02}, DecodeError::BadOption},
      {"ship.input", cat({f0, f0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x02}}), DecodeError::BadOption},
      {"player.optional texts", {0x03}, DecodeError::BadOption},
      {"player.id name team", {0x07, 0x02, 0xc3, 0x28, 0x02}, DecodeError::BadUtf8},
      {"player.module_inventory", {0x01, 0x01, 0xfe, 0x00}, DecodeError::BadUtf8},
      {"ship.keys", {0x02, 0xff, 'U'}, DecodeError::BadUtf8},
      {"ship.target_id", {0x01, 0xff, 0xff, 0xff, 0xff, 0x1f}, DecodeError::BadVarint},
      {"tick_count", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}, DecodeError::BadVarint},
      {"tick_count", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, std::nullopt},
      {"ship.name team", {0x02, 'B', 'o', 0x00}, std::nullopt},
  });
}

// The byte ff has to become -1: read as unsigned it would be 255, and read as zigzag it would be
// -128.
TEST(SnapshotDecode, TargetCycleByteIsSigned) {
  const auto decoded =
      decode_snapshot(replaced({{"ship.input", cat({f0, f0, {0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00}})}}));
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(decoded->ships.at(0).input.target_cycle, -1);
}

TEST(SnapshotDecode, RepeatedMapKeysKeepTheLastEntry) {
  auto segments = small_snapshot();
  // The player entry is segments 1 to 7; a second entry for key 7 follows it,
  // named "Zed".
  Bytes first_entry;
  for (std::size_t i = 1; i <= 7; ++i) {
    first_entry.insert(first_entry.end(), segments[i].bytes.begin(), segments[i].bytes.end());
    // The bytes move into segment 0 below, so the old segments are emptied to keep `join` from
    // writing them a second time.
    segments[i].bytes.clear();
  }
  // The first four bytes of the entry are the id, the name length and "Al". The copy starts after
  // them, at the team, so the second entry differs from the first in its name only.
  const Bytes second_entry = cat({{0x07, 0x03, 'Z', 'e', 'd'}, Bytes(first_entry.begin() + 4, first_entry.end())});
  // A count of 2, then key, entry, key, entry.
  segments[0].bytes = cat({{0x02, 0x07}, first_entry, {0x07}, second_entry});
  const auto decoded = decode_snapshot(join(segments));
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  ASSERT_EQ(decoded->players.size(), 1u);
  EXPECT_EQ(decoded->players.at(7).name, "Zed");
  EXPECT_EQ(decoded->players.at(7).session_timestamp, 300u);
}

// A ship's active device slots index its special list, which holds one slot.
TEST(SnapshotDecode, RefusesActiveSlotsOutsideTheSpecialList) {
  // The five-byte slot is 4294967295, for which a bounds check that first adds one in 32 bits
  // would wrap to 0. Slot 0 is accepted as the rapid missile slot although the special there is a
  // cloak, so the check is on the range and not on the kind.
  expect_field_cases({
      {"ship.cloak_slot", {0x01, 0x01}, DecodeError::Custom},
      {"ship.detector_slot", {0x01, 0x05}, DecodeError::Custom},
      {"ship.rapid_missile_slot", {0x01, 0xff, 0xff, 0xff, 0xff, 0x0f}, DecodeError::Custom},
      {"ship.rapid_missile_slot", {0x01, 0x00}, std::nullopt},
      {"ship.cloak_slot", {0x00}, std::nullopt},
      // The step ignores an activation slot outside the list, so it may travel.
      {"ship.input", cat({f0, f0, {0x00, 0x00, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00}}), std::nullopt},
  });
}

// A sample count of n followed by `present` samples at times 0, 1, 2, ...
Bytes pose_samples(std::uint64_t n, std::size_t present) {
  // `n` and `present` are separate so that a count can promise more samples than follow it.
  Bytes out;
  Writer(out).write_varint(n);
  for (std::size_t i = 0; i < present; ++i) {
    // Sixteen zero bytes are the four floats of a sample, each 0.0.
    out.insert(out.end(), 16, 0x00);
    // A time below 128 is its own one-byte varint, so `present` must not exceed 128.
    out.push_back(static_cast<std::uint8_t>(i));
  }
  return out;
}

// A position buffer is a ring of at most 64 samples whose `count` is its
// length and whose `head` is its newest sample: the last one until the ring is
// full, anywhere once it is.
TEST(SnapshotDecode, RefusesPositionBuffersThatAreNotARing) {
  // The cases with 2 samples vary head and count one at a time around the valid pair 1 and 2. With
  // 64 samples the ring is full, so head 5 is valid, but 64 lies past the last index.
  const struct {
    std::size_t samples;
    std::uint8_t head;
    std::uint8_t count;
    std::optional<DecodeError> error;
  } cases[] = {
      {0, 0, 0, std::nullopt},          {0, 1, 0, DecodeError::Custom},   {2, 1, 2, std::nullopt},
      {2, 0, 2, DecodeError::Custom},   {2, 1, 3, DecodeError::Custom},   {2, 1, 64, DecodeError::Custom},
      {64, 63, 64, std::nullopt},       {64, 5, 64, std::nullopt},        {64, 64, 64, DecodeError::Custom},
      {64, 5, 63, DecodeError::Custom}, {65, 5, 65, DecodeError::Custom},
  };
  for (const auto& c : cases) {
    // The conversion to int prints the number; a `uint8_t` would be streamed as a character.
    SCOPED_TRACE(::testing::Message() << c.samples << " samples, head " << int{c.head} << ", count " << int{c.count});
    const auto decoded = decode_snapshot(replaced({{"buffer.samples", pose_samples(c.samples, c.samples)},
                                                   {"buffer.head", {c.head}},
                                                   {"buffer.count", {c.count}}}));
    if (c.error) {
      ASSERT_FALSE(decoded.has_value());
      EXPECT_EQ(decoded.error(), *c.error);
    } else {
      ASSERT_TRUE(decoded.has_value()) << decoded.error();
      const auto& buffer = decoded->position_buffers.at(9);
      EXPECT_EQ(buffer.samples.size(), c.samples);
      EXPECT_EQ(buffer.head, c.head);
    }
  }
}

// The samples of a ring, whose times may take any form a 64-bit varint can
// take, decode to the same values at the end of the input and with more
// after them; a bad time among them fails the ring.
TEST(SnapshotDecode, PoseSampleTimesDecodeInEveryVarintForm) {
  const struct {
    const char* label;
    Bytes time;
    std::optional<std::uint64_t> value;  // absent: fails with BadVarint
  } forms[] = {
      {"one byte", {0x05}, 5},
      {"four bytes", {0xc0, 0x96, 0xb1, 0x02}, 5'000'000},
      {"eight bytes", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, (std::uint64_t{1} << 56) - 1},
      {"nine bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, std::uint64_t{1} << 56},
      {"ten bytes", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, ~std::uint64_t{0}},
      {"over-long", {0x85, 0x80, 0x00}, 5},
      {"too long", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}, {}},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.label);
    // Three samples, the odd time in the middle, then head 2 and count 3.
    const auto sample = [](float x, const Bytes& time) {
      // Writes the four floats through the Writer and appends the time by hand, because an encoder
      // would not produce the over-long or too long forms.
      Bytes out;
      {
        Writer writer(out);
        writer(x, 0.5f, -1.0f, 300.0f);
      }
      return cat({out, time});
    };
    // The odd time sits between two plain samples: if its length were misjudged, the third sample,
    // the head and the count would be read from the wrong offset.
    const Bytes ring = cat({{0x03}, sample(1.0f, {0x01}), sample(2.0f, form.time), sample(3.0f, {0x7f}), {0x02, 0x03}});
    // Thirty bytes exceed the longest possible sample, 16 bytes of floats plus a ten-byte time. So
    // the same ring is read once with little input left after it and once with plenty.
    for (const Bytes& input : {ring, cat({ring, Bytes(30, 0xff)})}) {
      const auto decoded = decode_value<core::PositionBuffer>(input);
      if (!form.value) {
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error(), DecodeError::BadVarint);
        continue;
      }
      ASSERT_TRUE(decoded.has_value()) << decoded.error();
      const std::vector<core::PoseSample> expected = {
          {1.0f, 0.5f, -1.0f, 300.0f, 1}, {2.0f, 0.5f, -1.0f, 300.0f, *form.value}, {3.0f, 0.5f, -1.0f, 300.0f, 127}};
      EXPECT_EQ(decoded->samples, expected);
      EXPECT_EQ(decoded->head, 2u);
    }
    // Left out for the bad form, because a prefix that already contains its tenth byte fails with
    // BadVarint and not for want of input.
    if (form.value) expect_every_prefix_truncated<core::PositionBuffer>(ring);
  }
}

// Full rings whose times change their varint length in runs and singly:
// each sample keeps its own time, wherever a run of one length starts, ends
// or meets the end of the input.
TEST(SnapshotDecode, PoseRingsWhoseTimesChangeLengthDecodeEverySample) {
  // Named after their varint lengths: 5 takes one byte, 300 two, 5,000,000 four, 2^55 + 3 eight,
  // and the largest 64-bit value ten.
  const std::uint64_t one = 5, two = 300, four = 5'000'000, eight = (std::uint64_t{1} << 55) + 3,
                      ten = ~std::uint64_t{0};
  const struct {
    const char* label;
    std::vector<std::uint64_t> pattern;  // repeated to fill the ring
  } rings[] = {
      {"one length throughout", {four}},
      {"alternating lengths", {one, two}},
      {"runs of lengths", {one, one, one, four, four, four, four, four, eight, eight, two}},
      {"a long varint among short ones", {two, two, two, two, two, ten, two, two}},
      {"a run broken by a lone other length", {four, four, four, four, four, four, one}},
  };
  for (const auto& ring : rings) {
    SCOPED_TRACE(ring.label);
    core::PositionBuffer buffer;
    for (std::size_t i = 0; i < core::PositionBuffer::kCapacity; ++i) {
      const float f = static_cast<float>(i);
      // The floats depend on `i`, so a sample stored at the wrong place shows up. Flipping the
      // lowest bit for odd `i` makes neighbouring times differ without changing their length: 300
      // becomes 301, still two bytes.
      buffer.push({f, -f, 0.5f * f, 100.0f + f, ring.pattern[i % ring.pattern.size()] ^ (i % 2)});
    }
    const Bytes bytes = encode_value(buffer);
    for (const Bytes& input : {bytes, cat({bytes, Bytes(30, 0xff)})}) {
      const auto decoded = decode_value<core::PositionBuffer>(input);
      ASSERT_TRUE(decoded.has_value()) << decoded.error();
      EXPECT_EQ(decoded->samples, buffer.samples);
      EXPECT_EQ(decoded->head, buffer.head);
    }
    expect_every_prefix_truncated<core::PositionBuffer>(bytes);
  }
}

// Hostile counts at several depths, each followed by the elements that are
// really there and then the end of input: the decode runs out of input
// without any allocation near the size the count asks for.
TEST(SnapshotDecode, HugeCountsNeverSizeAnAllocation) {
  const Bytes trillion{0x80, 0xa0, 0x94, 0xa5, 0x8d, 0x1d};  // 10^12
  const Bytes million{0xc0, 0x84, 0x3d};                     // 10^6
  const struct {
    const char* label;
    Bytes bytes;
    // The segment after which the input is cut, so that the elements run out where the count
    // promises more.
    const char* last;
    DecodeError error;
  } cases[] = {
      {"players", cat({trillion, {0x07}}), "player.session_timestamp", DecodeError::UnexpectedEnd},
      {"ships", trillion, "ship.keys", DecodeError::UnexpectedEnd},
      {"ship.guns", cat({million, {0x05, 'l', 'a', 's', 'e', 'r'}, f_one, f_minus_one, f0, f_half}), "ship.guns",
       DecodeError::UnexpectedEnd},
      {"player.module_inventory", cat({million, {0x03, 'g', 'u', 'n', 0x01, 0x05, 'l', 'a', 's', 'e', 'r'}}),
       "player.module_inventory", DecodeError::UnexpectedEnd},
      {"station.aggro", cat({trillion, {0x09, 0x02}, f_one}), "station.aggro", DecodeError::UnexpectedEnd},
      {"pulsar.kind", cat({{0x04}, f0, f_one, f0, million, {0x01, 0x01}}), "pulsar.kind", DecodeError::UnexpectedEnd},
      {"id_map", cat({trillion, {0x01, 0x02}}), "id_map", DecodeError::UnexpectedEnd},
      {"buffer.samples", pose_samples(1'000'000, 3), "buffer.samples", DecodeError::UnexpectedEnd},
      // More samples than a ring holds, all of them there: refused before any
      // is kept.
      {"buffer.samples", pose_samples(100, 100), "id_map", DecodeError::Custom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Bytes bytes = replaced({{c.label, c.bytes}}, c.last);
    // Cleared after the input is built, so only the decode's own requests count.
    test::largest_request = 0;
    const auto decoded = decode_snapshot(bytes);
    // Copied at once, because the assertions below may allocate too.
    const std::size_t largest = test::largest_request;
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error(), c.error);
    // Even at one byte per element, a count of 10^6 would ask for far more than these 16 KiB, so
    // sizing from the count would fail here.
    EXPECT_LT(largest, 16u * 1024u);
  }
}

// Re-encoding adds to the content comparison: `expect_same_state` ignores the order of map
// entries, while the bytes must match in order as well.
TEST(SnapshotRoundTrip, BusyStateSurvivesAndReencodesToTheSameBytes) {
  const core::GameState state = busy_state();
  const Bytes bytes = encode_snapshot(state);
  const auto decoded = decode_snapshot(bytes);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  expect_same_state(*decoded, state);
  // The decoded maps have fresh hash keys and so another iteration order; the
  // bytes do not depend on it.
  EXPECT_EQ(hex(encode_snapshot(*decoded)), hex(bytes));
}

// Decoding over a state that held another zone, larger or smaller, with
// other records at every depth, gives exactly the fresh decode.
TEST(SnapshotDecodeInto, AStateDecodedOverAnotherEqualsAFreshDecode) {
  const Bytes busy = encode_snapshot(busy_state());
  const Bytes small = encode_snapshot(snapshot_zone(10));
  const Bytes large = encode_snapshot(snapshot_zone(40));
  // Declared outside the loop on purpose: each decode lands on what the previous one left, and the
  // sequence both shrinks and grows the state.
  core::GameState state;
  for (const Bytes* bytes : {&large, &small, &busy, &large, &busy, &small}) {
    ASSERT_TRUE(decode_snapshot_into(*bytes, state).has_value());
    const auto fresh = decode_snapshot(*bytes);
    ASSERT_TRUE(fresh.has_value());
    expect_same_state(state, *fresh);
    // Leftovers from the earlier zone, such as a stale map entry or list element, would show up as
    // extra bytes here.
    EXPECT_EQ(encode_snapshot(state), *bytes);
  }
  // A failure is reported as such; the state is then only fit to decode over.
  const Bytes cut(large.begin(), large.begin() + static_cast<std::ptrdiff_t>(large.size() / 2));
  EXPECT_EQ(decode_snapshot_into(cut, state).error(), DecodeError::UnexpectedEnd);
  // Starts from the state the failed decode left half written, and still has to give exactly the
  // small zone.
  ASSERT_TRUE(decode_snapshot_into(small, state).has_value());
  EXPECT_EQ(encode_snapshot(state), small);
}

// The zone's strings, vectors and map entries keep their room: decoding the
// same zone again allocates only the lists of the keys its maps read.
TEST(SnapshotDecodeInto, DecodingTheSameZoneAgainAllocatesAlmostNothing) {
  const Bytes bytes = encode_snapshot(snapshot_zone(200));
  core::GameState state;
  test::reset_allocation_record();
  ASSERT_TRUE(decode_snapshot_into(bytes, state).has_value());
  // Has to be read before the record is reset for the second decode. The first decode fills an
  // empty state, so it gives the full cost to compare with.
  const std::size_t first = test::total_requested;
  test::reset_allocation_record();
  ASSERT_TRUE(decode_snapshot_into(bytes, state).has_value());
  const std::size_t again = test::total_requested;
  // The limit is relative, 2 percent of the first decode, so it scales with the size of the zone.
  EXPECT_LT(again, first / 50);
}

}  // namespace
}  // namespace kest::protocol
