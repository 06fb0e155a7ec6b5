/*
 * Drives a KestWorld in a running scene tree through its methods by name, and checks the answers
 * against the record, the nodes and the log. State that no script call can conveniently create is
 * written with with_record, which also marks the world as busy while its function runs. Queries on
 * missing things must give a neutral value quietly, while actions queue requests in the record,
 * and those are compared before any frame runs. The last tests cover a failure inside a call and a
 * call made back into the world during another one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "client/world/docking.h"
#include "engine/scene/node_2d.h"
#include "world_fixture.h"

namespace kest::client::testing {
namespace {

using godot::LogKind;
using godot::Variant;
namespace request = world::world_request;

TEST_F(WorldTest, AFreshWorldGivesEachQueryItsNeutralValue) {
  struct Case {
    const char* method;
    Variant expected;
  };
  // Neutral does not mean zero throughout: ids answer -1, the map size starts at 5000 and the
  // local ship's team at 1. Types count as well, since the expected values are Variants of the
  // kind that scripts receive.
  const Case cases[] = {
      {"get_local_player_id", -1}, {"docked_at", -1},      {"docked_station_id", -1},    {"is_docked", false},
      {"is_respawning", false},    {"account_funds", 0},   {"account_selected_slot", 0}, {"map_size", 5000.0},
      {"ship_count", 0},           {"ship_node_count", 0}, {"get_auth_token", ""},       {"take_last_server_error", ""},
      {"local_ship_def_id", ""},   {"local_ship_x", 0.0},  {"local_ship_energy", 0.0},   {"local_ship_team", 1},
      {"projectile_count", 0},     {"station_count", 0},   {"debris_count", 0},          {"gun_inventory_count", 0},
      {"gun_inventory_dump", ""},  {"ships_dump", ""}};
  for (const Case& c : cases) EXPECT_EQ(call(c.method), c.expected) << c.method;
  EXPECT_EQ(call("get_local_ship_node"), Variant());
  EXPECT_EQ(call("flying_ship_ids"), Variant(godot::PackedInt64Array()));
  for (int64_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(call("hangar_ship_def_at", slot), Variant(""));
    EXPECT_EQ(call("hangar_ship_max_gun_tier", slot), Variant(0));
  }
  // The number 7 is passed to each of these, as an id or as an index, and matches nothing in an
  // empty world.
  const std::pair<const char*, Variant> by_id[] = {
      {"ship_x", 0.0},     {"ship_exists", false},   {"ship_team_id", -1},
      {"ship_name", ""},   {"ship_max_shield", 0.0}, {"player_name", ""},
      {"station_team", 0}, {"station_id_at", -1},    {"is_hostile_target", false}};
  for (const auto& [method, expected] : by_id) EXPECT_EQ(call(method, int64_t{7}), expected) << method;
  // Asking about something absent is ordinary for a script, so none of the queries above may log
  // anything.
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
  EXPECT_EQ(log_.count(LogKind::WARNING), 0u);
}

TEST_F(WorldTest, ReadyMakesTheThreeContainersAndFindsTheAutoloadsItHas) {
  ASSERT_EQ(world->get_child_count(), 3);
  const std::pair<const char*, int> containers[] = {{"Ships", 10}, {"Projectiles", 20}, {"Objects", -10}};
  // The index is also the expected child order, so the containers must be created as Ships,
  // Projectiles, Objects.
  for (int i = 0; i < 3; ++i) {
    auto* node = godot::Object::cast_to<godot::Node2D>(world->get_child(i));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_name().str(), containers[i].first);
    EXPECT_EQ(node->get_z_index(), containers[i].second);
  }
  // The fixture put this world into the tree before nodes with these names existed, so both
  // references stay null.
  EXPECT_TRUE(record().game_bridge.is_null());
  EXPECT_TRUE(record().clock_sync.is_null());
  // Stations have no container of their own; their nodes share Objects with the other zone
  // objects.
  EXPECT_EQ(record().station_nodes.parent, record().objects_parent);

  auto* bridge = memnew(godot::Node);
  bridge->set_name("GameBridge");
  root()->add_child(bridge);
  auto* clock = memnew(godot::Node);
  clock->set_name("ClockSync");
  root()->add_child(clock);
  // The lookup happens when a world enters the tree, so the second one has to be added after both
  // nodes are in place.
  auto* second = memnew(KestWorld);
  root()->add_child(second);
  EXPECT_EQ(second->record().game_bridge.get_or_null(), bridge);
  EXPECT_EQ(second->record().clock_sync.get_or_null(), clock);
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(WorldTest, StationAndDebrisQueriesReadTheRecordAndGiveZeroForAnUnknownIdOrIndex) {
  const core::BaseId id{core::BaseOwner::Zone{3}, 5};
  const auto packed = static_cast<int64_t>(core::pack_entity_id(id));
  world->with_record("test", [&](world::WorldRecord& w) {
    core::Station station;
    station.id = id;
    // Values such as 120.5, 7.5 and 8.25 have exact binary forms, so they survive the widening
    // from float to double and can be compared for equality.
    station.x = 120.5f;
    station.y = -40.0f;
    station.team = 2;
    w.game_state.stations.push_back(station);
    core::Debris debris;
    debris.x = 7.5f;
    debris.y = 8.25f;
    w.game_state.debris.push_back(debris);
  });
  EXPECT_EQ(call("station_x", packed), Variant(120.5));
  EXPECT_EQ(call("station_y", packed), Variant(-40.0));
  EXPECT_EQ(call("station_team", packed), Variant(2));
  EXPECT_EQ(call("debris_x_at", int64_t{0}), Variant(7.5));
  EXPECT_EQ(call("debris_y_at", int64_t{0}), Variant(8.25));
  // One above the packed id is a well-formed id that no station has, so it tests the lookup and
  // not the parsing.
  EXPECT_EQ(call("station_x", packed + 1), Variant(0.0));
  EXPECT_EQ(call("station_y", packed + 1), Variant(0.0));
  EXPECT_EQ(call("station_team", packed + 1), Variant(0));
  EXPECT_EQ(call("debris_x_at", int64_t{1}), Variant(0.0));
  // Index 1 is just past the only element and -1 lies below the first, so both ends of the range
  // are covered.
  EXPECT_EQ(call("debris_y_at", int64_t{-1}), Variant(0.0));
}

TEST_F(WorldTest, HangarQueriesReadSlotArgumentsAsUnsignedAndGiveNeutralValuesOutOfRange) {
  world->with_record("test", [](world::WorldRecord& w) {
    // Slot 3 is the last valid slot, next to the out-of-range 4 tried below.
    w.hangar.ship_defs[3] = "human_scout";
    w.hangar.guns[3] = {"laser"};
    w.hangar.cargo[3] = {{"food", 14000}};
  });
  const core::ShipDef& scout = record().defs.get_ship("human_scout");
  EXPECT_EQ(call("hangar_ship_cargo_slots", int64_t{3}), Variant(scout.cargo_capacity));
  EXPECT_EQ(call("hangar_special_count", int64_t{3}), Variant(scout.special_slots));
  EXPECT_EQ(call("hangar_gun_at", int64_t{3}, int64_t{0}), Variant("laser"));
  EXPECT_EQ(call("hangar_cargo_total", int64_t{3}), Variant(14000));
  // Read as unsigned, -1 becomes a huge number, so a single upper bound check rejects it along
  // with 4 and the largest int64.
  for (const int64_t slot : {int64_t{-1}, int64_t{4}, std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(call("hangar_ship_cargo_slots", slot), Variant(0));
    EXPECT_EQ(call("hangar_gun_at", slot, int64_t{0}), Variant(""));
    EXPECT_EQ(call("hangar_cargo_total", slot), Variant(0));
    EXPECT_EQ(call("hangar_cargo_dump", slot), Variant(godot::PackedStringArray()));
  }
  // The same holds for the gun index: the slot is valid here, and the answer is still an empty
  // string.
  EXPECT_EQ(call("hangar_gun_at", int64_t{3}, int64_t{-1}), Variant(""));
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(WorldTest, EachActionQueuesItsRequestInCallOrder) {
  struct Action {
    // Held as a function so that the calls run one by one in the loop, in the order of the table,
    // and not while the table is being built.
    std::function<void()> run;
    world::WorldRequest expected;
  };
  // Several arguments are too wide for their request field and keep only the low bits: slot -1
  // becomes 255, slot 256 becomes 0, and the amount 4294967297, which is 2^32 + 1, becomes 1. The
  // price of 300 and the station id 3145757 fit and pass unchanged.
  const Action actions[] = {
      {[&] { call("buy_ship_into", "human_scout", int64_t{300}); }, request::BuyShip{"human_scout", 300}},
      {[&] { call("sell_hangar_ship", int64_t{-1}); }, request::SellShip{255}},
      {[&] { call("swap_to_hangar_slot", int64_t{256}); }, request::SwapSlot{0}},
      {[&] { call("request_trade_prices", int64_t{3145757}); }, request::TradePrices{3145757}},
      {[&] { call("request_trade_buy", int64_t{12}, "food", int64_t{4294967297}); }, request::TradeBuy{12, "food", 1}},
      {[&] { call("request_trade_sell", int64_t{12}, "iron", int64_t{3}); }, request::TradeSell{12, "iron", 3}},
      {[&] { call("install_module", int64_t{1}, "gun", int64_t{0}, "laser"); }, request::BuyModule{"gun", "laser"}},
  };
  std::vector<world::WorldRequest> expected;
  for (const Action& action : actions) {
    action.run();
    expected.push_back(action.expected);
  }
  // install_module queues two requests, the purchase and then the fitting. The table holds one
  // expectation for each call, so the second is appended here, and install_module has to stay last
  // in the table.
  expected.push_back(request::EquipModule{1, "gun", 0, "laser"});
  EXPECT_EQ(record().requests, expected);
}

TEST_F(WorldTest, TheLocalPlayerAndItsTeamGoIntoTheRequestQueue) {
  // Without a local player there is nobody to change the team of, so the call warns and queues
  // nothing.
  call("set_local_ship_team", int64_t{2});
  EXPECT_TRUE(log_.contains(LogKind::WARNING, "set_local_ship_team: no local player id"));
  EXPECT_TRUE(record().requests.empty());

  call("set_local_player", int64_t{500000});
  call("add_ship", int64_t{500000}, "me", 10.0, 20.0, int64_t{1}, "human_scout", 0.0);
  // 258 is 256 + 2, so the team stored and sent is 2, while the log line keeps the number as the
  // script gave it.
  call("set_local_ship_team", int64_t{258});
  EXPECT_TRUE(log_.contains(LogKind::PRINT, "[team] set_local_ship_team: pid=500000 team=258"));
  call("set_local_ship_position", 100.0, 200.0, 1.5);
  ASSERT_EQ(record().requests.size(), 2u);
  EXPECT_EQ(record().requests[0], world::WorldRequest(request::TeamChange{500000, 2}));
  const auto& position = std::get<request::Position>(record().requests[1]);
  EXPECT_EQ(position.player_id, 500000u);
  EXPECT_EQ(position.x, 100.0f);
  // The timestamp depends on the clock, so it is only required to be set.
  EXPECT_GT(position.timestamp_ms, 0u);
  EXPECT_EQ(call("local_ship_team"), Variant(2));
  EXPECT_EQ(call("local_ship_x"), Variant(100.0));
  // The node is already at the new place without a frame in between, so the call moves the record
  // and the node together.
  EXPECT_EQ(ship_node(500000)->get_position(), godot::Vector2(100.0f, 200.0f));
  EXPECT_EQ(call("get_local_ship_node"), Variant(ship_node(500000)));
}

TEST_F(WorldTest, UnknownDefinitionIdsFromScriptsAreRefusedWithAWarning) {
  call("add_ship", int64_t{200000}, "pilot", 0.0, 0.0, int64_t{1}, "no_such_ship", 0.0);
  call("add_ai_ship", int64_t{5}, "bot", 0.0, 0.0, int64_t{2}, "no_such_ship", 0.0, int64_t{0});
  EXPECT_EQ(call("ship_count"), Variant(0));
  EXPECT_EQ(call("ship_node_count"), Variant(0));
  // The refusal comes before anything is stored, so not even the pilot's name is remembered.
  EXPECT_EQ(call("player_name", int64_t{200000}), Variant(""));

  call("add_ship", int64_t{200000}, "pilot", 0.0, 0.0, int64_t{1}, "human_scout", 0.0);
  call("update_ship_def", int64_t{200000}, "no_such_ship");
  godot::PackedStringArray specials;
  specials.push_back("no_such_special");
  // The hull and the other parts are not the point here: one unknown special is enough to refuse
  // the whole call, so the ship must remain a human_scout and not become a hornet with some parts
  // missing.
  call("equip_ship", int64_t{200000}, "human_hornet", "shield1", "cap1", "gen1", "laser", "", specials);
  EXPECT_EQ(call("ship_shield_id", int64_t{200000}), Variant(godot::String(record().game_state.ships[0].shield_id)));
  EXPECT_EQ(record().game_state.ships[0].ship_def_id, "human_scout");
  EXPECT_EQ(ship_node(200000)->get_ship_def_id().str(), "human_scout");
  // Two refused adds, one refused hull change and one refused equip make 4.
  EXPECT_EQ(log_.count(LogKind::WARNING, "refused"), 4u);
  EXPECT_EQ(log_.count(LogKind::ERROR), 0u);
}

TEST_F(WorldTest, ABrokenInvariantInsideACallFailsThatCallAndLeavesTheWorldUsable) {
  // Looking up an unknown ship in the registry raises a FatalError, which has to pass out through
  // with_record to the caller.
  EXPECT_THROW(world->with_record("probe", [](world::WorldRecord& w) { return w.defs.get_ship("nope").cost; }),
               godot::FatalError);
  // This would be refused if the exception had left the world marked as busy, so the mark must be
  // released on that path too.
  call("set_map_size", 1234.5);
  EXPECT_EQ(call("map_size"), Variant(1234.5));
}

// A projectile node whose ending calls back into the world.
class KestReentrantProbe : public godot::Node {
  GDCLASS(KestReentrantProbe, godot::Node)

 public:
  // Runs while the world is still inside remove_projectile, so both calls below arrive at a busy
  // world. queue_free only schedules the deletion, which keeps seen_count readable until the next
  // frame.
  void detonate() {
    godot::Node* world = get_node_or_null("/root/World");
    seen_count = world->call("ship_count");
    world->call("set_map_size", 1.0);
    queue_free();
  }
  godot::Variant seen_count;

 protected:
  // The method is reached by name through the engine, so it has to be bound to be found.
  static void _bind_methods() { godot::ClassDB::bind_method(D_METHOD("detonate"), &KestReentrantProbe::detonate); }
};

TEST_F(WorldTest, ACallBackIntoTheWorldWhileItIsBusyIsRefusedAndChangesNothing) {
  // Registration comes before the first instance is made, and the class is unregistered again at
  // the end of the test.
  godot::ClassDB::register_class<KestReentrantProbe>();
  auto* probe = memnew(KestReentrantProbe);
  root()->add_child(probe);
  // Puts the probe in the place of an ordinary projectile node under the id that is removed next.
  world->with_record("test", [&](world::WorldRecord& w) { w.projectile_nodes.put(5242880, probe); });

  call("remove_projectile", int64_t{5242880});
  // One error for the refused query and one for the refused change of the map size, which
  // therefore stays at 5000 and not 1.
  EXPECT_EQ(log_.count(LogKind::ERROR, "the world is in use by another call"), 2u);
  EXPECT_EQ(probe->seen_count, Variant(0));  // the refused query's neutral value
  EXPECT_EQ(call("map_size"), Variant(5000.0));
  EXPECT_EQ(call("projectile_node_count"), Variant(0));
  // Frees the queued probe, so that no instance is left when its class is unregistered.
  frame();
  godot::ClassDB::unregister_class("KestReentrantProbe");
}

}  // namespace
}  // namespace kest::client::testing
