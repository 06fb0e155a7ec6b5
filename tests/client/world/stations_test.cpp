// Zone objects, station nodes and the station spawner's happenings.
#include "client/world/stations.h"

#include <gtest/gtest.h>

#include "client/entities/station_visual.h"
#include "client/entities/zone_object.h"
#include "frame_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;

class StationTest : public FrameTest {
 protected:
  // The node map is keyed by unsigned ids while scripts pass signed ones, hence the cast.
  KestStationVisual* station_node(int64_t id) const {
    return record().station_nodes.get<KestStationVisual>(static_cast<std::uint64_t>(id));
  }
  // Name and position are the same for each spawn, so a test varies only the id, kind, level and
  // team. It goes through the script-facing method, which makes a node but no station record.
  void spawn(int64_t id, const char* type, int64_t level, int64_t team = 1) {
    world->call("spawn_zone_object", id, "Name", type, 10.0, 20.0, level, "", team);
  }
  const core::SquadBaseDef& base(const char* id) const { return record().defs.get_squad_base(id); }
};

TEST_F(StationTest, StationKindsBecomeStationNodesWithTheirLevelsSceneAndBaseFigures) {
  struct Case {
    int64_t id;
    const char* type;
    int64_t level;
    const char* scene;
    const char* base;
  };
  // The scene number follows the level within bounds: level 0 still gets scene 1, level 2 gets
  // scene 2, and level 7 gets scene 4. The node keeps the level it was given, so 7 is expected
  // back from get_level.
  const Case cases[] = {{1, "Starbase", 0, "res://scenes/stations/generic_base1.tscn", "starbase"},
                        {2, "Starbase", 7, "res://scenes/stations/generic_base4.tscn", "starbase"},
                        {3, "TeamBase", 2, "res://scenes/stations/generic_base2.tscn", "team_base"}};
  for (const Case& c : cases) {
    spawn(c.id, c.type, c.level, 2);
    KestStationVisual* node = station_node(c.id);
    ASSERT_NE(node, nullptr) << c.type;
    EXPECT_EQ(node->get_visual_scene_path().str(), c.scene);
    EXPECT_EQ(node->get_level(), c.level);
    EXPECT_EQ(node->get_team(), 2);
    // No local player was set in this test, and -1 stands for that.
    EXPECT_EQ(node->get_local_player_id(), -1);
    // The figures are compared with the definition and not with literals, so a change of the game
    // data does not break the test.
    EXPECT_FLOAT_EQ(node->get_max_structure(), base(c.base).max_structure);
    EXPECT_FLOAT_EQ(node->get_collider_radius(), base(c.base).radius);
    EXPECT_EQ(node->get_parent(), record().objects_parent.get_or_null());
  }
  EXPECT_EQ(world->call("station_count"), Variant(0));  // records come with the snapshot
}

TEST_F(StationTest, OtherKindsBecomeZoneObjectsThatLeaveWithTheZone) {
  // A negative id has to keep its sign in the object's text id, so it must not pass through an
  // unsigned type on the way.
  spawn(-42, "Planet", 1);
  spawn(5, "starbase", 1);  // not a station kind: case matters
  ASSERT_EQ(record().zone_object_nodes.size(), 2u);
  auto* planet = godot::Object::cast_to<KestZoneObject>(record().zone_object_nodes[0].get_or_null());
  ASSERT_NE(planet, nullptr);
  EXPECT_EQ(planet->get_object_id().str(), "-42");
  EXPECT_EQ(planet->get_parent(), record().objects_parent.get_or_null());
  EXPECT_EQ(record().station_nodes.size(), 0u);
  world->call("clear");
  // The list of zone objects and the tree are checked separately after the frame, as dropping a
  // reference does not by itself free a node.
  frame();
  EXPECT_TRUE(record().zone_object_nodes.empty());
  EXPECT_EQ(record().objects_parent.get_or_null()->get_child_count(), 0);
}

TEST_F(StationTest, AStationRespawnedUnderItsIdFreesTheEarlierNode) {
  spawn(9, "Starbase", 1);
  KestStationVisual* first = station_node(9);
  spawn(9, "Starbase", 1);
  frame();
  // The first pointer is compared only as an address. Its node may already be freed, so it must
  // not be dereferenced here.
  EXPECT_NE(station_node(9), first);
  // One child means that the earlier node left the tree and was not merely replaced in the map.
  EXPECT_EQ(record().objects_parent.get_or_null()->get_child_count(), 1);
}

TEST_F(StationTest, DestroyedThenCapturedAStationShowsItsIntactSelfForTheNewTeam) {
  const core::BaseId key{core::BaseOwner::Zone{1}, 6};
  // The node is spawned under the packed form of the record's key, which lets the destroy and
  // capture calls find both from one id.
  const int64_t id = static_cast<int64_t>(core::pack_entity_id(key));
  with([&](world::WorldRecord& w) {
    core::Station station;
    station.id = key;
    station.squad_base_id = "starbase";
    // Differs from the starbase's full structure, so the checks can tell an untouched value from
    // one restored by the capture.
    station.structure = 10.0f;
    station.shield = 4.0f;
    station.kill_on_sight = {7};
    w.game_state.stations.push_back(station);
  });
  spawn(id, "Starbase", 1);
  with([&](world::WorldRecord& w) { world::station_destroyed(w, static_cast<std::uint64_t>(id)); });
  // A repeated destruction must be a no-op: the explosion line is expected once, not twice.
  with([&](world::WorldRecord& w) { world::station_destroyed(w, static_cast<std::uint64_t>(id)); });
  EXPECT_EQ(log_.count(LogKind::PRINT, "playing explosion, swapping to ruined"), 1u);
  EXPECT_TRUE(station_node(id)->get_is_destroyed());
  EXPECT_EQ(station_node(id)->get_team(), 255);
  const core::Station& record_after = record().game_state.stations.front();
  // Destruction hands the record and the node to team 255 and empties the kill on sight list, but
  // leaves the record's structure at 10.
  EXPECT_EQ(record_after.team, 255);
  EXPECT_FLOAT_EQ(record_after.structure, 10.0f);
  EXPECT_TRUE(record_after.kill_on_sight.empty());

  with([&](world::WorldRecord& w) { world::station_captured(w, static_cast<std::uint64_t>(id), 2); });
  KestStationVisual* node = station_node(id);
  EXPECT_FALSE(node->get_is_destroyed());
  EXPECT_EQ(node->get_team(), 2);
  // Capture brings the node back at full structure, whatever it had when it was destroyed.
  EXPECT_FLOAT_EQ(node->get_structure_hp(), node->get_max_structure());
  EXPECT_EQ(node->get_tint_counter(), 9u);
  EXPECT_EQ(log_.count(LogKind::PRINT,
                       "[station_spawner] on_captured id=" + std::to_string(id) + " new_team=2 was_destroyed=true"),
            1u);
  // The record is refilled from the base definition too, from 10 up to the maximum, so node and
  // record agree again.
  EXPECT_FLOAT_EQ(record().game_state.stations.front().structure, base("starbase").max_structure);
}

TEST_F(StationTest, HappeningsWithoutANodeDoNothingAndADestructionSaysSo) {
  // No station 77 exists as node or record. The capture stays silent and the destruction logs the
  // single warning checked below.
  with([](world::WorldRecord& w) {
    world::station_captured(w, 77, 1);
    world::station_destroyed(w, 77);
  });
  EXPECT_EQ(log_.count(LogKind::WARNING, "[station_spawner] on_destroyed id=77 — node not found!"), 1u);
  EXPECT_EQ(log_.count(LogKind::PRINT), 0u);
}

TEST_F(StationTest, AKillOnSightListReplacesTheRecordsListWhenThereIsARecord) {
  world->call("set_local_player", int64_t{200001});
  spawn(11, "Starbase", 1);
  EXPECT_EQ(station_node(11)->get_local_player_id(), 200001);
  // With only a node to go by, the call must pass without an error.
  world->call("update_station_aggro", int64_t{11}, godot::PackedInt64Array({5, 200001}));  // no record yet
  with([](world::WorldRecord& w) {
    core::Station station;
    station.id = core::BaseId{core::BaseOwner::None{}, 0};
    station.kill_on_sight = {1, 2, 3};
    w.game_state.stations.push_back(station);
  });
  // The list is replaced and not merged, so 1, 2 and 3 disappear. The signed -1 is reinterpreted
  // as unsigned and comes out with all 64 bits set.
  world->call("update_station_aggro", int64_t{11}, godot::PackedInt64Array({-1, 200001}));
  EXPECT_EQ(record().game_state.stations.front().kill_on_sight,
            (std::vector<std::uint64_t>{~std::uint64_t{0}, 200001}));
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

}  // namespace
}  // namespace kest::client::testing
