/*
 * Checks the questions a client asks about its own view of the game: whether an owner or a
 * projectile counts as the local player's, and how visible a ship is to that player. Small
 * builders make ships, drones and cloaked variants, and tables of named cases run them through the
 * query functions. Ownership is the shared idea: a projectile is judged by its stored owner, and a
 * drone by the player its controller names. The rest covers which client fields survive a zone
 * change and, at compile time, which classes qualify as station event receivers.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/client.h"

namespace kest::core {
namespace {

constexpr std::uint64_t kLocal = 10;

// Team 1 is the default so that ships made without a team are teammates of each other; team 0
// would not do, as it never makes teammates.
Ship ship(std::uint64_t id, std::uint8_t team = 1) {
  Ship s;
  s.id = id;
  s.team = team;
  return s;
}

// The drone controller carries the owner's id, and that is what links the ship to a player. A ship
// from ship() alone has no such link.
Ship drone_of(std::uint64_t id, std::uint64_t owner) {
  Ship s = ship(id);
  s.origin = ShipOrigin::Ai;
  s.controller = ShipController::Drone{owner};
  return s;
}

Ship cloaked(Ship s) {
  s.cloak_active = true;
  return s;
}

TEST(ClientState, StartsWithoutPlayerAndClearsTheZoneFields) {
  ClientState client;
  EXPECT_FALSE(client.local_player_id);
  EXPECT_TRUE(client.local_fire_ids.empty());
  EXPECT_EQ(client.counter, -1);
  EXPECT_EQ(client.position_send_accumulator, 0.0f);

  client.local_player_id = kLocal;
  client.local_fire_ids.insert(99);
  client.counter = 4;
  client.position_send_accumulator = 0.02f;
  // Leaving a zone drops the local fire ids and puts the counter back to -1, while the player's
  // identity and the accumulated send time of 0.02 carry over.
  client.clear_zone();
  EXPECT_TRUE(client.local_fire_ids.empty());
  EXPECT_EQ(client.counter, -1);
  EXPECT_EQ(client.local_player_id, kLocal);
  EXPECT_EQ(client.position_send_accumulator, 0.02f);
}

struct OwnerCase {
  std::string what;
  std::optional<std::uint64_t> local;
  CombatId owner;
  bool expected;
};

TEST(OwnerIsLocalPlayer, Rules) {
  const std::vector<Ship> ships = {ship(kLocal), drone_of(20, kLocal), drone_of(21, 11), ship(22)};
  // Both the owner id and the seq equal the local id, so neither number may make a station count
  // as the local player.
  const BaseId station{BaseOwner::Player{kLocal}, kLocal};
  // An Ai id equal to the local id is enough, although the ship with that id is no drone. Other Ai
  // ids need a ship in the list whose controller names the local player: 20 passes, 21 belongs to
  // player 11, 22 has no owner and 23 has no ship. The same number 20 as a Player id fails,
  // because drones are looked up for Ai ids alone.
  const OwnerCase cases[] = {
      {"no local player", std::nullopt, CombatId::Player{kLocal}, false},
      {"the local player", kLocal, CombatId::Player{kLocal}, true},
      {"another player", kLocal, CombatId::Player{11}, false},
      {"ai with the local id", kLocal, CombatId::Ai{kLocal}, true},
      {"the local player's drone", kLocal, CombatId::Ai{20}, true},
      {"another player's drone", kLocal, CombatId::Ai{21}, false},
      {"an ai ship that is no drone", kLocal, CombatId::Ai{22}, false},
      {"an ai id without ship", kLocal, CombatId::Ai{23}, false},
      {"a player id of the local drone", kLocal, CombatId::Player{20}, false},
      {"a station", kLocal, CombatId::Station{station}, false},
      {"none", kLocal, CombatId::None{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(owner_is_local_player(ships, c.local, c.owner), c.expected) << c.what;
  }
}

TEST(OwnerIsLocalPlayer, FirstShipWithTheIdDecides) {
  // Two ships share id 20. The plain one comes first and settles the answer, so the drone behind
  // it is not considered.
  const std::vector<Ship> ships = {ship(20), drone_of(20, kLocal)};
  EXPECT_FALSE(owner_is_local_player(ships, kLocal, CombatId::Ai{20}));
}

struct ProjectileCase {
  std::string what;
  std::optional<std::uint64_t> local;
  FireId asked;
  bool expected;
};

TEST(ProjectileIsLocal, Rules) {
  GameState state;
  state.ships = {ship(kLocal), drone_of(20, kLocal)};
  // Takes the fire id and the owner separately so that the two can disagree, as in the last
  // projectile added below.
  auto add = [&](FireId id, CombatId owner) {
    Projectile p;
    p.fire_id = id;
    p.owner = owner;
    state.projectiles.push_back(p);
  };
  add({BaseOwner::Player{kLocal}, 1}, CombatId::Player{kLocal});
  add({BaseOwner::Player{20}, 1}, CombatId::Ai{20});
  add({BaseOwner::Zone{0}, 1}, CombatId::Station{{BaseOwner::Zone{0}, 3}});
  add({BaseOwner::None{}, 2}, CombatId::Player{kLocal});
  // The fire id names the local player but the owner is player 11; the query must follow the owner
  // and answer false.
  add({BaseOwner::Player{kLocal}, 3}, CombatId::Player{11});

  // A fire id has to match in owner kind, owner id and seq before its projectile is judged. An id
  // that matches nothing gives false, as seq 7 does.
  const ProjectileCase cases[] = {
      {"own shot", kLocal, {BaseOwner::Player{kLocal}, 1}, true},
      {"own shot without local player", std::nullopt, {BaseOwner::Player{kLocal}, 1}, false},
      {"own drone's shot", kLocal, {BaseOwner::Player{20}, 1}, true},
      {"station shot", kLocal, {BaseOwner::Zone{0}, 1}, false},
      {"gone from the state", kLocal, {BaseOwner::Player{kLocal}, 7}, false},
      {"same seq, other owner kind", kLocal, {BaseOwner::Squad{kLocal}, 1}, false},
      {"same seq, other owner id", kLocal, {BaseOwner::Player{11}, 1}, false},
      {"owner kind none matches on seq", kLocal, {BaseOwner::None{}, 2}, true},
      {"its owner decides, not its key", kLocal, {BaseOwner::Player{kLocal}, 3}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(projectile_is_local(state, c.local, c.asked), c.expected) << c.what;
  }
  // The overload taking a ClientState reads the local id from it and must agree with the drone
  // case above.
  ClientState client;
  client.local_player_id = kLocal;
  EXPECT_TRUE(projectile_is_local(state, client, {BaseOwner::Player{20}, 1}));
}

// The ship being looked at is kept apart from the list, which the query searches for the local
// player's ship to learn its team and detector.
struct VisibilityCase {
  std::string what;
  Ship seen;
  bool has_local;
  std::vector<Ship> ships;
  ShipVisibility expected;
};

Ship with_detector(Ship s) {
  s.detector_active = true;
  return s;
}

TEST(ShipVisibility, Rules) {
  Ship stealthed = ship(30, 2);
  stealthed.stealth_active = true;
  // A ship without a cloak is fully visible, and so are the player's own ship and drones, even
  // with an empty list. Other cloaked ships show at 0.4 to a teammate or an active detector and
  // are hidden otherwise. Two ships of team 0 are not teammates, but the detector still reveals
  // them. With has_local false the cloaked ship stays hidden although a ship with the local id and
  // the same team is in the list.
  const VisibilityCase cases[] = {
      {"own cloaked ship", cloaked(ship(kLocal)), true, {}, {true, 1.0f}},
      {"own cloaked drone", cloaked(drone_of(20, kLocal)), true, {ship(kLocal)}, {true, 1.0f}},
      {"uncloaked enemy", ship(30, 2), true, {ship(kLocal)}, {true, 1.0f}},
      {"stealth alone hides nothing", stealthed, true, {ship(kLocal)}, {true, 1.0f}},
      {"cloaked, no local player", cloaked(ship(30)), false, {ship(kLocal)}, {false, 0.0f}},
      {"a cloaked drone while no local player is set",
       cloaked(drone_of(20, kLocal)),
       false,
       {ship(kLocal)},
       {false, 0.0f}},
      {"cloaked teammate", cloaked(ship(30, 1)), true, {ship(kLocal, 1)}, {true, 0.4f}},
      {"cloaked team 0 is no teammate", cloaked(ship(30, 0)), true, {ship(kLocal, 0)}, {false, 0.0f}},
      {"cloaked enemy", cloaked(ship(30, 2)), true, {ship(kLocal, 1)}, {false, 0.0f}},
      {"cloaked enemy, detector on", cloaked(ship(30, 2)), true, {with_detector(ship(kLocal, 1))}, {true, 0.4f}},
      {"cloaked team 0, detector on", cloaked(ship(30, 0)), true, {with_detector(ship(kLocal, 0))}, {true, 0.4f}},
      {"cloaked, local ship gone", cloaked(ship(30, 1)), true, {ship(31, 1)}, {false, 0.0f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ship_visibility(c.seen, c.has_local, kLocal, c.ships), c.expected) << c.what;
  }
}

struct RecordingStationEvents {
  std::vector<std::string> calls;
  void on_captured(PackedEntityId, std::uint64_t) { calls.push_back("captured"); }
  void on_hit(PackedEntityId) { calls.push_back("hit"); }
  void on_destroyed(PackedEntityId) { calls.push_back("destroyed"); }
  void on_turret_fired(PackedEntityId, double) { calls.push_back("turret"); }
  void on_kill_on_sight_changed(PackedEntityId, const std::vector<std::uint64_t>&) { calls.push_back("kos"); }
};

// Lacks on_turret_fired and nothing else, so the concept's refusal below can be blamed on that one
// method.
struct MissingTurretShot {
  void on_captured(PackedEntityId, std::uint64_t) {}
  void on_hit(PackedEntityId) {}
  void on_destroyed(PackedEntityId) {}
  void on_kill_on_sight_changed(PackedEntityId, const std::vector<std::uint64_t>&) {}
};

// Both checks happen while compiling: a change to the concept's signatures stops the build here,
// not in a test run.
static_assert(StationEvents<RecordingStationEvents>);
static_assert(!StationEvents<MissingTurretShot>);

}  // namespace
}  // namespace kest::core
