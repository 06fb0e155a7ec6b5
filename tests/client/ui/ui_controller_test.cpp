// The UI controller through the engine: its defaults and configuration, the
// order in which it enters, updates and leaves screens (also when the world
// appears late), the test-mode start, the chat feed and the chat focus.
#include "client/ui/ui_controller/ui_controller.h"

#include <memory>
#include <string>
#include <vector>

#include "client/hud/chat_log.h"
#include "client/ui/ui_controller/chat_feed.h"
#include "client/ui/ui_controller/connecting_scene.h"
#include "client/world/account_settings.h"
#include "client/world/requests.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/os.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/rich_text_label.h"
#include "engine/object/class_db.h"
#include "project/scenes/scene_registry.h"
#include "project/scenes/ui_scenes.h"
#include "ui_fixture.h"

namespace kest::client::ui {
namespace {

using godot::Color;
using godot::String;
using godot::Variant;
using testing::RecordingScreen;

// Runs a KestUiController in a real scene tree and reads back what it did from the engine's
// output, the world's record and the chat nodes. Typically a test adds a world, then a test-mode
// controller that starts on a ConnectingScene, and then uses set_scene to put in a RecordingScreen
// whose scripted answers to update make the controller change phase. Each call of frame advances
// the tree, so the order of enters, updates and leaves can be read from the order of the printed
// lines.
class UiControllerTest : public testing::UiTest {
 protected:
  // The environment belongs to the whole process, so a password set by one test would otherwise
  // still be there for the next.
  void TearDown() override {
    godot::OS::get_singleton()->unset_environment(world::GUEST_PASSWORD_VARIABLE);
    UiTest::TearDown();
  }

  // A controller in test mode (so ready shows the connecting screen and
  // needs no menu), added under the root.
  KestUiController* add_test_mode_controller(const char* username = "pilot", const char* password = "secret") {
    auto* controller = memnew(KestUiController);
    controller->set_name("UI");
    // Has to come before add_child: ready runs as the node enters the tree and already needs test
    // mode and the account.
    controller->e2e_configure("127.0.0.1", 1, "127.0.0.1", 2, username, password, "human_scout", 7);
    root()->add_child(controller);
    return controller;
  }

  // Lines of the screens' enters, updates and leaves, in output order.
  std::vector<std::string> screen_lines() const {
    std::vector<std::string> lines;
    for (const auto& line : log_.lines()) {
      // The prefixes match "Entered" and "Leaving" lines, while other "[UI]" output, such as a
      // failed scene load, stays out of the order checks.
      if (line.text.starts_with("[screen]") || line.text.starts_with("[UI] Enter") ||
          line.text.starts_with("[UI] Leav")) {
        lines.push_back(line.text);
      }
    }
    return lines;
  }
  // The first entry of phases answers the first update, the second the next. nullopt keeps the
  // screen, and so does a list that has run out, so an empty list never asks for a switch.
  std::unique_ptr<UiScene> screen(const char* name, std::vector<std::optional<UiPhase>> phases = {}) {
    return std::make_unique<RecordingScreen>(name, phases);
  }
};

TEST_F(UiControllerTest, TheEngineCreatesItWithItsDefaultProperties) {
  // Creating it by name shows that the class is registered with the engine. The object never
  // enters the tree, so ready does not run: there is no screen or chat yet, and the test must
  // delete it itself.
  godot::Object* object = godot::ClassDB::instantiate("KestUiController");
  auto* controller = godot::Object::cast_to<KestUiController>(object);
  ASSERT_NE(controller, nullptr);
  const struct {
    const char* property;
    Variant value;
  } defaults[] = {
      {"test_mode", false},         {"auth_host", String(DEFAULT_SERVER_HOST)},
      {"auth_port", int64_t{2125}}, {"game_host", String(DEFAULT_SERVER_HOST)},
      {"game_port", int64_t{2200}}, {"test_username", String()},
      {"test_password", String()},  {"test_ship_def", String("human_hornet")},
      {"zone_id", int64_t{200}},
  };
  for (const auto& entry : defaults) EXPECT_EQ(controller->get(entry.property), entry.value) << entry.property;
  EXPECT_EQ(controller->current_scene(), nullptr);
  EXPECT_EQ(controller->chat_layer(), nullptr);
  EXPECT_EQ(controller->chat_log(), nullptr);
  EXPECT_FALSE(controller->chat_visible());
  memdelete(controller);
}

TEST_F(UiControllerTest, E2eConfigureSwitchesOnTestModeAndStoresTheEightValues) {
  auto* controller = memnew(KestUiController);
  // Goes through call with the method's name, so the binding and the order of its arguments are
  // tested, not just the C++ method. A Variant holds integers as 64 bits, hence int64_t.
  controller->call("e2e_configure", "auth.test", int64_t{1}, "zone.test", int64_t{2}, "pilot", "secret", "ship",
                   int64_t{3});
  const struct {
    const char* property;
    Variant value;
  } stored[] = {
      {"test_mode", true},
      {"auth_host", String("auth.test")},
      {"auth_port", int64_t{1}},
      {"game_host", String("zone.test")},
      {"game_port", int64_t{2}},
      {"test_username", String("pilot")},
      {"test_password", String("secret")},
      {"test_ship_def", String("ship")},
      {"zone_id", int64_t{3}},
  };
  for (const auto& entry : stored) EXPECT_EQ(controller->get(entry.property), entry.value) << entry.property;
  memdelete(controller);
}

TEST_F(UiControllerTest, AScreenIsLeftBeforeTheNextIsEnteredAndUpdatedOncePerFrame) {
  add_world();
  KestUiController* controller = add_test_mode_controller();
  // The first update answers nullopt and keeps the screen; the second answers Connecting and ends
  // it. Three frames therefore give two update lines, which shows that a screen gets no further
  // update once it has been left.
  controller->set_scene(screen("first", {std::nullopt, UiPhase::Connecting}));
  frame();
  frame();
  frame();
  EXPECT_EQ(screen_lines(),
            (std::vector<std::string>{"[UI] Entered connecting phase", "[UI] Leaving connecting phase",
                                      "[screen] enter first", "[screen] update first", "[screen] update first",
                                      "[screen] leave first", "[UI] Entered connecting phase"}));
  EXPECT_NE(dynamic_cast<ConnectingScene*>(controller->current_scene()), nullptr);
}

TEST_F(UiControllerTest, AScreenThatAsksForItsOwnPhaseIsReplacedByAFreshOne) {
  add_world();
  KestUiController* controller = add_test_mode_controller();
  UiScene* first = controller->current_scene();
  // The connecting screen names the next phase once; a recording screen
  // that names Connecting gets a fresh connecting screen.
  controller->set_scene(screen("again", {UiPhase::Connecting}));
  frame();
  EXPECT_NE(controller->current_scene(), nullptr);
  EXPECT_NE(controller->current_scene(), first);
  // One line comes from the start in test mode, the other from the phase the recording screen
  // asked for.
  EXPECT_EQ(lines_with("[UI] Entered connecting phase").size(), 2u);
}

TEST_F(UiControllerTest, WithoutAWorldTheFirstScreenWaitsAndIsEnteredBeforeItsFirstUpdateOnceTheWorldAppears) {
  KestUiController* controller = add_test_mode_controller();
  // The screen is already held as current, but its enter is put off because there is no world to
  // give it.
  ASSERT_NE(controller->current_scene(), nullptr);
  EXPECT_TRUE(lines_with("[UI] Entered connecting phase").empty());
  // Replaced before it was ever entered: it built nothing, so nothing leaves.
  controller->set_scene(screen("late"));
  EXPECT_TRUE(lines_with("[UI] Leaving connecting phase").empty());
  frame();
  frame();
  // Two frames without a world bring neither an enter nor an update for the waiting screen.
  EXPECT_TRUE(screen_lines().empty());
  add_world();
  frame();
  frame();
  // The first frame with a world does both the enter and an update, the second only an update. The
  // enter line would end in "without a world" if the screen had been handed a null one.
  EXPECT_EQ(screen_lines(),
            (std::vector<std::string>{"[screen] enter late", "[screen] update late", "[screen] update late"}));
}

TEST_F(UiControllerTest, TestModeHandsTheAccountToTheWorldAndSwitchesOnItsAutomaticRoad) {
  struct Case {
    const char* name;
    const char* username;
    const char* password;
    const char* configured_password;  // KEST_GUEST_PASSWORD, or null
  };
  // The order matters: nothing in the loop unsets the password variable, so the case that sets it
  // has to come last or the plain generated account would pick it up too.
  const Case cases[] = {
      {"given account", "pilot", "secret", nullptr},
      {"generated account", "", "", nullptr},
      {"generated account with a configured password", "", "", "from-the-setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.configured_password != nullptr) {
      godot::OS::get_singleton()->set_environment(world::GUEST_PASSWORD_VARIABLE, c.configured_password);
    }
    KestWorld* world_node = add_world();
    KestUiController* controller = add_test_mode_controller(c.username, c.password);
    const world::WorldRecord& record = world_node->record();
    if (*c.username != '\0') {
      EXPECT_EQ(record.username, c.username);
      EXPECT_EQ(record.password, c.password);
    } else {
      // A generated name is "GUEST" plus five more characters, 10 in all. The ASSERT ends the test
      // at once if the length is wrong.
      ASSERT_EQ(record.username.size(), 10u);
      EXPECT_TRUE(record.username.starts_with("GUEST"));
      if (c.configured_password != nullptr) {
        EXPECT_EQ(record.password, c.configured_password);
      } else {
        // Without a configured password one is generated as well; its text is not known here, so
        // only a minimum length can be checked.
        EXPECT_GE(record.password.size(), 16u);
      }
    }
    // Zone 7, the game host and port 2 are the values add_test_mode_controller passes to
    // e2e_configure, seen here from the world's side.
    EXPECT_EQ(record.zone_id, 7u);
    EXPECT_EQ(record.game_host, "127.0.0.1");
    EXPECT_EQ(record.game_port, 2);
    EXPECT_TRUE(record.scripted_auth);
    EXPECT_TRUE(record.auto_zone_join);
    EXPECT_NE(dynamic_cast<ConnectingScene*>(controller->current_scene()), nullptr);
    // The password must not turn up in any output line, whether it was given, configured or
    // generated.
    for (const auto& line : log_.lines()) EXPECT_EQ(line.text.find(record.password), std::string::npos) << line.text;
    // Both nodes have fixed names under the root. They are queued for deletion and a frame is run,
    // so that the next round can add its own "UI" and "World". The record reference must not be
    // used after this.
    controller->queue_free();
    world_node->queue_free();
    frame();
  }
}

TEST_F(UiControllerTest, ChatLinesServerTextsAndNoticesReachTheChatLogInThatOrderWithTheirColours) {
  KestWorld* world_node = add_world();
  // Pushed in the reverse of the expected order of kinds: the notice first, the chat lines last.
  // The order on screen therefore has to come from the controller, not from the time of pushing.
  world_node->with_record("test", [](world::WorldRecord& record) {
    world::push_notice(record, "Bob joined");
    world::push_server_text(record, "Server restart soon");
    world::push_chat_line(record, 42, "Team", -1, "on me");
    world::push_chat_line(record, 43, "team", -1, "lower case");
    world::push_chat_line(record, 44, "War", -1, "charge");
  });
  KestUiController* controller = add_test_mode_controller();
  frame();
  const std::string shown =
      controller->chat_log()->get_node<godot::RichTextLabel>("%Content")->get_displayed_bbcode().str();
  // The world knows no players with these ids, so the senders read P42, P43 and P44. "Team" gives
  // green, while "team" falls back to white because the channel name is compared exactly.
  const std::string rows[] = {
      hud::chat_row("P42", "on me", Color(0, 1, 0, 1), false),
      hud::chat_row("P43", "lower case", Color(1, 1, 1, 1), false),
      hud::chat_row("P44", "charge", Color(1, 0.5f, 0, 1), true),
      hud::chat_row("HOST", "Server restart soon", Color(1, 1, 0.2f, 1), true),
      hud::chat_row("HOST", "Bob joined", Color(1, 1, 1, 1), false),
  };
  std::size_t at = 0;
  for (const std::string& row : rows) {
    const std::size_t found = shown.find(row, at);
    // Has to stop the test: npos plus the row's size would wrap around and make the next search
    // start at a meaningless place.
    ASSERT_NE(found, std::string::npos) << row << "\nin\n" << shown;
    // Searching on from the end of the last match is what checks the order; searching from the
    // start each time would accept the rows in any order.
    at = found + row.size();
  }
  EXPECT_TRUE(world_node->record().chat_lines.empty());
  EXPECT_TRUE(world_node->record().server_texts.empty());
  EXPECT_TRUE(world_node->record().notices.empty());
}

TEST_F(UiControllerTest, ChannelStylesCompareNamesExactly) {
  // A name that matches no channel, such as "team" or the empty one, gets the same plain white as
  // "Global".
  const struct {
    const char* channel;
    Color color;
    bool bold;
  } cases[] = {
      {"Team", Color(0, 1, 0, 1), false},    {"Squad", Color(0, 0.68f, 1, 1), false},
      {"Private", Color(1, 0, 1, 1), false}, {"Arena", Color(1, 0, 1, 1), false},
      {"War", Color(1, 0.5f, 0, 1), true},   {"Staff", Color(1, 1, 0, 1), true},
      {"Global", Color(1, 1, 1, 1), false},  {"team", Color(1, 1, 1, 1), false},
      {"", Color(1, 1, 1, 1), false},
  };
  for (const auto& c : cases) {
    const ChatStyle style = chat_line_style(c.channel);
    EXPECT_EQ(style.color, c.color) << c.channel;
    EXPECT_EQ(style.bold, c.bold) << c.channel;
  }
}

TEST_F(UiControllerTest, WithoutTheChatSceneTheGameRunsAndTheInboxesAreStillDrainedEveryFrame) {
  // Done before the controller exists, because it loads the chat scene when it enters the tree.
  project::unregister(project::CHAT_LOG_SCENE_PATH);
  KestWorld* world_node = add_world();
  KestUiController* controller = add_test_mode_controller();
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "[UI] Failed to load chat_log.tscn"));
  EXPECT_EQ(controller->chat_layer(), nullptr);
  // New lines are pushed in each round, since a single round would also pass if only the first
  // frame emptied the inboxes.
  for (int i = 0; i < 3; ++i) {
    world_node->with_record("test", [](world::WorldRecord& record) {
      world::push_chat_line(record, 1, "Global", -1, "hello");
      world::push_server_text(record, "text");
      world::push_notice(record, "notice");
    });
    frame();
    EXPECT_TRUE(world_node->record().chat_lines.empty());
    EXPECT_TRUE(world_node->record().server_texts.empty());
    EXPECT_TRUE(world_node->record().notices.empty());
  }
  // The chat layer stays hidden through a switch to the flight screen.
  controller->set_scene(screen("to flight", {UiPhase::Undocked}));
  frame();
  EXPECT_FALSE(controller->chat_visible());
}

TEST_F(UiControllerTest, TheChatFocusActionOpensTheInputOnlyWhileTheChatIsShownAndNotRightAfterItClosed) {
  add_world();
  KestUiController* controller = add_test_mode_controller();
  hud::KestChatLog* chat = controller->chat_log();
  ASSERT_NE(chat, nullptr);
  godot::InputMap* map = godot::InputMap::get_singleton();
  // The input map is shared by the whole engine, so the action may already be there; adding it
  // twice is an error.
  if (!map->has_action("ui_chat_focus")) map->add_action("ui_chat_focus");
  const auto press_focus_key = [&] {
    godot::Ref<godot::InputEventAction> press(memnew(godot::InputEventAction));
    press->set_action("ui_chat_focus");
    press->set_pressed(true);
    godot::Input::get_singleton()->parse_input_event(press);
    frame();
    // Released after the frame, so that the next call counts as a new press and not as a key still
    // held down.
    godot::Input::get_singleton()->action_release("ui_chat_focus");
  };
  press_focus_key();
  EXPECT_FALSE(chat->is_chat_focused());  // the connecting screen hides the chat

  controller->set_scene(screen("to flight", {UiPhase::Undocked}));
  frame();
  EXPECT_TRUE(controller->chat_visible());
  EXPECT_TRUE(controller->chat_layer()->is_visible());
  // The flag makes the chat ignore one press. The first press below only clears it and leaves the
  // input closed; the second one opens the input.
  chat->set_unfocused_last_frame(true);
  press_focus_key();
  EXPECT_FALSE(chat->is_chat_focused());
  EXPECT_FALSE(chat->get_unfocused_last_frame());
  press_focus_key();
  EXPECT_TRUE(chat->is_chat_focused());

  // The chat still has the focus at this point, and the switch to the connecting screen hides it
  // all the same.
  controller->set_scene(screen("to connecting", {UiPhase::Connecting}));
  frame();
  EXPECT_FALSE(controller->chat_visible());
  EXPECT_FALSE(controller->chat_layer()->is_visible());
}

TEST_F(UiControllerTest, TheCameraFollowsTheLocalShipNode) {
  KestWorld* world_node = add_world();
  KestUiController* controller = add_test_mode_controller();
  auto* camera = memnew(godot::Node2D);
  // The controller has to find this node by itself, although it was added after ready. A plain
  // Node2D will do, as only its position is compared.
  camera->set_name("Camera2D");
  controller->add_child(camera);
  frame();
  EXPECT_EQ(camera->get_position(), godot::Vector2());  // no local ship yet
  world_node->call("set_local_player", int64_t{300000});
  world_node->call("add_ship", int64_t{300000}, "me", 120.0, -40.0, int64_t{1}, "human_scout", 0.0);
  frame();
  // get_local_ship_node returns a Variant, so it is turned into an Object pointer first; cast_to
  // then gives null if the object is not a Node2D.
  auto* ship = godot::Object::cast_to<godot::Node2D>(world_node->get_local_ship_node().operator godot::Object*());
  ASSERT_NE(ship, nullptr);
  // Compared with the ship node's position and not with 120 and -40, so the test does not depend
  // on how the world places its nodes.
  EXPECT_EQ(camera->get_position(), ship->get_position());
}

}  // namespace
}  // namespace kest::client::ui
