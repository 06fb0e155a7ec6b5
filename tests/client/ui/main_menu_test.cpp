// The main menu widget in the project's main menu scene: the intro, the
// forms and their checks, the message box, the account results, the zone
// list and its rows, and the guards against repeated submits and joins.
#include "client/ui/main_menu.h"

#include <string>
#include <vector>

#include "client/entities/scene_loading.h"
#include "client/ui/zone_selection.h"
#include "engine/gui/button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/separator.h"
#include "engine/variant/dictionary.h"
#include "project/scenes/scene_registry.h"
#include "project/scenes/ui_scenes.h"
#include "ui_fixture.h"

namespace kest::client::ui {
namespace {

using godot::Array;
using godot::Dictionary;
using godot::String;

// Fixture for the menu widget alone, without a world. Tests emit the child nodes' signals and
// compare what the menu shows and which signals it sends out.
class MainMenuTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    menu = godot::Object::cast_to<KestMainMenu>(instantiate_scene(project::MAIN_MENU_SCENE_PATH));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use menu without
    // checking it.
    ASSERT_NE(menu, nullptr);
    root()->add_child(menu);
    signals = add_signal_log();
    // The number is the count of arguments the signal carries. Each emission is logged as text,
    // such as "login_requested(pilot, secret)".
    signals->listen(*menu, "login_requested", 2);
    signals->listen(*menu, "signup_requested", 3);
    signals->listen(*menu, "zone_join_requested", 1);
    signals->listen(*menu, "guest_login_requested", 0);
  }

  template <class T = godot::Control>
  T* node(const char* path) const {
    return menu->get_node<T>(godot::NodePath(path));
  }
  bool shown(const char* path) const { return bool(node<godot::Node>(path)->get("visible")); }
  String label(const char* path) const { return node<godot::Label>(path)->get_text(); }
  void type(const char* field, const char* text) { node<godot::LineEdit>(field)->set_text(text); }
  // The signal is emitted directly, so a hidden or inactive button does not stop it; ignoring the
  // click is up to the menu. The three menu buttons use their own "button_clicked", the others the
  // ordinary "pressed".
  void click_menu_button(const char* path) { node<godot::Node>(path)->emit_signal("button_clicked"); }
  void press(const char* path) { node<godot::Node>(path)->emit_signal("pressed"); }
  // Enter in a field that has the focus.
  void enter_in(const char* field) {
    // The handler is passed only the text and not the field it came from, so the focus has to be
    // in place first.
    node(field)->grab_focus();
    menu->_on_field_submitted(node<godot::LineEdit>(field)->get_text());
  }
  void finish_intro() {
    menu->start_animation();
    // Three seconds is longer than the whole intro, which is over after 2.55 seconds in the
    // stepped test below.
    frame(3.0);
  }

  KestMainMenu* menu = nullptr;
  testing::SignalLog* signals = nullptr;
};

// Steps through the intro with fixed frame times and checks the logo spacer and the three buttons
// after each.
TEST_F(MainMenuTest, TheIntroPopsInTheThreeButtonsAndTheyDoNothingBeforeItEnds) {
  menu->start_animation();
  EXPECT_TRUE(menu->is_animating());
  for (const char* button : {"%MembersButton", "%SignUpButton", "%GuestButton"}) EXPECT_FALSE(shown(button));
  // These clicks come during the intro and must neither open a form nor request a guest login.
  click_menu_button("%MembersButton");
  click_menu_button("%GuestButton");
  EXPECT_FALSE(shown("%LoginBody"));
  EXPECT_TRUE(signals->seen.empty());
  // The steps add up to 0.5, 0.9, 2.05, 2.3 and 2.55 seconds. The spacer grows to 0.9 and holds
  // there while the buttons appear one after another, and it reaches 1.0 at the end.
  const struct {
    double delta;
    double ratio;
    bool members, signup, guest;
  } steps[] = {
      {0.5, 0.5, false, false, false}, {0.4, 0.9, false, false, false}, {1.15, 0.9, true, false, false},
      {0.25, 0.9, true, true, false},  {0.25, 1.0, true, true, true},
  };
  for (const auto& step : steps) {
    frame(step.delta);
    // Compared with a tolerance, since the ratio is the result of adding up frame times.
    EXPECT_NEAR(double(node<godot::Node>("%LogoSpacer")->get("size_flags_stretch_ratio")), step.ratio, 1e-5);
    EXPECT_EQ(shown("%MembersButton"), step.members);
    EXPECT_EQ(shown("%SignUpButton"), step.signup);
    EXPECT_EQ(shown("%GuestButton"), step.guest);
  }
  EXPECT_FALSE(menu->is_animating());
  click_menu_button("%MembersButton");
  EXPECT_TRUE(shown("%LoginBody"));
  EXPECT_TRUE(node("%LoginUser")->has_focus());
}

TEST_F(MainMenuTest, AFrameOfThreeSecondsEndsTheIntroAtOnce) {
  finish_intro();
  for (const char* button : {"%MembersButton", "%SignUpButton", "%GuestButton"}) EXPECT_TRUE(shown(button));
  EXPECT_EQ(double(node<godot::Node>("%LogoSpacer")->get("size_flags_stretch_ratio")), 1.0);
  EXPECT_FALSE(menu->is_animating());
}

// While the login form is open, clicks on the other menu buttons must not swap the form or send a
// guest login.
TEST_F(MainMenuTest, AnOpenFormMakesTheMenuButtonsInactiveUntilCancelled) {
  finish_intro();
  click_menu_button("%MembersButton");
  click_menu_button("%SignUpButton");
  click_menu_button("%GuestButton");
  EXPECT_FALSE(shown("%SignupBody"));
  EXPECT_TRUE(signals->seen.empty());
  press("%LoginCancel");
  EXPECT_FALSE(shown("%LoginBody"));
  EXPECT_FALSE(menu->is_form_open());
  // Cancel closes the form, which makes the same guest click work that was ignored a moment ago.
  click_menu_button("%GuestButton");
  EXPECT_EQ(signals->seen, std::vector<std::string>{"guest_login_requested()"});
}

// In both cases only the password is left empty, so a check of the first or the last field alone
// would miss the signup case.
TEST_F(MainMenuTest, AFormWithAnEmptyFieldShowsAllFieldsAreRequiredAndOkBringsItBack) {
  finish_intro();
  const struct {
    const char* opener;
    const char* body;
    const char* first_field;
    std::vector<const char*> filled;
    const char* ok;
    const char* title;
  } cases[] = {
      {"%MembersButton", "%LoginBody", "%LoginUser", {"%LoginUser"}, "%LoginOk", "Login Failed"},
      {"%SignUpButton", "%SignupBody", "%SignupUser", {"%SignupUser", "%SignupEmail"}, "%SignupOk", "Signup Failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    click_menu_button(c.opener);
    for (const char* field : c.filled) type(field, "x");
    press(c.ok);
    EXPECT_TRUE(shown("%MessageBody"));
    EXPECT_FALSE(shown(c.body));
    EXPECT_EQ(label("%MessageTitle"), String(c.title));
    EXPECT_EQ(label("%MessageText"), String("All fields are required"));
    press("%MessageOk");
    EXPECT_FALSE(shown("%MessageBody"));
    EXPECT_TRUE(shown(c.body));
    // Going back to the form puts the focus on its first field, whichever field was empty.
    EXPECT_TRUE(node(c.first_field)->has_focus());
    // One side is made a std::string so that the text is compared and not the two pointers.
    press(c.body == std::string("%LoginBody") ? "%LoginCancel" : "%SignupCancel");
  }
  EXPECT_TRUE(signals->seen.empty());
}

// Follows the keyboard path through the signup form: user, password, email, then submit.
TEST_F(MainMenuTest, EnterMovesDownTheFieldsAndSubmitsFromTheLastOne) {
  finish_intro();
  click_menu_button("%SignUpButton");
  enter_in("%SignupUser");  // empty: nothing happens
  EXPECT_TRUE(node("%SignupUser")->has_focus());
  type("%SignupUser", "pilot");
  enter_in("%SignupUser");
  EXPECT_TRUE(node("%SignupPassword")->has_focus());
  type("%SignupPassword", "secret");
  // Called without setting the focus, because the Enter before it is expected to have moved it to
  // the password field.
  menu->_on_field_submitted("secret");
  EXPECT_TRUE(node("%SignupEmail")->has_focus());
  type("%SignupEmail", "pilot@example.org");
  menu->_on_field_submitted("pilot@example.org");
  EXPECT_EQ(signals->seen, std::vector<std::string>{"signup_requested(pilot, secret, pilot@example.org)"});
}

// A second press of OK or Enter before the answer must not send the login twice.
TEST_F(MainMenuTest, ASubmittedFormIgnoresRepeatedSubmitsUntilItsAnswerArrives) {
  finish_intro();
  click_menu_button("%MembersButton");
  type("%LoginUser", "pilot");
  type("%LoginPassword", "secret");
  press("%LoginOk");
  press("%LoginOk");
  // The third submit uses the keyboard, so the guard has to cover both ways of submitting.
  enter_in("%LoginPassword");
  EXPECT_EQ(signals->seen, std::vector<std::string>{"login_requested(pilot, secret)"});
  EXPECT_TRUE(menu->is_form_open());
  // The failed result is the answer that allows the form to be submitted again.
  menu->show_login_result(false, "Wrong password");
  EXPECT_EQ(label("%MessageTitle"), String("Login Failed"));
  EXPECT_EQ(label("%MessageText"), String("Wrong password"));
  press("%MessageOk");
  // Nothing is retyped here. The second request goes out only because a failed login leaves both
  // fields filled; an empty one would bring up the required-fields message.
  press("%LoginOk");
  EXPECT_EQ(signals->seen.size(), 2u);
}

// Success replaces the forms with the zone page and leaves no form or field active. The password
// is wiped, while the user name is kept.
TEST_F(MainMenuTest, AnAcceptedLoginShowsTheZonePageAndClearsThePasswords) {
  finish_intro();
  EXPECT_TRUE(node<godot::LineEdit>("%LoginPassword")->is_secret());
  EXPECT_TRUE(node<godot::LineEdit>("%SignupPassword")->is_secret());
  EXPECT_FALSE(node<godot::LineEdit>("%LoginUser")->is_secret());
  click_menu_button("%MembersButton");
  type("%LoginUser", "pilot");
  type("%LoginPassword", "secret");
  press("%LoginOk");
  // The text matters only for a failure; on success no message box is shown.
  menu->show_login_result(true, "ignored");
  for (const char* hidden : {"%LoginBody", "%SignupBody", "%MessageBody", "%Body"}) EXPECT_FALSE(shown(hidden));
  EXPECT_TRUE(shown("%ZoneSelectBody"));
  EXPECT_FALSE(menu->is_form_open());
  EXPECT_EQ(menu->active_body(), nullptr);
  EXPECT_EQ(menu->active_field(), nullptr);
  EXPECT_EQ(node<godot::LineEdit>("%LoginPassword")->get_text(), String());
  EXPECT_EQ(node<godot::LineEdit>("%LoginUser")->get_text(), String("pilot"));
  // A message over the zone page leaves it as it was.
  menu->show_message("Zone join failed", "full");
  press("%MessageOk");
  EXPECT_TRUE(shown("%ZoneSelectBody"));
  EXPECT_FALSE(shown("%MessageBody"));
}

// Success and failure take the same route through the message box, and the form returns even after
// a successful signup.
TEST_F(MainMenuTest, ASignupResultShowsItsMessageAndOkBringsTheFormBack) {
  finish_intro();
  click_menu_button("%SignUpButton");
  menu->show_signup_result(true, "Welcome aboard");
  EXPECT_EQ(label("%MessageTitle"), String("Signup Successful"));
  EXPECT_EQ(label("%MessageText"), String("Welcome aboard"));
  EXPECT_FALSE(shown("%SignupBody"));
  press("%MessageOk");
  EXPECT_TRUE(shown("%SignupBody"));
  menu->show_signup_result(false, "The name pilot is already taken.");
  EXPECT_EQ(label("%MessageTitle"), String("Signup Failed"));
  EXPECT_EQ(label("%MessageText"), String("The name pilot is already taken."));
}

// There is no form to go back to at this point, so a stray OK must not open one.
TEST_F(MainMenuTest, MessageOkWhileTheMessageBoxIsHiddenDoesNothing) {
  finish_intro();
  press("%MessageOk");
  EXPECT_FALSE(menu->is_form_open());
  EXPECT_FALSE(shown("%MessageBody"));
}

TEST_F(MainMenuTest, TheFooterShowsTheMenuData) {
  menu->set_menu_data("v1.2", "(c) Kest");
  EXPECT_EQ(label("%FooterVersion"), String("v1.2"));
  EXPECT_EQ(label("%FooterCopyright"), String("(c) Kest"));
}

// Builds an array from values of mixed types, which lets a test slip in an entry that is not a
// dictionary.
template <class... Values>
Array array_of(const Values&... values) {
  Array array;
  (array.push_back(godot::Variant(values)), ...);
  return array;
}

// Makes a complete, well-typed zone entry; tests change single keys from there to get a faulty
// one.
Dictionary zone(int64_t number, int64_t players, int64_t max, bool online) {
  Dictionary entry;
  entry["zone_number"] = number;
  entry["zone_name"] = String("Zone");
  entry["player_count"] = players;
  entry["max_players"] = max;
  entry["is_online"] = online;
  return entry;
}

// The list's children after the frame's frees: "row <ZoneName text>" or "separator".
std::vector<std::string> list_shape(const godot::Node& list) {
  std::vector<std::string> shape;
  for (int i = 0; i < list.get_child_count(); ++i) {
    godot::Node* child = list.get_child(i);
    if (auto* row = godot::Object::cast_to<KestZoneSelection>(child)) {
      shape.push_back("row " + row->get_node<godot::Label>("%ZoneName")->get_text().str() + " " +
                      row->get_node<godot::Label>("%NumPlayers")->get_text().str() +
                      (row->get_node<godot::Button>("%JoinButton")->is_disabled() ? " offline" : " online"));
    } else if (godot::Object::cast_to<godot::HSeparator>(child) != nullptr) {
      shape.push_back("separator");
    } else {
      // An unexpected child shows up under its class name instead of being passed over.
      shape.push_back(child->get_class().str());
    }
  }
  return shape;
}

// Numbers are padded to three places, so zone 1 reads "Zone   1" while 1234 keeps all its digits.
// An entry without keys becomes zone 0 with 0 of 100 players, offline.
TEST_F(MainMenuTest, SetZonesBuildsOneRowPerDictionaryWithSeparatorsBetweenEntries) {
  Dictionary empty;
  const struct {
    const char* name;
    Array zones;
    std::vector<std::string> shape;
  } cases[] = {
      {"three zones",
       array_of(zone(1, 12, 100, true), zone(200, 0, 0, false), zone(1234, 5, 50, true)),
       {"row Zone   1  12 / 100 online", "separator", "row Zone 200   0 /   0 offline", "separator",
        "row Zone 1234   5 /  50 online"}},
      {"a number in the middle",
       array_of(zone(1, 1, 10, true), int64_t{5}, zone(2, 2, 20, true)),
       {"row Zone   1   1 /  10 online", "separator", "separator", "row Zone   2   2 /  20 online"}},
      {"an entry without keys", array_of(empty), {"row Zone   0   0 / 100 offline"}},
      {"none", Array(), {}},
  };
  // The list is not cleared between cases, so every set_zones has to replace the rows of the case
  // before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    menu->set_zones(c.zones);
    frame();
    EXPECT_EQ(list_shape(*node<godot::Node>("%ZoneList")), c.shape);
  }
  // Two calls in one frame: only the second call's rows remain.
  menu->set_zones(array_of(zone(1, 1, 10, true)));
  // The first call's rows have not been through a frame yet when this one runs, and must still be
  // gone afterwards.
  menu->set_zones(array_of(zone(2, 2, 20, true)));
  frame();
  EXPECT_EQ(list_shape(*node<godot::Node>("%ZoneList")), std::vector<std::string>{"row Zone   2   2 /  20 online"});
}

// One join may be under way at a time, across all rows and not just for the row that was pressed.
TEST_F(MainMenuTest, AZoneRowsJoinEmitsItsZoneNumberOnceUntilTheJoinIsAnswered) {
  menu->set_zones(array_of(zone(7, 1, 10, true), zone(9, 1, 10, true)));
  auto* list = node<godot::Node>("%ZoneList");
  auto* first = godot::Object::cast_to<KestZoneSelection>(list->get_child(0));
  // Child 1 is the separator, so the second zone's row is child 2.
  auto* second = godot::Object::cast_to<KestZoneSelection>(list->get_child(2));
  first->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
  second->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
  first->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
  EXPECT_EQ(signals->seen, std::vector<std::string>{"zone_join_requested(7)"});
  // The message is the answer to the join, and it lets the next press through.
  menu->show_message("Zone join failed", "The zone is full");
  second->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
  EXPECT_EQ(signals->seen, (std::vector<std::string>{"zone_join_requested(7)", "zone_join_requested(9)"}));
}

TEST_F(MainMenuTest, AZoneEntryOfTheWrongTypeFailsTheCallAndKeepsTheRowsBeforeIt) {
  Dictionary bad = zone(3, 1, 10, true);
  bad["player_count"] = String("many");
  // Called by name, so the wrong type ends up as a logged error that names the key, and the test
  // can go on to check the list.
  menu->call("set_zones", array_of(zone(1, 1, 10, true), bad));
  EXPECT_TRUE(log_.contains(godot::LogKind::ERROR, "player_count"));
  frame();
  // The separator is added before its entry is read, so it stays although the second row never
  // appears.
  EXPECT_EQ(list_shape(*node<godot::Node>("%ZoneList")),
            (std::vector<std::string>{"row Zone   1   1 /  10 online", "separator"}));
}

// Rows that cannot be created are left out, but two entries still get the separator between them.
TEST_F(MainMenuTest, WithoutAZoneRowSceneEntriesGiveNoRows) {
  project::unregister(project::ZONE_ROW_SCENE_PATH);
  menu->set_zones(array_of(zone(1, 1, 10, true), zone(2, 1, 10, true)));
  frame();
  EXPECT_EQ(list_shape(*node<godot::Node>("%ZoneList")), std::vector<std::string>{"separator"});
}

}  // namespace
}  // namespace kest::client::ui
