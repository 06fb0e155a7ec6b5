// A player at the screens of the test projects: it points the UI controller
// at the servers named by KEST_ROAD_AUTH_PORT and KEST_ROAD_ZONE_PORT before
// the controller's ready and then, as a user would, signs up in the main menu
// with typed credentials, waits for the zone page and joins the first zone
// (KEST_MENU_ROAD_MODE unset or "menu"), or lets test mode run from the
// connecting screen ("test"). It prints one line for what each screen shows
// and quits with 0 once the player is in the zone, with 1 when it stops short.
#include <cstdlib>
#include <string>

#include "client/entry/register_class.h"
#include "client/ui/main_menu.h"
#include "client/ui/ui_controller/ui_controller.h"
#include "client/ui/zone_selection.h"
#include "client/world/kest_world.h"
#include "engine/core/utility_functions.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/scene/scene_tree.h"

namespace kest::host::testing {

namespace {

// An unset variable and text that does not start with a number both give 0.
int64_t port(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoll(value) : 0;
}

void say(const std::string& line) { godot::print(godot::String("[player] " + line)); }

// A node that does not exist counts as hidden, so callers can poll for a page before it has been
// built. The property is read by name because a plain Node reference has no typed accessor for it.
bool visible(const godot::Node& menu, const char* path) {
  const godot::Node* node = menu.get_node_or_null(godot::NodePath(path));
  return node != nullptr && bool(node->get("visible"));
}

// Types into a field as a user does: focus, the text, Enter.
void type_and_enter(client::ui::KestMainMenu& menu, const char* path, const char* text) {
  // The path must name a line edit in the menu, since the result is used without a check.
  auto* field = menu.get_node<godot::LineEdit>(godot::NodePath(path));
  field->edit();
  field->type_text(text);
  field->press_enter();
}

}  // namespace

// step_ drives the run: 0 waits for the main menu, 1 for the zone page, 2 for the join to finish,
// and 3 means a message ended the attempt. Success is not a step; _process reads it from the world
// and the menu layer, whichever mode is running.
class KestTestMenuPlayer : public godot::Node {
  GDCLASS(KestTestMenuPlayer, godot::Node)

 public:
  // One budget for the whole run, not for each step. At 60 frames per second it is twenty seconds.
  static constexpr int frame_limit = 1200;

  void _ready() override {
    auto* ui = Object::cast_to<client::ui::KestUiController>(get_node_or_null("/root/UI"));
    if (ui == nullptr) return;
    const char* mode = std::getenv("KEST_MENU_ROAD_MODE");
    // Any value other than "test" selects the menu road, not just "menu" or an unset variable.
    test_mode_ = mode != nullptr && std::string(mode) == "test";
    const int64_t auth = port("KEST_ROAD_AUTH_PORT");
    const int64_t zone = port("KEST_ROAD_ZONE_PORT");
    if (test_mode_) {
      say("test mode against 127.0.0.1:" + std::to_string(auth) + ", zone 1, with a generated account");
      ui->e2e_configure("127.0.0.1", auth, "127.0.0.1", zone, "", "", "human_hornet", 1);
      return;
    }
    say("the game starts at 127.0.0.1:" + std::to_string(auth) + " (auth) and :" + std::to_string(zone) + " (zone)");
    // Only the addresses are set here; the rest of the menu road is played through the screens in
    // _process.
    ui->set("auth_host", "127.0.0.1");
    ui->set("auth_port", auth);
    ui->set("game_host", "127.0.0.1");
    ui->set("game_port", zone);
  }

  void _process(double) override {
    auto* world = Object::cast_to<client::KestWorld>(get_node_or_null("/root/World"));
    // The count is not raised when the world is missing, as the first test already decides. With a
    // world, 1200 frames pass and the next one quits with 1.
    if (world == nullptr || ++frames_ > frame_limit) {
      say("stopped short after " + std::to_string(step_) + " steps");
      return get_tree()->quit(1);
    }
    // Both conditions are needed: a player id of 0 or more shows that the world knows the player,
    // and the absent layer shows that the menu has closed.
    if (world->get_local_player_id() >= 0 && get_node_or_null("/root/UI/MainMenuLayer") == nullptr) {
      say("in the zone as player " + std::to_string(world->get_local_player_id()) +
          (world->is_docked() ? ", docked at station " + std::to_string(world->docked_station_id()) : ", in flight"));
      return get_tree()->quit(0);
    }
    if (test_mode_) {
      // step_ serves here only to print the line once. The end of the test road is found by the
      // check above.
      if (step_ == 0 && get_node_or_null("/root/UI/MainMenuLayer") == nullptr) {
        say("the connecting screen waits while the world signs up " + world->record().username + " and logs in");
        step_ = 1;
      }
      return;
    }
    auto* menu = Object::cast_to<client::ui::KestMainMenu>(get_node_or_null("/root/UI/MainMenuLayer/MainMenu"));
    // A menu that is not there yet is no failure: the next frame looks again until the frame
    // limit.
    if (menu != nullptr) play_menu(*menu);
  }

 protected:
  static void _bind_methods() {}

 private:
  void play_menu(client::ui::KestMainMenu& menu) {
    switch (step_) {
      case 0:
        // Returning without changing step_ repeats this check on the next frame, so nothing is
        // clicked before the opening animation has finished.
        if (menu.is_animating() || !visible(menu, "%GuestButton")) return;
        say("the main menu shows its three buttons: Members, Sign up, Guest");
        menu.get_node<godot::Node>("%SignUpButton")->emit_signal("button_clicked");
        // Read straight after the signal, so it reports whether the form opened within that
        // emission. A "no" is printed but does not stop the run.
        say("sign-up form open: " + std::string(visible(menu, "%SignupBody") ? "yes" : "no"));
        type_and_enter(menu, "%SignupUser", "menu_pilot");
        type_and_enter(menu, "%SignupPassword", "menu-road-secret");
        type_and_enter(menu, "%SignupEmail", "menu_pilot@example.org");
        say("signed up as menu_pilot with a typed password (masked: " +
            std::string(menu.get_node<godot::LineEdit>("%SignupPassword")->is_secret() ? "yes" : "no") + ")");
        // Set in the same frame as the typing, so the form is filled in only once.
        step_ = 1;
        return;
      case 1: {
        // Checked before the zone page, so a refused sign-up is reported with its title and text.
        // Step 3 has no case of its own: the player idles until the frame limit quits with 1.
        if (visible(menu, "%MessageBody")) {
          say("message: " + menu.get_node<godot::Label>("%MessageTitle")->get_text().str() + " / " +
              menu.get_node<godot::Label>("%MessageText")->get_text().str());
          step_ = 3;
          return;
        }
        const godot::Node* list = menu.get_node<godot::Node>("%ZoneList");
        // The page can be visible before its rows arrive, and child 0 is used below, so both are
        // waited for.
        if (!visible(menu, "%ZoneSelectBody") || list->get_child_count() == 0) return;
        // Counts rows with one other child between each two: three children give (3 + 1) / 2 = 2
        // zones, and a single child gives 1. The loop below passes over the children that are not
        // rows.
        say("logged in: the zone page lists " + std::to_string((list->get_child_count() + 1) / 2) + " zone(s)");
        for (int i = 0; i < list->get_child_count(); ++i) {
          auto* row = Object::cast_to<client::ui::KestZoneSelection>(list->get_child(i));
          if (row == nullptr) continue;
          say("  " + row->get_node<godot::Label>("%ZoneName")->get_text().str() + "  players " +
              row->get_node<godot::Label>("%NumPlayers")->get_text().str() + "  [" +
              row->get_node<godot::Button>("%JoinButton")->get_text().str() + "]");
        }
        // Relies on the list starting with a zone row, not with one of the children between them.
        auto* first = Object::cast_to<client::ui::KestZoneSelection>(list->get_child(0));
        say("joining " + first->get_node<godot::Label>("%ZoneName")->get_text().str());
        first->get_node<godot::Node>("%JoinButton")->emit_signal("pressed");
        // Moving on at once keeps the join from being pressed again on the next frame.
        step_ = 2;
        return;
      }
      // Steps 2 and 3 do nothing here; _process ends the run by success or by the frame limit.
      default: return;
    }
  }

  int64_t frames_ = 0;
  int step_ = 0;
  bool test_mode_ = false;
};

KEST_REGISTER_CLASS(KestTestMenuPlayer, godot::Node, "");

}  // namespace kest::host::testing
