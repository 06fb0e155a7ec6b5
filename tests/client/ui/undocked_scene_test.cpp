// The flight screen on the shipped game UI scene and a real world: its node
// tree on entry, the per-frame bars, dots, rows and target panel against a
// world in chosen states, the twice-a-second refresh, the respawn countdown
// and the phase it returns.
#include "client/ui/ui_controller/undocked_scene.h"

#include <gtest/gtest.h>

#include "client/hud/current_info.h"
#include "client/hud/info_bar.h"
#include "client/hud/online_players.h"
#include "client/hud/status_bar.h"
#include "client/hud/target_info.h"
#include "client/ui/ui_controller/game_ui_instance.h"
#include "docked_scene_fixture.h"
#include "engine/core/engine.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/containers.h"
#include "project/scenes/scene_registry.h"

namespace kest::client::testing {
namespace {

using godot::Object;
using ui::UiPhase;

// Signed 64-bit because these ids are passed as integers through world->call; the record's
// target_id is 32 bits wide, so a test that sets it casts.
constexpr int64_t kLocal = 200001;
constexpr int64_t kRemote = 300007;
constexpr float kFrame = 1.0f / 60.0f;
// The trailing slash matters: bar() appends the node's name straight to this path.
constexpr const char* kBars = "Undocked/TopUI/TopCenter/StatusBarList/";

// Each test starts with two ships in the world and the screen not yet entered, so a test can still
// change the world, the clock or the registered scene before entry. The remote ship stands 300 by
// 400 units from the local one and is given 2 where the local ship is given 1, which the target
// panel later reports as hostile.
class UndockedSceneTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    world->call("set_local_player", kLocal);
    world->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
    world->call("add_ship", kRemote, "them", 1300.0, 1400.0, 2, "human_scout", 0.0);
  }
  void TearDown() override {
    // The override sits on the engine singleton, which outlives the test, so it is cleared here
    // even for tests that did not set it.
    godot::Engine::get_singleton()->set_frames_per_second_override(std::nullopt);
    ScreenTest::TearDown();
  }

  void enter() { screen.enter(owner, world); }
  // No value means the flight screen stays; a value is the phase to switch to.
  std::optional<UiPhase> update(float delta = kFrame) { return screen.update(delta, world); }
  // Relies on the scene instance being the owner's first child. at() dereferences the result
  // unchecked, so a lookup by path needs an entry that built the scene.
  godot::CanvasLayer* layer() const { return Object::cast_to<godot::CanvasLayer>(owner->get_child(0)); }
  template <class T>
  T* at(const std::string& path) const {
    // Null has two causes: no node at this path, or a node of another type than T.
    return Object::cast_to<T>(layer()->get_node_or_null(godot::NodePath(path.c_str())));
  }
  hud::KestStatusBar* bar(const char* name) const { return at<hud::KestStatusBar>(std::string(kBars) + name); }
  core::Ship& local(world::WorldRecord& w) const { return *w.game_state.ship_by_id(kLocal); }
  // Dereferences an optional that is empty again after leave(), so call it between enter() and
  // leave().
  const ui::WeaponsPanel& panel() const { return *screen.weapons_panel(); }
  // A label's text and font colour.
  static ui::RowView row(const godot::ObjectHandle<godot::Label>& label) {
    return {label->get_text().str(), label->get_theme_color("font_color")};
  }
  // Writes the station straight into the game state and returns its id packed into one integer,
  // the form in which docked_at reports it. Tests of the respawn call this before the countdown
  // ends, since the respawn needs a known station to dock at.
  int64_t station_at(float x, float y) {
    const core::BaseId id{core::BaseOwner::Zone{3}, 4};
    with([&](world::WorldRecord& w) {
      core::Station station;
      station.id = id;
      station.name = "Haven";
      station.x = x;
      station.y = y;
      station.squad_base_id = "starbase";
      station.shield_id = w.defs.get_squad_base("starbase").shield_id;
      w.game_state.stations.push_back(station);
    });
    return static_cast<int64_t>(core::pack_entity_id(id));
  }

  ui::UndockedScene screen;
};

TEST_F(UndockedSceneTest, EntryShowsTheFlightHalfAndPutsTheWeaponsPanelInPlaceOfThePadding) {
  enter();
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered undocked phase"), 1u);
  ASSERT_NE(layer(), nullptr);
  EXPECT_TRUE(at<godot::Control>("Undocked")->is_visible());
  EXPECT_FALSE(at<godot::Control>("MainMenu")->is_visible());
  EXPECT_FALSE(at<godot::Control>("ServerMessage")->is_visible());
  // The children of TopUI are examined after the flush, so that work deferred by the entry is
  // finished first.
  flush();
  auto* top = at<godot::Control>("Undocked/TopUI");
  EXPECT_EQ(top->get_node_or_null("RightPadding"), nullptr);
  // The panel has to be the last child, the place the padding held.
  auto* weapons = Object::cast_to<godot::PanelContainer>(top->get_child(top->get_child_count() - 1));
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->get_name(), godot::StringName("WeaponsTactical"));
  EXPECT_EQ(weapons->get_h_size_flags(), godot::Control::SIZE_SHRINK_END);
  EXPECT_EQ(weapons->get_v_size_flags(), godot::Control::SIZE_SHRINK_BEGIN);

  // Headings: the title, then the missile, hardpoint and special boxes.
  godot::Node* column = weapons->get_child(0);
  // One text is expected although the boxes below hold labels too: label_texts reports the labels
  // directly under the node, which is why each box is asked separately.
  EXPECT_EQ(label_texts(*column), std::vector<std::string>{"WEAPONS / TACTICAL"});
  godot::Node* row = column->get_child(1);
  // The four empty texts are the missile rows, which exist from entry on and stay hidden until a
  // bank fills them.
  EXPECT_EQ(label_texts(*row->get_child(0)->get_child(0)), (std::vector<std::string>{"Missiles", "", "", "", ""}));
  EXPECT_EQ(label_texts(*row->get_child(1)->get_child(0)), std::vector<std::string>{"Hardpoints"});
  EXPECT_EQ(label_texts(*column->get_child(2)->get_child(0)).front(), "SPECIALS");
  for (const auto& missile : panel().missile_rows) EXPECT_FALSE(missile->is_visible());
  for (const auto& special : panel().special_rows) EXPECT_FALSE(special->is_visible());
  EXPECT_EQ(panel().mount_area->get_custom_minimum_size(), godot::Vector2(62, 52));
  EXPECT_EQ(panel().missile_rows[0]->get_theme_font_size("font_size"), 9);
}

TEST_F(UndockedSceneTest, EveryFrameTheBarsShowTheLocalShipAgainstItsDefinitionsMaxima) {
  enter();
  // Four different values, so a bar fed from the wrong field of the ship shows up as a mismatch.
  with([&](world::WorldRecord& w) {
    local(w).shield = 12.0f;
    local(w).energy = 34.0f;
    local(w).structure = 56.0f;
    local(w).speed = 78.0f;
  });
  EXPECT_EQ(update(), std::nullopt);
  // The maxima are read from the definitions instead of being written out, so a change in the ship
  // data does not break the test.
  const auto maxima = with([](world::WorldRecord& w) { return world::ship_def_stats(w, "human_hornet"); });
  const std::pair<const char*, std::pair<float, float>> expected[] = {
      {"ShieldUI", {12.0f, maxima.shield_capacity}},
      {"EnergyUI", {34.0f, maxima.energy_capacity}},
      {"StructureUI", {56.0f, maxima.max_structure}},
      {"VelocityUI", {78.0f, maxima.max_velocity}},
  };
  for (const auto& [name, values] : expected) {
    EXPECT_FLOAT_EQ(bar(name)->get_current_value(), values.first) << name;
    EXPECT_FLOAT_EQ(bar(name)->get_max_value(), values.second) << name;
  }
}

TEST_F(UndockedSceneTest, DotsSitAtTheScaledMountsAndShowEachGunsReadiness) {
  enter();
  with([&](world::WorldRecord& w) {
    core::Ship& ship = local(w);
    ASSERT_GE(ship.guns.size(), 2u);
    // A gun's timer runs up to its reload time: equal to reload is ready, while 0 of 1 second is
    // still cooling.
    ship.guns[0].timer = ship.guns[0].reload;  // ready
    ship.guns[1].timer = 0.0f;
    ship.guns[1].reload = 1.0f;
  });
  update();
  const auto mounts = world::ship_hardpoints(record().defs, "human_hornet");
  ASSERT_TRUE(mounts);
  // Expected positions come from the same helper, given the mount area's minimum size of 62 by 52.
  // The test thus checks that the dots are placed where the helper says, not the scaling itself.
  const auto corners = ui::mount_dot_positions({62, 52}, *mounts);
  ASSERT_EQ(panel().gun_dots.size(), mounts->guns.size());
  ASSERT_EQ(panel().turret_dots.size(), mounts->turrets.size());
  for (std::size_t i = 0; i < corners.guns.size(); ++i) {
    EXPECT_EQ(panel().gun_dots[i]->get_position(), corners.guns[i]) << i;
    EXPECT_EQ(panel().gun_dots[i]->get_size(), godot::Vector2(5, 5));
    EXPECT_EQ(panel().gun_dots[i]->get_parent(), panel().mount_area.get());
  }
  EXPECT_EQ(panel().gun_dots[0]->get_color(), ui::kReadyColor);
  // A cooling gun shares the colour of a cooling missile bank.
  EXPECT_EQ(panel().gun_dots[1]->get_color(), ui::kMissileCoolingColor);

  // Another ship's definition rebuilds the dots from its own mounts.
  world->call("update_ship_def", kLocal, "human_frigate");
  update();
  // Dots of the former ship must be gone before the children are counted; the count below would
  // exceed the new dots if any were left over.
  flush();
  EXPECT_EQ(panel().gun_dots.size(), record().defs.get_ship("human_frigate").gun_mounts.size());
  EXPECT_EQ(panel().mount_area->get_child_count(),
            static_cast<int64_t>(panel().gun_dots.size() + panel().turret_dots.size()));
}

TEST_F(UndockedSceneTest, MissileAndSpecialRowsFollowTheBanksAndSlotsAndHideTheRest) {
  enter();
  with([&](world::WorldRecord& w) {
    core::Ship& ship = local(w);
    // The last two numbers are the elapsed time and the reload time. The first bank has 1.0 - 0.8
    // = 0.2 s to go and shows as "1s", rounded up. The second is long reloaded, but with no
    // missile left it reads EMPTY, so the empty state wins over the timer.
    ship.missile_banks = {core::MissileBank{"seek1", 3, 0.8f, 1.0f}, core::MissileBank{"seek1", 0, 5.0f, 1.0f}};
    // The flare has 10 of 5 seconds behind it and reads READY with its count, 2/4. The cloak has
    // 4.0 - 1.5 = 2.5 s left, shown as "3s", and its uncounted maximum leaves the count out of the
    // row.
    ship.specials = {core::SpecialSlot{"flare1", core::SpecialKind::Flare, 2, 4, 10.0f, 5.0f},
                     core::SpecialSlot{"cloak1", core::SpecialKind::Cloak, 0, ui::kUncountedSpecial, 1.5f, 4.0f}};
  });
  update();
  const std::string seeker = record().defs.get_missile("seek1").name;
  const std::uint32_t per_bank = record().defs.get_ship("human_hornet").missiles_per_bank();
  const std::string max = std::to_string(per_bank);
  EXPECT_EQ(row(panel().missile_rows[0]), (ui::RowView{seeker + " 3/" + max + " 1s", ui::kMissileCoolingColor}));
  EXPECT_EQ(row(panel().missile_rows[1]), (ui::RowView{seeker + " 0/" + max + " EMPTY", ui::kEmptyBankColor}));
  EXPECT_TRUE(panel().missile_rows[1]->is_visible());
  EXPECT_FALSE(panel().missile_rows[2]->is_visible());
  const std::string flare = record().defs.get_special("flare1").name;
  const std::string cloak = record().defs.get_special("cloak1").name;
  EXPECT_EQ(row(panel().special_rows[0]), (ui::RowView{" [1] " + flare + " 2/4 READY", ui::kReadyColor}));
  EXPECT_EQ(row(panel().special_rows[1]), (ui::RowView{" [2] " + cloak + " 3s", ui::kSpecialCoolingColor}));
  // Two slots are filled, so rows 0 and 1 show and the rest stay hidden.
  for (std::size_t i = 0; i < ui::kSpecialRows; ++i) EXPECT_EQ(panel().special_rows[i]->is_visible(), i < 2) << i;

  // Five banks show four rows.
  with([&](world::WorldRecord& w) { local(w).missile_banks.assign(5, core::MissileBank{"seek1", 1, 1.0f, 1.0f}); });
  update();
  for (const auto& missile : panel().missile_rows) EXPECT_TRUE(missile->is_visible());
}

TEST_F(UndockedSceneTest, TheTargetPanelShowsTheLocalShipsTargetOrNothing) {
  enter();
  auto* target = at<hud::KestTargetInfo>("Undocked/BottomUI/TargetInfo");
  update();
  EXPECT_TRUE(target->get_no_target());
  with([&](world::WorldRecord& w) {
    // The target is set on the ship record, and the panel has to find the other ship by this id on
    // the next update.
    local(w).target_id = static_cast<std::uint32_t>(kRemote);
    w.game_state.ship_by_id(kRemote)->shield = 7.0f;
  });
  update();
  EXPECT_FALSE(target->get_no_target());
  EXPECT_EQ(target->get_target_name(), godot::String("them"));
  EXPECT_EQ(target->get_target_location(), godot::Vector2(1300, 1400));
  EXPECT_EQ(target->get_current_location(), godot::Vector2(1000, 1000));
  EXPECT_TRUE(target->get_is_hostile());
  EXPECT_FLOAT_EQ(target->get_target_shields(), 7.0f);
  // The test leaves target_id alone here; the ship's absence by itself must bring the panel back
  // to showing no target.
  world->call("remove_ship", kRemote);
  update();
  EXPECT_TRUE(target->get_no_target());
}

TEST_F(UndockedSceneTest, TheInfoBarPlayerPanelAndOnlineListRefreshOnEntryThenEveryHalfSecond) {
  // Frame rate, latency and player data are set before entry because the first refresh must
  // already show them.
  godot::Engine::get_singleton()->set_frames_per_second_override(58.0);
  clock->round_trip_ms = 80.0;
  with([](world::WorldRecord& w) {
    w.username = "Ace";
    w.funds = 100;
    w.game_state.players[kLocal].name = "Ace";
    w.game_state.players[kLocal].team = 1;
    w.game_state.players[kRemote].name = "Bee";
  });
  enter();
  auto* info = at<hud::KestInfoBar>("Undocked/BottomUI/InfoBar");
  auto* player = at<hud::KestCurrentInfo>("Undocked/TopUI/LeftSide/CurrentInfo");
  auto* online = at<hud::KestOnlinePlayers>("Undocked/TopUI/LeftSide/OnlinePlayers");
  // This first update does the refresh, and the half second counts from here: had its 0.1 s
  // counted as well, the updates below would add up to 0.59 s and the old funds would be gone too
  // early.
  update(0.1f);
  EXPECT_FLOAT_EQ(info->get_frame_rate(), 58.0f);
  // The clock holds milliseconds and the bar takes seconds: 80 ms becomes 0.08.
  EXPECT_FLOAT_EQ(info->get_latency(), 0.08f);
  EXPECT_EQ(player->get_player_name(), godot::String("Ace"));
  EXPECT_EQ(player->get_team(), 1);
  EXPECT_EQ(online->entries().size(), 2);

  with([](world::WorldRecord& w) { w.funds = 999; });
  update(0.3f);
  update(0.19f);
  EXPECT_EQ(player->get_funds(), 100);  // 0.49 s since the refresh
  // Brings the sum to 0.3 + 0.19 + 0.01 = 0.5 s; reaching the half second is enough for the
  // refresh.
  update(0.01f);
  EXPECT_EQ(player->get_funds(), 999);
}

TEST_F(UndockedSceneTest, AShipWithoutStructureRespawnsAfterThreeSecondsAndTheSameFrameDocks) {
  const int64_t station = station_at(500, 500);
  enter();
  world->call("update_ship_stats", kLocal, 0.0, 0.0, 0.0);
  // Five frames make 2.5 s, still short of the three seconds. The sixth, below, reaches 3.0 s and
  // must dock the player and return the new phase in that same call.
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(update(0.5f), std::nullopt) << frame;
  EXPECT_TRUE(world->call("is_respawning").operator bool());
  EXPECT_EQ(update(0.5f), UiPhase::Docked);
  EXPECT_EQ(world->call("docked_at"), godot::Variant(station));
  EXPECT_FALSE(world->call("ship_exists", kLocal).operator bool());
  // Docked: the screen hands over at once and leaves the timer alone.
  with([](world::WorldRecord& w) { w.respawn_timer = 1.0f; });
  // The timer was set to 1.0 so that a countdown during this frame would be seen as 0.5.
  EXPECT_EQ(update(0.5f), UiPhase::Docked);
  EXPECT_FLOAT_EQ(record().respawn_timer, 1.0f);
}

TEST_F(UndockedSceneTest, ARespawnWithNoStationKnownKeepsTheShipAndTheScreen) {
  enter();
  world->call("update_ship_stats", kLocal, 0.0, 0.0, 0.0);
  // Seven frames make 3.5 s, so the countdown has run out while the loop is still going, and the
  // screen must not change phase for lack of a station.
  for (int frame = 0; frame < 7; ++frame) EXPECT_EQ(update(0.5f), std::nullopt) << frame;
  EXPECT_TRUE(world->call("ship_exists", kLocal).operator bool());
  EXPECT_FALSE(world->call("is_docked").operator bool());
  // At least one warning is asked for; how often the request is repeated is left open.
  EXPECT_GE(log_.count(godot::LogKind::WARNING, "request_respawn: no station known"), 1u);
}

TEST_F(UndockedSceneTest, WithoutALocalShipTheTargetIsClearedAndTheBarsKeepTheirValues) {
  enter();
  // Fills the bars from the ship first, so the value compared later is one the ship supplied and
  // not the scene's initial one.
  update();
  const float structure = bar("StructureUI")->get_current_value();
  world->call("remove_ship", kLocal);
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_FLOAT_EQ(bar("StructureUI")->get_current_value(), structure);
  EXPECT_TRUE(at<hud::KestTargetInfo>("Undocked/BottomUI/TargetInfo")->get_no_target());
}

TEST_F(UndockedSceneTest, LeavingFreesTheInstanceAndANewEntryBuildsAFreshOne) {
  enter();
  update();
  screen.leave(owner);
  // The panel handles are dropped at once, whereas the owner's children are counted after the
  // flush.
  EXPECT_FALSE(screen.weapons_panel().has_value());
  flush();
  EXPECT_EQ(owner->get_child_count(), 0);
  ui::UndockedScene next;
  next.enter(owner, world);
  next.update(kFrame, world);
  ASSERT_TRUE(next.weapons_panel());
  EXPECT_FALSE(next.weapons_panel()->gun_dots.empty());
  // Exactly one child: the former instance has not stayed beside the new one.
  EXPECT_EQ(owner->get_child_count(), 1);
}

TEST_F(UndockedSceneTest, WithoutTheSceneTheScreenStaysEmptyButStillCountsDownAndHandsOver) {
  project::unregister(ui::kGameUiPath);
  // Without this the loader could still hand out the scene it cached before it was unregistered.
  godot::ResourceLoader::get_singleton()->clear_cache();
  const int64_t station = station_at(0, 0);
  enter();
  EXPECT_EQ(owner->get_child_count(), 0);
  world->call("update_ship_stats", kLocal, 0.0, 0.0, 0.0);
  std::optional<UiPhase> phase;
  // Stops at the first phase returned and allows six frames, 3.0 s in all, so the countdown has to
  // take the same time as with the scene present.
  for (int frame = 0; frame < 6 && !phase; ++frame) phase = update(0.5f);
  EXPECT_EQ(phase, UiPhase::Docked);
  EXPECT_EQ(world->call("docked_at"), godot::Variant(station));
}

TEST_F(UndockedSceneTest, ASceneWhoseRootIsNoCanvasLayerIsABrokenContract) {
  // Path and root name stay as the screen expects them; the root's type is what breaks the
  // contract.
  project::register_scene(ui::kGameUiPath, godot::SceneNodeDescription("Control", "GameUi"));
  godot::ResourceLoader::get_singleton()->clear_cache();
  EXPECT_THROW(enter(), godot::FatalError);
  // The failed entry must not leave its instance under the owner.
  EXPECT_EQ(owner->get_child_count(), 0);
}

}  // namespace
}  // namespace kest::client::testing
