/*
 * Checks a full-screen map layer that opens and closes through method calls or the "open_map" key
 * action, and that draws the stations and ships of the client world. Opening shows a canvas which
 * is redrawn on every frame, and closing hides it and stops the drawing. Key events reach the map
 * either through the input singleton, which holds them until the next frame, or directly through
 * the root. A listener node counts the events the map leaves alone, and the list of draw commands
 * shows what was painted.
 */
#include "client/hud/sector_map.h"

#include "client/world/kest_world.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "hud_fixture.h"

namespace kest::client::hud {
namespace {

using godot::InputEvent;
using godot::InputEventKey;
using godot::Ref;

constexpr int64_t KEY_M = 77;

// Counts the events that reach it unhandled.
class UnhandledListener : public godot::Node {
  GDCLASS(UnhandledListener, godot::Node)

 public:
  int seen = 0;
  void _unhandled_input(const Ref<InputEvent>&) override { ++seen; }

 protected:
  static void _bind_methods() {}
};

Ref<InputEvent> key(int64_t keycode, bool pressed, bool echo = false) {
  Ref<InputEventKey> event(memnew(InputEventKey));
  event->set_keycode(keycode);
  event->set_pressed(pressed);
  event->set_echo(echo);
  return event;
}

class SectorMapTest : public testing::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Class registry and input map are singletons that outlast a test, so each entry is added only
    // if an earlier test has not done so.
    if (!godot::ClassDB::class_exists("UnhandledListener")) godot::ClassDB::register_class<UnhandledListener>();
    godot::InputMap* map = godot::InputMap::get_singleton();
    if (!map->has_action("open_map")) {
      map->add_action("open_map");
      map->action_add_event("open_map", key(KEY_M, true));
    }
    // Drops key state left by an earlier test, which could otherwise affect the next key press.
    godot::Input::get_singleton()->reset_state();
  }
  KestSectorMap* add_map() {
    // The order matters: Godot offers unhandled input to later siblings first, so the map sees an
    // event before the listener and can keep it from being counted.
    listener = named<UnhandledListener>("Listener", root);
    return named<KestSectorMap>("SectorMap", root);
  }

  UnhandledListener* listener = nullptr;
};

TEST_F(SectorMapTest, AfterStartUpTheMapIsClosedWithAHiddenFullScreenCanvas) {
  KestSectorMap* map = add_map();
  EXPECT_FALSE(map->call("is_open").operator bool());
  EXPECT_EQ(map->get_layer(), 50);
  MapCanvas* canvas = map->canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->get_name(), godot::StringName("MapCanvas"));
  EXPECT_EQ(map->get_node_or_null("MapCanvas"), canvas);
  EXPECT_FALSE(canvas->is_visible());
  EXPECT_EQ(canvas->get_size(), godot::Vector2(1152, 648));
}

TEST_F(SectorMapTest, SetOpenTogglesOnlyOnAChange) {
  KestSectorMap* map = add_map();
  map->call("set_open", true);
  // The repeated call must leave the map open, where a plain toggle would close it again.
  map->call("set_open", true);
  EXPECT_TRUE(map->is_open());
  EXPECT_TRUE(map->canvas()->is_visible());
  tree->process_frame(0.016);
  const int64_t draws = map->canvas()->get_draw_count();
  EXPECT_GE(draws, 1);
  tree->process_frame(0.016);
  EXPECT_EQ(map->canvas()->get_draw_count(), draws + 1);  // redrawn every frame while open

  map->call("set_open", false);
  EXPECT_FALSE(map->is_open());
  EXPECT_FALSE(map->canvas()->is_visible());
  tree->process_frame(0.016);
  // The count stays where it was, so a closed map costs no drawing.
  EXPECT_EQ(map->canvas()->get_draw_count(), draws + 1);
}

TEST_F(SectorMapTest, TheOpenMapActionTogglesAndIsHandled) {
  KestSectorMap* map = add_map();
  godot::Input::get_singleton()->parse_input_event(key(KEY_M, true));
  EXPECT_FALSE(map->is_open());  // buffered until the next frame
  tree->process_frame(0.016);
  EXPECT_TRUE(map->is_open());
  // The map marked the event as handled, so it did not travel on to the listener.
  EXPECT_EQ(listener->seen, 0);
  EXPECT_TRUE(root->is_input_handled());

  root->push_input(key(KEY_M, true, true));  // an echo does not toggle
  EXPECT_TRUE(map->is_open());
  root->push_input(key(KEY_M, false));
  root->push_input(key(65, true));
  // The echo, the release and the press of another key all passed the map and make up the three.
  // The next press closes the map and is kept from the listener, so the count stays at three.
  EXPECT_EQ(listener->seen, 3);
  root->push_input(key(KEY_M, true));
  EXPECT_FALSE(map->is_open());
  EXPECT_EQ(listener->seen, 3);
}

TEST_F(SectorMapTest, OpenedBeforeReadyTheMapShowsOnceReady) {
  auto* map = memnew(KestSectorMap);
  map->set_name("SectorMap");
  // No canvas exists yet at this point, so toggling can only record the state, which is applied
  // when the map enters the tree.
  map->call("toggle");
  EXPECT_TRUE(map->is_open());
  root->add_child(map);
  ASSERT_NE(map->canvas(), nullptr);
  EXPECT_TRUE(map->canvas()->is_visible());
  tree->process_frame(0.016);
  EXPECT_GE(map->canvas()->get_draw_count(), 1);
}

TEST_F(SectorMapTest, WithoutAWorldBothCountsAreZero) {
  KestSectorMap* map = add_map();
  tree->process_frame(0.016);
  EXPECT_EQ(int64_t(map->call("displayed_station_count")), 0);
  EXPECT_EQ(int64_t(map->call("displayed_ship_count")), 0);
}

TEST_F(SectorMapTest, TheMapCountsAndDrawsTheClientWorld) {
  // The world is found without being handed to the map: it only has to be in the tree.
  auto* world = named<KestWorld>("World", root);
  world->with_record("test", [](world::WorldRecord& record) {
    for (int i = 0; i < 3; ++i) {
      record.game_state.stations.push_back(core::Station{});
      record.game_state.stations.back().team = 1;
    }
    // Fitted ships: the world's frame step drops ships whose definitions it does not know.
    for (uint64_t id : {11u, 12u}) {
      record.game_state.ships.push_back(core::Ship::from_loadout(
          id, core::ShipOrigin::Local, "s" + std::to_string(id), 1,
          core::ShipLoadout::best_for_ship(record.defs, "human_hornet"), record.defs, 2500.0f, 2500.0f));
    }
    // Id 12 belongs to the ship added second. Its circle is therefore the last before the legend:
    // background at index 0, stations at 1 to 3, ships at 4 and 5.
    record.client_state.local_player_id = 12;
  });
  KestSectorMap* map = add_map();
  map->set_open(true);
  tree->process_frame(0.016);
  EXPECT_EQ(map->displayed_station_count(), 3);
  EXPECT_EQ(map->displayed_ship_count(), 2);
  const auto& commands = map->canvas()->get_draw_commands();
  // background, three stations, two ships, five legend markers with labels
  ASSERT_EQ(commands.size(), 1u + 3 + 2 + 10);
  EXPECT_EQ(std::get<godot::DrawCircle>(commands[5]).radius, 5);  // the local player's ship

  // Docking takes the local ship out of the ship list: one fewer in the next frame.
  world->with_record("test", [](world::WorldRecord& record) { record.game_state.ships.pop_back(); });
  tree->process_frame(0.016);
  EXPECT_EQ(map->displayed_ship_count(), 1);

  root->remove_child(world);
  // A node removed from its parent is no longer freed with the tree, so the test deletes it.
  memdelete(world);
  tree->process_frame(0.016);
  EXPECT_EQ(map->displayed_station_count(), 0);
  // Without a world only the background is drawn, and the legend is left out as well.
  EXPECT_EQ(map->canvas()->get_draw_commands().size(), 1u);
}

}  // namespace
}  // namespace kest::client::hud
