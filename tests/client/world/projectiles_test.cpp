// Projectiles, hits and special effects as the zone server reports them,
// and the events of the local simulation that address projectile, ship and
// station nodes.
#include "client/world/projectiles.h"

#include <gtest/gtest.h>

#include "client/entities/mine_effect.h"
#include "client/entities/missile_projectile.h"
#include "client/entities/ship_visual.h"
#include "client/world/tick_events.h"
#include "frame_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;
namespace msg = protocol::client_msg;

// The hit test uses kLocal + 1 as the owner of a fire id that belongs to neither ship.
constexpr int64_t kLocal = 200001;
constexpr int64_t kRemote = 200007;  // within the 18 owner-id bits a packed fire id keeps

// Builds a player-owned fire id; the sequence number keeps the shots of one owner apart.
core::BaseId fire_key(std::uint64_t owner, std::uint32_t seq) {
  return core::BaseId{core::BaseOwner::Player{owner}, seq};
}
// The calls on the world node take ids as signed 64-bit values, and the node registry uses the
// same packed value as its key.
int64_t packed(const core::BaseId& id) { return static_cast<int64_t>(core::pack_entity_id(id)); }

// Starts each test with two human_hornet ships: the local one on team 1 at x = 1000 and a remote
// one on team 2 at x = 2000. Shots go in through the world node's calls or as hand-built tick
// events, and are checked in both the state records and the node registry.
class ProjectileTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Comes before the ships are added, so that kLocal is spawned as the local ship.
    world->call("set_local_player", kLocal);
    world->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
    world->call("add_ship", kRemote, "them", 2000.0, 1000.0, 2, "human_hornet", 0.0);
  }
  // Reports a shot at 10, 20 with speed 100 and rotation 0. The shooter is kRemote unless given,
  // whatever owner the fire id names, and the shot takes its team from the shooter. A target of 0
  // means none.
  void fire(const core::BaseId& id, const char* def, bool missile, int64_t target = 0, int64_t shooter = kRemote) {
    world->call("add_projectile", packed(id), 1, shooter, 10.0, 20.0, 100.0, 0.0, def, target, missile, false);
  }
  // Searches by fire id and returns null when there is no record. The pointer leads into the
  // projectile list itself, so copy the value before a call that may change it.
  const core::Projectile* projectile(const core::BaseId& id) const {
    for (const core::Projectile& p : record().game_state.projectiles) {
      if (p.fire_id == id) return &p;
    }
    return nullptr;
  }
  KestShipVisual* ship_node(int64_t id) const { return record().ship_nodes.get<KestShipVisual>(id); }
};

TEST_F(ProjectileTest, AShotFromTheServerGetsItsRecordAndANodeLedByHalfTheRoundTrip) {
  clock->round_trip_ms = 200.0;  // lead 0.1 s at 100 units/s
  fire(fire_key(kRemote, 1), "laser", false);
  const core::Projectile* shot = projectile(fire_key(kRemote, 1));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->team, 2);
  // The record keeps the reported x of 10; only the node is moved ahead, by 0.1 * 100 = 10 units,
  // to x = 20.
  EXPECT_FLOAT_EQ(shot->x, 10.0f);
  auto* node = record().projectile_nodes.get<godot::Node2D>(packed(fire_key(kRemote, 1)));
  ASSERT_NE(node, nullptr);
  EXPECT_NEAR(node->get_position().x, 20.0f, 1e-4);
  EXPECT_EQ(node->get_parent(), record().projectile_nodes.parent.get_or_null());
}

TEST_F(ProjectileTest, AMissileWithoutAPositiveTargetFliesUnguidedAndItsNodeIsToldNoTarget) {
  // Target 0 must become an empty target, not a lock on a player with id 0.
  fire(fire_key(kRemote, 2), "torp1", true, 0);
  fire(fire_key(kRemote, 3), "torp1", true, kLocal);
  const auto& unguided = std::get<core::ProjectileKind::Missile>(projectile(fire_key(kRemote, 2))->kind);
  const auto& guided = std::get<core::ProjectileKind::Missile>(projectile(fire_key(kRemote, 3))->kind);
  EXPECT_EQ(unguided.target, std::nullopt);
  EXPECT_EQ(guided.target, std::optional<core::CombatId>(core::CombatId::Player{kLocal}));
  EXPECT_NE(record().projectile_nodes.get<KestMissileProjectile>(packed(fire_key(kRemote, 2))), nullptr);
}

TEST_F(ProjectileTest, AShotNamingAnUnknownDefinitionIsRefusedWithAWarning) {
  fire(fire_key(kRemote, 4), "no_such_gun", false);
  // The shot is turned away before either half exists: no record and no node.
  EXPECT_EQ(world->call("projectile_count"), Variant(0));
  EXPECT_EQ(world->call("projectile_node_count"), Variant(0));
  EXPECT_EQ(log_.count(LogKind::WARNING, "no_such_gun"), 1u);
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(ProjectileTest, AStationShooterWithoutAStationGivesTeamZero) {
  // No station with this id is in the state, so there is no team to look up. The shot is still
  // accepted with the station as its owner.
  const int64_t station = packed(core::BaseId{core::BaseOwner::Zone{0}, 9});
  world->call("add_projectile", packed(fire_key(1, 5)), 2, station, 0.0, 0.0, 0.0, 0.0, "laser", 0, false, true);
  const core::Projectile* shot = projectile(fire_key(1, 5));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->owner, core::CombatId(core::CombatId::Station{core::BaseId{core::BaseOwner::Zone{0}, 9}}));
  EXPECT_EQ(shot->team, 0);
}

TEST_F(ProjectileTest, AMissileUpdateMovesTheMatchingProjectileAndAFlareBreaksOnlyMissileLocks) {
  fire(fire_key(kRemote, 6), "torp1", true, kLocal);
  fire(fire_key(kRemote, 7), "laser", false);
  world->call("update_missile_position", packed(fire_key(kRemote, 6)), 50.0, 60.0, 70.0, 1.0);
  const core::Projectile* missile = projectile(fire_key(kRemote, 6));
  EXPECT_FLOAT_EQ(missile->x, 50.0f);
  EXPECT_FLOAT_EQ(missile->speed, 70.0f);
  // A full copy, taken before the flare, so that the comparison below covers each field of the gun
  // shot.
  const core::Projectile gun_before = *projectile(fire_key(kRemote, 7));
  // The list names a missile, a gun shot and an id with no projectile; just the missile has a lock
  // to lose, and the other two must pass without effect.
  with([](world::WorldRecord& w) {
    world::apply_flare_retarget(
        w, 0, {core::pack_entity_id(fire_key(kRemote, 6)), core::pack_entity_id(fire_key(kRemote, 7)), 12345});
  });
  EXPECT_EQ(std::get<core::ProjectileKind::Missile>(projectile(fire_key(kRemote, 6))->kind).target, std::nullopt);
  EXPECT_EQ(*projectile(fire_key(kRemote, 7)), gun_before);
}

TEST_F(ProjectileTest, AServerHitThatKillsMarksTheShipDeadDropsItsBufferAndRemovesTheShot) {
  fire(fire_key(kLocal + 1, 8), "laser", false);
  // The hit brings the shield to 0 and the structure to -5, which leaves the ship dead. It also
  // ends the shot, whose node goes with it.
  world->call("apply_hit", 1, kRemote, packed(fire_key(kLocal + 1, 8)), true, 0.0, -5.0);
  const core::Ship* ship = record().game_state.ship_by_id(kRemote);
  EXPECT_TRUE(ship->is_dead());
  EXPECT_FLOAT_EQ(ship->speed, 0.0f);
  // A live remote ship has a position buffer; the kill removes it and sets the speed to 0.
  EXPECT_FALSE(record().game_state.position_buffers.contains(kRemote));
  EXPECT_EQ(world->call("projectile_node_count"), Variant(0));
  EXPECT_FLOAT_EQ(ship_node(kRemote)->get_shield_flash_timer(), 0.0f);  // shield at 0: no flash
}

TEST_F(ProjectileTest, AHitOnAShipUnderItsUndockShieldKeepsItsValuesButFlashes) {
  // Set straight in the state, since no undocking takes place in this test.
  with([](world::WorldRecord& w) { w.game_state.ship_by_id(kRemote)->invuln_timer = 2.0f; });
  const core::Ship before = *record().game_state.ship_by_id(kRemote);
  // The id 1 names no projectile, so the shield timer alone decides the result: without it the
  // structure would become 1. The flash still starts, at 0.3 s.
  world->call("apply_hit", 3, kRemote, int64_t{1}, true, 1.0, 1.0);
  EXPECT_FLOAT_EQ(record().game_state.ship_by_id(kRemote)->structure, before.structure);
  EXPECT_FLOAT_EQ(ship_node(kRemote)->get_shield_flash_timer(), 0.3f);
}

TEST_F(ProjectileTest, RemovingAMineDetonatesItAndItsNodeLeavesTheRegistry) {
  // The mine gets its own node type, which is told both the shooter's team and the local one.
  world->call("add_special_projectile", packed(fire_key(kRemote, 9)), 1, kRemote, "mine1", 5.0, 5.0, 0.0, 0.0);
  auto* mine = record().projectile_nodes.get<KestMineEffect>(packed(fire_key(kRemote, 9)));
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->get_team(), 2);
  EXPECT_EQ(mine->get_local_team(), 1);
  world->call("remove_projectile", packed(fire_key(kRemote, 9)));
  EXPECT_EQ(world->call("projectile_count"), Variant(0));
  // The registry entry is gone at once, without a frame being run.
  EXPECT_EQ(world->call("projectile_node_count"), Variant(0));
}

TEST_F(ProjectileTest, ANodeThatFreedItselfIsReplacedNotWrittenTo) {
  fire(fire_key(kRemote, 10), "laser", false);
  const int64_t id = packed(fire_key(kRemote, 10));
  // Frees the node behind the registry's back, which leaves an entry whose handle is dead.
  record().projectile_nodes.get(id)->queue_free();
  frame();  // the node is gone; its entry is still there
  with([&](world::WorldRecord& w) {
    // Asks for the node under the same key again. The dead entry must lead to a new node, and the
    // child count of 1 shows that the old one is no longer attached.
    world::projectile_node(w.projectile_nodes, id, world::ProjectileNodeSetup{"laser"});
  });
  EXPECT_NE(record().projectile_nodes.get(id), nullptr);
  EXPECT_EQ(record().projectile_nodes.parent.get_or_null()->get_child_count(), 1);
}

TEST_F(ProjectileTest, ACloakOfTheLocalShipIsSkippedAndTheDevicesOfOthersReachNoRecord) {
  world->call("add_special_projectile", packed(fire_key(kLocal, 11)), 1, kLocal, "cloak1", 0.0, 0.0, 0.0, 0.0);
  world->call("add_special_projectile", packed(fire_key(kRemote, 12)), 1, kRemote, "cloak1", 0.0, 0.0, 0.0, 0.0);
  // Neither cloak leaves a projectile record, and passing over them is not logged as an error.
  EXPECT_EQ(world->call("projectile_count"), Variant(0));
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

// Events of the local simulation, built by hand.
TEST_F(ProjectileTest, HitEventsReportWhatConcernsTheLocalPlayerAndFlashOnlyOnAShieldHit) {
  using core::TickEvent;
  // Of the three hits below only this one has a node, so the final count of 0 shows that a hit
  // takes its shot's node away.
  fire(fire_key(kRemote, 13), "laser", false);
  const core::CombatId local = core::CombatId::Player{kLocal};
  const core::CombatId remote = core::CombatId::Player{kRemote};
  // After the fire id come the target and then the shooter; the flag at the end says whether the
  // shield was hit. A hit is reported when the local player is on either side of it.
  const std::vector<TickEvent> events = {
      TickEvent::GunHit{fire_key(kRemote, 13), remote, local, 0, 0, false},       // local shot, no flash
      TickEvent::GunHit{fire_key(kRemote, 14), local, remote, 10, 10, true},      // hit on the local ship
      TickEvent::MissileHit{fire_key(kRemote, 15), remote, remote, 10, 10, true}  // neither
  };
  with([&](world::WorldRecord& w) { world::apply_tick_events(w, events, 5); });
  const auto reports = bridge->sent_of<msg::ProjectileHit>();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].fire_id, fire_key(kRemote, 13));
  EXPECT_EQ(reports[1].target, local);
  EXPECT_FLOAT_EQ(ship_node(kLocal)->get_shield_flash_timer(), 0.3f);
  // This flash comes from the third event: it is not reported, but its flag is set, while the
  // first hit on the same ship carries false.
  EXPECT_FLOAT_EQ(ship_node(kRemote)->get_shield_flash_timer(), 0.3f);
  EXPECT_EQ(world->call("projectile_node_count"), Variant(0));
}

TEST_F(ProjectileTest, AnAiTurretShotGetsANodeButNoReport) {
  using core::TickEvent;
  // The shooter is AI ship 4000, so the shot is drawn but neither sent nor remembered as a local
  // one.
  const std::vector<TickEvent> events = {TickEvent::GunFired{core::BaseId{core::BaseOwner::Player{4000}, 1},
                                                             core::CombatId::Ai{4000}, "laser", 1, 2, 3, 0.5f, true}};
  with([&](world::WorldRecord& w) { world::apply_tick_events(w, events, 5); });
  EXPECT_EQ(world->call("projectile_node_count"), Variant(1));
  EXPECT_TRUE(bridge->sent.empty());
  EXPECT_TRUE(record().client_state.local_fire_ids.empty());
}

TEST_F(ProjectileTest, ALocalMineDropIsRememberedReportedAndItsNodeGetsTheTeams) {
  using core::TickEvent;
  const core::BaseId id = fire_key(kLocal, 20);
  const std::vector<TickEvent> events = {
      TickEvent::SpecialActivation{id, core::CombatId::Player{kLocal}, "mine1", 7, 8, 0, 0}};
  with([&](world::WorldRecord& w) { world::apply_tick_events(w, events, 5); });
  auto* mine = record().projectile_nodes.get<KestMineEffect>(packed(id));
  ASSERT_NE(mine, nullptr);
  // The team is read from the projectile's record, which this event does not create, so it falls
  // back to 255. The local team does not depend on that record.
  EXPECT_EQ(mine->get_team(), 255);  // no record of it in the state
  EXPECT_EQ(mine->get_local_team(), 1);
  // The fire id is stored in packed form, the same value that keys the node.
  EXPECT_TRUE(record().client_state.local_fire_ids.contains(packed(id)));
  ASSERT_EQ(bridge->sent_of<msg::SpecialActivation>().size(), 1u);
  EXPECT_EQ(bridge->sent_of<msg::SpecialActivation>().front().special_type, "mine1");
}

}  // namespace
}  // namespace kest::client::testing
