// A world snapshot replacing the zone, the zone reset and the map size.
#include "protocol/snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/entities/ship_visual.h"
#include "client/world/zone_reset.h"
#include "frame_fixture.h"
#include "tests/support/snapshot_zone.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;

// The id passed to set_local_player in this file, and the owner of the projectiles that shot
// builds.
constexpr std::uint64_t kLocal = 200001;

// States are built as plain values and reach the world as encoded bytes, so a test that goes
// through apply covers the decoder as well as the replacement of the zone. Expectations then read
// the record, the node maps and the scene tree, which can disagree if a node is left behind.
class SnapshotTest : public FrameTest {
 protected:
  // The origin is Local whatever the id, so a ship found with another origin after apply was
  // reclassified by the world and did not simply keep what was encoded.
  core::Ship ship(std::uint64_t id) const {
    const core::DefRegistry& defs = record().defs;
    return core::Ship::from_loadout(id, core::ShipOrigin::Local, "s" + std::to_string(id), 1,
                                    core::ShipLoadout::best_for_ship(defs, "human_hornet"), defs, 100.0f, 200.0f);
  }
  core::Debris debris(std::uint64_t id) const { return core::Debris{id, 1, "human_hornet", 5.0f, 6.0f, 0.5f, 0}; }
  // Only seq varies, so two shots built with the same seq carry the same fire_id.
  core::Projectile shot(std::uint32_t seq) const {
    core::Projectile projectile;
    projectile.fire_id = core::BaseId{core::BaseOwner::Player{kLocal}, seq};
    projectile.def_id = "laser";
    projectile.lifetime = 10.0f;
    return projectile;
  }
  // Goes through the engine by method name with a byte array, the way a script hands over a
  // snapshot, and not straight into the record.
  void apply(const core::GameState& state) {
    const std::vector<std::uint8_t> bytes = protocol::encode_snapshot(state);
    world->call("apply_snapshot", godot::PackedByteArray(bytes));
  }
  // Debris nodes hang directly under the world beside its containers, so they are told apart by
  // their z index of -30. The cast is used unchecked: each direct child of the world has to be a
  // Node2D here.
  int debris_children() const {
    int count = 0;
    for (int i = 0; i < world->get_child_count(); ++i) {
      if (godot::Object::cast_to<godot::Node2D>(world->get_child(i))->get_z_index() == -30) ++count;
    }
    return count;
  }
};

TEST_F(SnapshotTest, ASnapshotReplacesTheZoneAndReclassifiesItsShips) {
  world->call("set_local_player", static_cast<int64_t>(kLocal));
  // This ship is not in the snapshot, so both its record and its node have to go when the snapshot
  // replaces the zone.
  world->call("add_ship", int64_t{300000}, "old", 0.0, 0.0, 1, "human_hornet", 0.0);
  core::GameState state;
  state.ships = {ship(5), ship(123456), ship(kLocal)};
  state.projectiles = {shot(1)};
  state.debris = {debris(40)};
  apply(state);
  const auto& ships = record().game_state.ships;
  ASSERT_EQ(ships.size(), 3u);
  // All three ships were encoded as Local. Id 5 becomes Ai, 123456 becomes Remote, and only the id
  // equal to the local player's stays Local.
  EXPECT_EQ(ships[0].origin, core::ShipOrigin::Ai);
  EXPECT_EQ(ships[1].origin, core::ShipOrigin::Remote);
  EXPECT_EQ(ships[2].origin, core::ShipOrigin::Local);
  EXPECT_EQ(world->call("ship_node_count"), Variant(3));
  EXPECT_EQ(record().ship_nodes.get(300000), nullptr);
  EXPECT_TRUE(record().ship_nodes.get<KestShipVisual>(kLocal)->get_is_local());
  EXPECT_EQ(world->call("projectile_node_count"), Variant(1));
  EXPECT_EQ(world->call("debris_count"), Variant(1));

  apply(state);  // the same snapshot again: nothing doubles
  // Children are counted after a frame, so that nodes whose freeing waits for the end of the frame
  // are no longer under their parents.
  frame();
  EXPECT_EQ(world->call("ship_node_count"), Variant(3));
  // The node count above comes from a query, while the child counts come from the tree itself. A
  // replaced node that was dropped from the map but never freed would show only here.
  EXPECT_EQ(record().ship_nodes.parent.get_or_null()->get_child_count(), 3);
  EXPECT_EQ(record().projectile_nodes.parent.get_or_null()->get_child_count(), 1);
  EXPECT_EQ(debris_children(), 1);
}

TEST_F(SnapshotTest, WithoutALocalPlayerShipsOutsideTheAiRangeStayRemoteUnlessDecodedAsAi) {
  core::GameState state;
  // Both ships share id 0, so the different results below can come only from the decoded origin.
  // With no local player set, neither may turn Local.
  state.ships = {ship(0), ship(0)};
  state.ships[0].origin = core::ShipOrigin::Remote;
  state.ships[1].origin = core::ShipOrigin::Ai;
  apply(state);
  EXPECT_EQ(record().game_state.ships[0].origin, core::ShipOrigin::Remote);
  EXPECT_EQ(record().game_state.ships[1].origin, core::ShipOrigin::Ai);
}

TEST_F(SnapshotTest, BytesThatDoNotDecodeChangeNothing) {
  world->call("add_ship", int64_t{300000}, "kept", 0.0, 0.0, 1, "human_hornet", 0.0);
  world->call("set_map_size", 3000.0);
  // Two ways to fail: bytes that are not a snapshot, and no bytes at all. Either must leave the
  // ship, its node and the map size as set above, without a warning.
  world->call("apply_snapshot", godot::PackedByteArray({0xFF, 0xFF}));
  world->call("apply_snapshot", godot::PackedByteArray());
  EXPECT_EQ(world->call("ship_count"), Variant(1));
  EXPECT_EQ(world->call("ship_node_count"), Variant(1));
  EXPECT_EQ(world->call("map_size"), Variant(3000.0));
  EXPECT_EQ(log_.count(LogKind::WARNING), 0u);
}

// Snapshots are decoded over the state the last one replaced: a decode that
// fails part way through must leave the world's state as the good snapshot
// made it, and the next good one must decode whole.
TEST_F(SnapshotTest, ASnapshotThatFailsPartWayAfterAGoodOneLeavesTheGoodState) {
  apply(protocol::snapshot_zone(20));
  // Encoding the held state again turns it into one byte string, so a single comparison covers
  // every field that a snapshot carries.
  const std::vector<std::uint8_t> good = protocol::encode_snapshot(record().game_state);
  const std::size_t warnings = log_.count(LogKind::WARNING);  // of the good snapshot's stations
  const std::vector<std::uint8_t> other = protocol::encode_snapshot(protocol::snapshot_zone(30));
  // Half of a valid snapshot: the decode starts well and runs out of bytes in the middle.
  const std::vector<std::uint8_t> cut(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(other.size() / 2));
  const std::vector<std::uint8_t> bad_tail = [&] {
    std::vector<std::uint8_t> bytes = other;
    // The high bit of 0xFF announces another byte that never comes, so everything before the last
    // count decodes and the failure arrives at the very end. This is the case where the most new
    // data could leak into the held state.
    bytes.back() = 0xFF;  // the id map's count: a varint cut short
    return bytes;
  }();
  for (const auto* bytes : {&cut, &bad_tail}) {
    world->call("apply_snapshot", godot::PackedByteArray(*bytes));
    EXPECT_EQ(protocol::encode_snapshot(record().game_state), good);
    EXPECT_EQ(world->call("ship_node_count"), Variant(20));
  }
  // Compared with the earlier count and not with zero, because the good snapshot logged warnings
  // of its own. The failed decodes may add none.
  EXPECT_EQ(log_.count(LogKind::WARNING), warnings);

  // The uncut bytes must now decode whole over whatever the two failures left in the decoder's
  // reused state. Going from 30 ships back to 20 then has to give exactly the first bytes again.
  world->call("apply_snapshot", godot::PackedByteArray(other));
  EXPECT_EQ(world->call("ship_node_count"), Variant(30));
  apply(protocol::snapshot_zone(20));
  EXPECT_EQ(protocol::encode_snapshot(record().game_state), good);
}

// The same snapshot applied again, after other snapshots and simulation
// steps changed the states it is decoded over, gives the same world.
TEST_F(SnapshotTest, RepeatedAppliesOfOneSnapshotGiveTheSameWorld) {
  // The two sizes alternate, so each apply after the first decodes over a state that is larger or
  // smaller than its own, and leftover elements from the 24-ship zone would show in the 6-ship
  // one.
  const core::GameState large = protocol::snapshot_zone(24);
  const core::GameState small = protocol::snapshot_zone(6);
  std::vector<std::vector<std::uint8_t>> first;
  for (int round = 0; round < 3; ++round) {
    for (const core::GameState* state : {&large, &small}) {
      apply(*state);
      // Taken before the step below, since simulation changes the state and the bytes would no
      // longer be comparable between rounds.
      const std::vector<std::uint8_t> held = protocol::encode_snapshot(record().game_state);
      if (round == 0) {
        // Round 0 stores the large zone at index 0 and the small one at index 1, the order that
        // the lookup in later rounds relies on.
        first.push_back(held);
      } else {
        EXPECT_EQ(held, first[state == &large ? 0 : 1]) << "round " << round;
      }
      EXPECT_EQ(world->call("ship_node_count"), Variant(static_cast<int64_t>(state->ships.size())));
      EXPECT_EQ(world->call("projectile_node_count"), Variant(static_cast<int64_t>(state->projectiles.size())));
      // Moves the world on, so the next snapshot is decoded over simulated values and not over a
      // fresh copy of the last one.
      step(1.0 / 60.0);
      frame();
    }
  }
}

TEST_F(SnapshotTest, ShipsNamingUnknownDefinitionsAreDroppedFromTheSnapshotSoFramesRun) {
  core::GameState state;
  state.ships = {ship(5), ship(6)};
  // Only the second ship is spoiled. The ship count falls from 2 to 1 and the one warning names
  // ship 6, so a bad ship does not take the rest of the snapshot with it.
  state.ships[1].shield_id = "no_such_shield";
  apply(state);
  EXPECT_EQ(world->call("ship_count"), Variant(1));
  EXPECT_EQ(log_.count(LogKind::WARNING, "ship 6"), 1u);
  frame();
  frame();
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(SnapshotTest, TheZoneResetTakesTheLargerExtentAndRefusesSizesThatAreNotPositiveAndFinite) {
  // Calls reset_zone directly on the record, then reads the size back through the engine. The
  // cases below run in order, because a refused size leaves the one before it in place.
  const auto reset = [&](float a, float b) {
    with([&](world::WorldRecord& w) { world::reset_zone(w, a, b); });
    return world->call("map_size").operator double();
  };
  EXPECT_DOUBLE_EQ(reset(4000.0f, 6000.0f), 6000.0);
  // A NaN extent is passed over in favour of the other one, so the result is 3000 and not NaN.
  EXPECT_DOUBLE_EQ(reset(std::nanf(""), 3000.0f), 3000.0);
  // With no usable extent the reset is refused, and the 3000 seen here is left from the line
  // above.
  EXPECT_DOUBLE_EQ(reset(std::nanf(""), std::nanf("")), 3000.0);
  for (const double bad : {0.0, -10.0, std::numeric_limits<double>::infinity()}) {
    world->call("set_map_size", bad);
    EXPECT_EQ(world->call("map_size"), Variant(3000.0)) << bad;
  }
  // One warning from the reset with two NaN extents and three from the loop: 1 + 3 = 4.
  EXPECT_EQ(log_.count(LogKind::WARNING, "set_map_size"), 4u);
}

TEST_F(SnapshotTest, ClearingEmptiesTheZoneButKeepsTheAccountAndThePlayer) {
  world->call("set_local_player", static_cast<int64_t>(kLocal));
  world->call("add_ship", static_cast<int64_t>(kLocal), "me", 0.0, 0.0, 1, "human_hornet", 0.0);
  world->call("spawn_cargo", int64_t{1}, "ore", 1, 0.0, 0.0);
  world->call("spawn_debris", int64_t{2}, int64_t{0}, int64_t{0}, "human_hornet", 0.0, 0.0, 0.0);
  with([](world::WorldRecord& w) {
    w.funds = 77;
    w.client_state.local_fire_ids.insert(5);
  });
  world->call("clear");
  // Lets nodes queued for freeing leave the tree before the children are counted.
  frame();
  EXPECT_EQ(world->call("ship_count"), Variant(0));
  EXPECT_EQ(world->call("ship_node_count"), Variant(0));
  EXPECT_EQ(debris_children(), 0);
  EXPECT_EQ(record().objects_parent.get_or_null()->get_child_count(), 0);
  // The remembered fire ids belong to the zone and go with it, whereas the player id and the funds
  // below outlive it.
  EXPECT_TRUE(record().client_state.local_fire_ids.empty());
  EXPECT_EQ(world->call("get_local_player_id"), Variant(static_cast<int64_t>(kLocal)));
  EXPECT_EQ(world->call("account_funds"), Variant(77));
}

}  // namespace
}  // namespace kest::client::testing
