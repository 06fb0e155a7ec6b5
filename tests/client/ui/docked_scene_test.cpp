// The docked screen on the shipped game UI scene and a real world: its node
// tree and requests on entry, tab switching (clicks, the current tab's button,
// two tabs in one frame), Undock, the server-error banner and its timing,
// leaving, and the tabs left alone without the game UI scene. The Ships tab is
// a recording stand-in; the other tabs are the real ones.
#include "client/ui/ui_controller/docked_scene.h"

#include <gtest/gtest.h>

#include "client/ui/ui_controller/cargo_scene.h"
#include "client/ui/ui_controller/equipment_scene.h"
#include "client/ui/ui_controller/game_ui_instance.h"
#include "client/ui/ui_controller/screen_factory.h"
#include "client/ui/ui_controller/team_scene.h"
#include "client/world/requests.h"
#include "docked_scene_fixture.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/scene/viewport.h"
#include "project/scenes/scene_registry.h"

namespace kest::client::testing {
namespace {

using godot::Object;
using ui::DockedTab;
using ui::UiPhase;
namespace request = world::world_request;

constexpr int64_t kLocal = 200001;
constexpr int64_t kStation = 7;
// One frame's worth of time, far too short to reach the banner's six seconds by accident.
constexpr float kFrame = 1.0f / 60.0f;

// What the docked screen did to its Ships tab.
struct ShipsTabLog {
  int entered = 0;
  int left = 0;
  int updates = 0;
  // The node handed to the latest enter, kept so a test can compare it with the screen's own
  // container.
  godot::Node* container = nullptr;
};

class ShipsTabStandIn : public ui::UiScene {
 public:
  explicit ShipsTabStandIn(ShipsTabLog& log) : log_(log) {}
  void enter(godot::Node* container, KestWorld*) override {
    ++log_.entered;
    log_.container = container;
  }
  void leave(godot::Node*) override { ++log_.left; }
  std::optional<UiPhase> update(float, KestWorld*) override {
    ++log_.updates;
    return UiPhase::MainMenu;  // ignored by the docked screen
  }

 private:
  ShipsTabLog& log_;
};

class DockedSceneTest : public ScreenTest {
 protected:
  // Puts a live local ship in the world and docks it, then drops whatever requests that setup
  // queued, so a later take sees what the screen itself asked for.
  void SetUp() override {
    ScreenTest::SetUp();
    world->call("set_local_player", kLocal);
    world->call("add_ship", kLocal, "me", 1000.0, 1000.0, 1, "human_hornet", 0.0);
    world->call("dock_at", kStation);
    take_requests();
  }

  std::unique_ptr<ui::UiScene> make_tab(DockedTab tab) {
    switch (tab) {
      case DockedTab::Ships: return std::make_unique<ShipsTabStandIn>(ships);
      case DockedTab::Equipment: return std::make_unique<ui::EquipmentScene>();
      case DockedTab::Cargo: return std::make_unique<ui::CargoScene>();
      case DockedTab::Team: break;
    }
    return std::make_unique<ui::TeamScene>();
  }

  void enter() { screen.enter(owner, world); }
  std::optional<UiPhase> update(float delta = kFrame) { return screen.update(delta, world); }
  // The game UI instance is the owner's first child. The helpers below go through it, so they need
  // a screen that was entered while the scene was registered.
  godot::CanvasLayer* layer() const { return Object::cast_to<godot::CanvasLayer>(owner->get_child(0)); }
  template <class T>
  T* at(const char* path) const {
    // Null when the path is missing or the node has another type, so a non-null result checks
    // both.
    return Object::cast_to<T>(layer()->get_node_or_null(godot::NodePath(path)));
  }
  godot::Button* button(const char* name) const {
    return at<godot::Button>((std::string("HangarTabs/") + name).c_str());
  }
  // The pressed states in column order: Ships, Equipment, Cargo, Team. Undock is left out because
  // it is no toggle.
  std::vector<bool> tabs_pressed() const {
    std::vector<bool> pressed;
    for (const char* name : {"ShipsTab", "EquipmentTab", "CargoTab", "TeamTab"}) {
      pressed.push_back(button(name)->is_pressed());
    }
    return pressed;
  }
  godot::Node* container() const { return at<godot::Node2D>("SubSceneContainer"); }
  godot::Viewport& viewport() const { return *root()->get_viewport(); }
  godot::Label* banner() const { return at<godot::Label>("StatusBanner"); }

  ShipsTabLog ships;
  ui::DockedScene screen{[this](DockedTab tab) { return make_tab(tab); }};
};

TEST_F(DockedSceneTest, EntryBuildsTheTabColumnAndBannerAsksForPricesOnceAndOpensTheShipsTab) {
  enter();
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered docked phase"), 1u);
  EXPECT_TRUE(at<godot::Control>("Docked")->is_visible());
  // These nodes belong to the shipped scene itself; the screen hides them rather than removing
  // them.
  for (const char* hidden : {"Undocked", "MainMenu", "ServerMessage", "Docked/Controls", "Docked/MarginContainer"}) {
    EXPECT_FALSE(at<godot::Control>(hidden)->is_visible()) << hidden;
  }
  ASSERT_NE(container(), nullptr);
  auto* column = at<godot::VBoxContainer>("HangarTabs");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->get_position(), godot::Vector2(10, 40));
  EXPECT_EQ(column->get_custom_minimum_size(), godot::Vector2(140, 0));
  const std::pair<const char*, const char*> buttons[] = {{"ShipsTab", "Ships"},
                                                         {"EquipmentTab", "Equipment"},
                                                         {"CargoTab", "Cargo"},
                                                         {"TeamTab", "Team"},
                                                         {"UndockBtn", "Undock"}};
  ASSERT_EQ(column->get_child_count(), 5);
  for (int i = 0; i < 5; ++i) {
    auto* tab = Object::cast_to<godot::Button>(column->get_child(i));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->get_name(), godot::StringName(buttons[i].first));
    EXPECT_EQ(tab->get_text(), godot::String(buttons[i].second));
    // The first four are tabs that stay down when chosen; the fifth, Undock, is a plain button.
    EXPECT_EQ(tab->is_toggle_mode(), i < 4);
    EXPECT_EQ(tab->get_custom_minimum_size(), godot::Vector2(140, 32));
  }
  ASSERT_NE(banner(), nullptr);
  EXPECT_EQ(banner()->get_position(), godot::Vector2(160, 10));
  EXPECT_EQ(banner()->get_custom_minimum_size(), godot::Vector2(600, 24));
  EXPECT_EQ(banner()->get_theme_color("font_color"), godot::Color(1.0f, 0.5f, 0.2f, 1.0f));
  EXPECT_FALSE(banner()->is_visible());
  // Container, column, banner: in that order, after the scene's own nodes.
  EXPECT_EQ(layer()->get_child(layer()->get_child_count() - 1), banner());
  EXPECT_EQ(layer()->get_child(layer()->get_child_count() - 3), container());

  EXPECT_EQ(requests_of<request::TradePrices>(take_requests()), std::vector<request::TradePrices>{{kStation}});
  EXPECT_EQ(ships.entered, 1);
  EXPECT_EQ(ships.container, container());
  EXPECT_EQ(tabs_pressed(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_EQ(ships.updates, 1);
}

TEST_F(DockedSceneTest, AClickOnCargoLeavesTheShipsTabAndOpensANewCargoTab) {
  enter();
  // The click changes just the button's state. The switch happens in the following update, which
  // compares the buttons with the open tab, leaves the old tab, opens the new one and sets the
  // four buttons to match.
  viewport().gui_click(button("CargoTab"));
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_EQ(ships.left, 1);
  EXPECT_EQ(screen.current_tab(), DockedTab::Cargo);
  EXPECT_NE(container()->get_node_or_null("CargoPanel"), nullptr);
  EXPECT_EQ(tabs_pressed(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered cargo sub-scene"), 1u);

  // Back to Ships and to Cargo: a cargo tab starts afresh each time.
  viewport().gui_click(button("ShipsTab"));
  update();
  EXPECT_EQ(ships.entered, 2);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving cargo sub-scene"), 1u);
  viewport().gui_click(button("CargoTab"));
  update();
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered cargo sub-scene"), 2u);
}

// A click on a toggle button that is down lets it up, which would leave no tab marked. The update
// finds no other tab chosen and presses it again, without leaving or entering the tab.
TEST_F(DockedSceneTest, ClickingTheCurrentTabReleasesItAndTheNextUpdatePressesItAgain) {
  enter();
  viewport().gui_click(button("ShipsTab"));
  EXPECT_FALSE(button("ShipsTab")->is_pressed());
  update();
  EXPECT_TRUE(button("ShipsTab")->is_pressed());
  EXPECT_EQ(ships.entered, 1);
  EXPECT_EQ(ships.left, 0);
}

// Both buttons are down beside Ships, which is still pressed from entry. Team wins over Cargo, and
// the absent log line shows that Cargo is not opened on the way.
TEST_F(DockedSceneTest, CargoAndTeamPressedInOneFrameOpenTeam) {
  enter();
  button("CargoTab")->set_pressed(true);
  button("TeamTab")->set_pressed(true);
  update();
  EXPECT_EQ(screen.current_tab(), DockedTab::Team);
  EXPECT_EQ(tabs_pressed(), (std::vector<bool>{false, false, false, true}));
  EXPECT_NE(container()->get_node_or_null("TeamPanel"), nullptr);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered cargo sub-scene"), 0u);
}

TEST_F(DockedSceneTest, HoldingUndockDownUndocksOnceInTheFirstFrame) {
  enter();
  take_requests();
  // Presses the mouse without releasing it, so the button is held down when the update runs.
  // Undock therefore acts on the press and does not wait for the release.
  viewport().gui_press_mouse_on(button("UndockBtn"));
  ASSERT_TRUE(button("UndockBtn")->is_pressed());
  EXPECT_EQ(update(), UiPhase::Undocked);
  // The update both undocks the world, where -1 means no station, and reports the new phase. The
  // ship stays in the world, one request goes out, and the open tab gets no update in that frame.
  EXPECT_EQ(world->call("docked_at"), godot::Variant(int64_t{-1}));
  EXPECT_TRUE(world->call("ship_exists", kLocal).operator bool());
  EXPECT_EQ(requests_of<request::Undocked>(take_requests()).size(), 1u);
  EXPECT_EQ(ships.updates, 0);
}

// The update that takes an error starts its time at zero. Four more bring the first error to 4
// seconds, and the second error arrives with the next update and starts from zero again. Five
// updates and a half second give 5.5, still visible; the last half second makes 6 and hides the
// banner. Without the restart it would have gone five seconds earlier.
TEST_F(DockedSceneTest, TheBannerShowsEachServerErrorAndHidesSixSecondsAfterTheLast) {
  enter();
  with([](world::WorldRecord& w) { world::set_last_server_error(w, "InsufficientFunds"); });
  update(1.0f);
  EXPECT_TRUE(banner()->is_visible());
  // The world keeps the error as its log line gives it.
  EXPECT_EQ(banner()->get_text(), godot::String("Server: [SERVER ERROR] InsufficientFunds"));
  // Showing the error takes it out of the world, so the same error is not shown again on the next
  // update.
  EXPECT_EQ(world->call("take_last_server_error"), godot::Variant(godot::String("")));
  for (int second = 1; second < 5; ++second) update(1.0f);
  with([](world::WorldRecord& w) { world::set_last_server_error(w, "CannotSellLastShip"); });
  update(1.0f);  // a new error replaces the text and restarts the six seconds
  EXPECT_EQ(banner()->get_text(), godot::String("Server: [SERVER ERROR] CannotSellLastShip"));
  for (int second = 1; second < 6; ++second) update(1.0f);
  EXPECT_TRUE(banner()->is_visible());
  update(0.5f);
  EXPECT_TRUE(banner()->is_visible());
  update(0.5f);
  EXPECT_FALSE(banner()->is_visible());
}

TEST_F(DockedSceneTest, UndockedElsewhereTheScreenHandsOverWithoutTakingTheErrorOrUpdatingTheTab) {
  enter();
  with([](world::WorldRecord& w) {
    world::set_last_server_error(w, "Late");
    w.docked_station = -1;
  });
  // The check for being docked comes before the error is taken and before the tab is updated. In
  // the other order the screen would swallow an error that the next screen could still show.
  EXPECT_EQ(update(), UiPhase::Undocked);
  EXPECT_EQ(ships.updates, 0);
  EXPECT_EQ(world->call("take_last_server_error"), godot::Variant(godot::String("[SERVER ERROR] Late")));
}

TEST_F(DockedSceneTest, LeavingLeavesTheTabAndFreesTheInstance) {
  enter();
  screen.leave(owner);
  EXPECT_EQ(ships.left, 1);
  // The tab is dropped at once, while the scene instance is merely queued and goes with the flush
  // below.
  EXPECT_EQ(screen.sub_scene(), nullptr);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving docked phase"), 1u);
  flush();
  EXPECT_EQ(owner->get_child_count(), 0);
}

TEST_F(DockedSceneTest,
       WithoutTheSceneNothingIsBuiltTheShipsTabIsMadeButNeitherEnteredNorUpdatedAndUndockStillHandsOver) {
  project::unregister(ui::kGameUiPath);
  // Unregistering is not enough by itself: a scene already loaded could still be served from the
  // loader's cache.
  godot::ResourceLoader::get_singleton()->clear_cache();
  enter();
  EXPECT_EQ(owner->get_child_count(), 0);
  EXPECT_EQ(requests_of<request::TradePrices>(take_requests()).size(), 1u);
  // The tab object exists although there is no container to build it in, so the screen has to
  // remember not to enter or update it.
  EXPECT_NE(screen.sub_scene(), nullptr);
  EXPECT_EQ(ships.entered, 0);
  EXPECT_EQ(update(), std::nullopt);
  EXPECT_EQ(ships.updates, 0);
  // There is no Undock button without the scene, so the world is undocked directly and the screen
  // notices it in its next update.
  world->call("undock");
  EXPECT_EQ(update(), UiPhase::Undocked);
}

TEST_F(DockedSceneTest, WithoutTheSceneTheRealTabsNeitherAskForPricesNorTakeReplies) {
  project::unregister(ui::kGameUiPath);
  godot::ResourceLoader::get_singleton()->clear_cache();
  ui::DockedScene shipped;
  shipped.enter(owner, world);
  take_requests();  // the docked screen's own price request on entry
  const world::PendingReply refusal = world::pending_reply::ServerError{"InsufficientFunds"};
  // A refusal left waiting in the world. A tab that was updated could take it, so finding it
  // unchanged at the end shows that neither tab read the replies.
  with([&](world::WorldRecord& w) { w.pending_reply = refusal; });
  for (const DockedTab tab : {DockedTab::Ships, DockedTab::Cargo}) {
    // Switches by call because no tab buttons exist to press.
    shipped.switch_tab(tab, world);
    // Twelve seconds: past two of the cargo tab's price refreshes.
    for (int second = 0; second < 12; ++second) EXPECT_EQ(shipped.update(1.0f, world), std::nullopt);
  }
  // Covers both tabs together, since nothing has drained the queue since entry.
  EXPECT_EQ(take_requests(), std::vector<world::WorldRequest>{});
  EXPECT_EQ(with([](world::WorldRecord& w) { return w.pending_reply; }), refusal);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[Hangar] server rejected request: InsufficientFunds"), 0u);
  for (const char* entered : {"[UI] Entered hangar sub-scene", "[UI] Entered cargo sub-scene"}) {
    EXPECT_EQ(log_.count(godot::LogKind::PRINT, entered), 0u) << entered;
  }
  shipped.leave(owner);
}

}  // namespace
}  // namespace kest::client::testing

namespace kest::client::testing {
namespace {

TEST_F(DockedSceneTest, TheShippedDockedScreenOpensTheHangarAndEachRealTab) {
  std::unique_ptr<ui::UiScene> shipped = ui::make_docked_scene();
  // The fixture's own screen is never entered here. The button and container helpers still work
  // because they look under the owner, where this screen has built its nodes.
  shipped->enter(owner, world);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Entered hangar sub-scene"), 1u);
  const std::pair<const char*, const char*> tabs[] = {
      {"EquipmentTab", "EquipmentPanel"}, {"CargoTab", "CargoPanel"}, {"TeamTab", "TeamPanel"}};
  for (const auto& [tab, panel] : tabs) {
    viewport().gui_click(button(tab));
    EXPECT_EQ(shipped->update(kFrame, world), std::nullopt) << tab;
    EXPECT_NE(container()->get_node_or_null(panel), nullptr) << tab;
  }
  // The hangar tab is left once, at the first click; later clicks leave the tab opened before
  // them. Team is the last one opened, so it is closed by the screen's own leave.
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving hangar sub-scene"), 1u);
  shipped->leave(owner);
  EXPECT_EQ(log_.count(godot::LogKind::PRINT, "[UI] Leaving team sub-scene"), 1u);
}

}  // namespace
}  // namespace kest::client::testing
