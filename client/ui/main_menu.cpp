/*
 * Runs the main menu's screens: the intro animation, the login and sign-up forms, the message box
 * and the zone list. User input ends in signals such as login_requested, and whoever handles them
 * answers through show_login_result, show_signup_result, show_message or set_zones. Four flags
 * keep the steps apart: animating_ and form_open_ block the menu buttons, awaiting_answer_ blocks
 * a second submit, and join_pending_ blocks a second join. Nodes are looked up by unique name at
 * the time of use, and a missing one is mostly passed over, so the menu runs with an incomplete
 * scene.
 */
#include "client/ui/main_menu.h"

#include <string>

#include "client/entities/scene_loading.h"
#include "client/entry/register_class.h"
#include "client/hud/child_lookup.h"
#include "client/hud/widget_binding.h"
#include "engine/core/error_macros.h"
#include "engine/gui/base_button.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/separator.h"
#include "engine/variant/dictionary.h"

namespace kest::client::ui {

using godot::Callable;
using godot::ClassDB;
using godot::MethodInfo;
using godot::PropertyInfo;
using godot::String;
using godot::Variant;
using hud::find_child;

namespace {

constexpr const char* LOGIN_FAILED = "Login Failed";
constexpr const char* SIGNUP_FAILED = "Signup Failed";
constexpr const char* ALL_FIELDS_REQUIRED = "All fields are required";
// The order matters: _ready pairs these by position with its list of click handlers.
constexpr const char* MENU_BUTTONS[] = {"%MembersButton", "%SignUpButton", "%GuestButton"};
// _on_field_submitted treats a field it does not name as the e-mail field, so a field added here
// needs its own branch there.
constexpr const char* FIELDS[] = {"%LoginUser", "%LoginPassword", "%SignupUser", "%SignupPassword", "%SignupEmail"};
constexpr const char* PASSWORD_FIELDS[] = {"%LoginPassword", "%SignupPassword"};

void show_node(const godot::Node& widget, const char* path, bool visible) {
  if (godot::Node* node = widget.get_node_or_null(godot::NodePath(path))) node->set("visible", visible);
}

// The node's "visible", which must read as a bool.
bool read_visible(const godot::Node& node, const char* path) {
  const Variant visible = node.get("visible");
  // A node without such a property, such as a plain Node, reads as null and ends here.
  if (visible.get_type() != Variant::BOOL) godot::fatal(std::string(path) + ": \"visible\" does not read as a bool");
  return bool(visible);
}

void play(const godot::Node& widget, const char* path) {
  godot::Node* player = widget.get_node_or_null(godot::NodePath(path));
  // The player is called by method name, so its class is checked first; 0.0 starts the sound from
  // its beginning.
  if (player != nullptr && player->is_class("AudioStreamPlayer")) player->call("play", 0.0);
}

String field_text(const godot::Node& widget, const char* path) {
  const auto* field = find_child<godot::LineEdit>(widget, path);
  // A missing field reads as empty, so the submit methods treat it as one the user left blank.
  return field != nullptr ? field->get_text() : String();
}

void set_label(const godot::Node& widget, const char* path, const String& text) {
  if (auto* label = find_child<godot::Label>(widget, path)) label->set_text(text);
}

void connect_pressed(godot::Node& widget, const char* path, const char* method) {
  if (auto* button = find_child<godot::BaseButton>(widget, path)) button->connect("pressed", Callable(&widget, method));
}

// The entry's value under `key`, or `fallback`; a value of another type is a
// broken scene contract.
template <class T>
T zone_value(const godot::Dictionary& entry, const char* key, Variant::Type type, T fallback) {
  if (!entry.has(key)) return fallback;
  const Variant value = entry[key];
  // Types must match exactly: a zone_number of 3.0 is a float, not an integer, and is fatal. A
  // missing key has already returned the fallback.
  if (value.get_type() != type) godot::fatal(std::string("set_zones: \"") + key + "\" has the wrong type");
  return T(value);
}

}  // namespace

void KestMainMenu::_ready() {
  connect_pressed(*this, "%LoginOk", "_on_login_ok");
  connect_pressed(*this, "%LoginCancel", "_on_body_cancel");
  connect_pressed(*this, "%SignupOk", "_on_signup_ok");
  connect_pressed(*this, "%SignupCancel", "_on_body_cancel");
  connect_pressed(*this, "%MessageOk", "_on_message_ok");
  const char* clicked_handlers[] = {"_on_members_clicked", "_on_signup_clicked", "_on_guest_clicked"};
  for (int i = 0; i < 3; ++i) {
    // "button_clicked" is not a signal of the engine's buttons, so these are fetched as plain
    // nodes rather than through connect_pressed.
    if (godot::Node* button = get_node_or_null(godot::NodePath(MENU_BUTTONS[i]))) {
      button->connect("button_clicked", Callable(this, clicked_handlers[i]));
    }
  }
  for (const char* path : FIELDS) {
    if (auto* field = find_child<godot::LineEdit>(*this, path))
      field->connect("text_changed", Callable(this, "_on_key_sfx"));
  }
  for (const char* path : FIELDS) {
    if (auto* field = find_child<godot::LineEdit>(*this, path)) {
      field->connect("text_submitted", Callable(this, "_on_field_submitted"));
    }
  }
  // Typed passwords never show in the clear.
  for (const char* path : PASSWORD_FIELDS) {
    if (auto* field = find_child<godot::LineEdit>(*this, path)) field->set_secret(true);
  }
}

void KestMainMenu::set_logo_ratio(float ratio) {
  if (auto* spacer = find_child<godot::MarginContainer>(*this, "%LogoSpacer")) {
    spacer->set("size_flags_stretch_ratio", static_cast<double>(ratio));
  }
}

// The buttons must be hidden first, because pop_in acts only on a hidden one. Resetting the
// elapsed time also lets the animation be started again.
void KestMainMenu::start_animation() {
  set_logo_ratio(0.0f);
  for (const char* button : MENU_BUTTONS) show_node(*this, button, false);
  animating_ = true;
  anim_elapsed_ = 0.0f;
  play(*this, "%SFX_Intro");
}

void KestMainMenu::pop_in(const char* path) {
  godot::Node* button = get_node_or_null(godot::NodePath(path));
  // _process calls this on each frame past a button's time; the visibility test makes the button
  // appear, and its sound play, once.
  if (button == nullptr || read_visible(*button, path)) return;
  button->set("visible", true);
  play(*this, "%SFX_Pop");
}

// The logo spacer's ratio follows the elapsed seconds up to 1, then the buttons appear after 2.0,
// 2.2 and 2.4 seconds. At 2.3 seconds two are shown and the third still waits. The tests are
// separate rather than exclusive, so a slow frame that jumps from 1.9 to 2.5 brings in all three
// at once.
void KestMainMenu::_process(double delta) {
  if (!animating_) return;
  anim_elapsed_ += static_cast<float>(delta);
  if (anim_elapsed_ < 1.0f) set_logo_ratio(anim_elapsed_);
  if (anim_elapsed_ > 2.0f) pop_in("%MembersButton");
  if (anim_elapsed_ > 2.2f) pop_in("%SignUpButton");
  if (anim_elapsed_ > 2.4f) {
    pop_in("%GuestButton");
    animating_ = false;
    anim_elapsed_ = 0.0f;
    // The ratio stops being updated just short of 1, for example at 0.99, so the end sets it
    // exactly.
    set_logo_ratio(1.0f);
  }
}

// Shows a form and remembers its body and first field, so that _on_message_ok can bring both back
// after a message. Ignored during the animation or while a form is open.
void KestMainMenu::open_form(const char* body, const char* field) {
  if (animating_ || form_open_) return;
  play(*this, "%SFX_Press");
  show_node(*this, body, true);
  if (auto* first = find_child<godot::Control>(*this, field)) {
    // Comes after the body is shown, since a hidden control cannot take the focus.
    first->grab_focus();
    active_field_ = first;
  }
  form_open_ = true;
  active_body_ = find_child<godot::Control>(*this, body);
}

void KestMainMenu::_on_members_clicked() { open_form("%LoginBody", "%LoginUser"); }

void KestMainMenu::_on_signup_clicked() { open_form("%SignupBody", "%SignupUser"); }

void KestMainMenu::_on_guest_clicked() {
  // The same gate as open_form, but no form opens here, so form_open_ stays false.
  if (animating_ || form_open_) return;
  play(*this, "%SFX_Press");
  emit_signal("guest_login_requested");
}

void KestMainMenu::submit_login() {
  // Pressing Enter or OK again while a request is out does nothing; answered() or a cancel lifts
  // the block.
  if (awaiting_answer_) return;
  const String username = field_text(*this, "%LoginUser");
  const String password = field_text(*this, "%LoginPassword");
  if (username.is_empty() || password.is_empty()) return show_message(LOGIN_FAILED, ALL_FIELDS_REQUIRED);
  play(*this, "%SFX_Press");
  // Set before the signal goes out: a receiver may answer within the emission, and setting the
  // flag afterwards would overwrite that answer and lock the form.
  awaiting_answer_ = true;
  emit_signal("login_requested", username, password);
}

void KestMainMenu::submit_signup() {
  if (awaiting_answer_) return;
  const String username = field_text(*this, "%SignupUser");
  const String password = field_text(*this, "%SignupPassword");
  const String email = field_text(*this, "%SignupEmail");
  if (username.is_empty() || password.is_empty() || email.is_empty()) {
    return show_message(SIGNUP_FAILED, ALL_FIELDS_REQUIRED);
  }
  play(*this, "%SFX_Press");
  // Before the signal for the same reason as in submit_login.
  awaiting_answer_ = true;
  emit_signal("signup_requested", username, password, email);
}

void KestMainMenu::_on_login_ok() { submit_login(); }

void KestMainMenu::_on_signup_ok() { submit_signup(); }

void KestMainMenu::_on_key_sfx(const String&) { play(*this, "%SFX_Key"); }

// The signal brings the text but not the field it came from, so the field is found by its focus.
// Enter then moves on to the form's next field, and in the last one submits the form.
void KestMainMenu::_on_field_submitted(const String&) {
  const char* focused = nullptr;
  for (const char* path : FIELDS) {
    const auto* field = find_child<godot::Control>(*this, path);
    if (field != nullptr && field->has_focus()) focused = path;
  }
  // Enter in an empty field neither moves on nor submits.
  if (focused == nullptr || field_text(*this, focused).is_empty()) return;
  // A std::string makes the comparisons below go by content; comparing the char pointers would
  // compare addresses.
  const std::string path = focused;
  const auto focus = [this](const char* next) {
    if (auto* field = find_child<godot::Control>(*this, next)) field->grab_focus();
  };
  if (path == "%LoginUser") {
    focus("%LoginPassword");
  } else if (path == "%LoginPassword") {
    submit_login();
  } else if (path == "%SignupUser") {
    focus("%SignupPassword");
  } else if (path == "%SignupPassword") {
    focus("%SignupEmail");
  } else {
    submit_signup();
  }
}

// Releases the join as well as the submit, so a message about a failed join makes the zone rows
// usable again.
void KestMainMenu::answered() {
  awaiting_answer_ = false;
  join_pending_ = false;
}

// Hides both forms but leaves active_body_, active_field_ and form_open_ alone: _on_message_ok
// needs the first two to return to the form, and the menu buttons stay blocked if one was open.
void KestMainMenu::show_message(const String& title, const String& text) {
  answered();
  set_label(*this, "%MessageTitle", title);
  set_label(*this, "%MessageText", text);
  show_node(*this, "%LoginBody", false);
  show_node(*this, "%SignupBody", false);
  show_node(*this, "%MessageBody", true);
  play(*this, "%SFX_Press");
}

void KestMainMenu::_on_message_ok() {
  godot::Node* message = get_node_or_null(godot::NodePath("%MessageBody"));
  // Ignores a press that arrives when no message is showing, so it cannot reopen a form.
  if (message == nullptr || !read_visible(*message, "%MessageBody")) return;
  message->set("visible", false);
  if (godot::Control* body = active_body_.get_or_null()) {
    body->set("visible", true);
    form_open_ = true;
  } else {
    // With no remembered form, as for a message shown straight from the menu, the menu buttons
    // must become usable again.
    form_open_ = false;
  }
  play(*this, "%SFX_Press");
  // Hiding the form took the focus from its field, so it is given back once the body is visible.
  if (godot::Control* field = active_field_.get_or_null()) field->grab_focus();
}

// Returns to the menu and forgets the form, so a later message does not bring it back. The typed
// text stays in the fields.
void KestMainMenu::_on_body_cancel() {
  show_node(*this, "%LoginBody", false);
  show_node(*this, "%SignupBody", false);
  form_open_ = false;
  active_body_.reset();
  active_field_.reset();
  awaiting_answer_ = false;
  play(*this, "%SFX_Press");
}

void KestMainMenu::clear_passwords() {
  for (const char* path : PASSWORD_FIELDS) {
    if (auto* field = find_child<godot::LineEdit>(*this, path)) field->set_text(String());
  }
}

// A failure goes through the message box and keeps the typed passwords for another try. A success
// replaces the menu with the zone list, forgets the open form and empties the password fields,
// which would otherwise keep their text while hidden.
void KestMainMenu::show_login_result(bool success, const String& message) {
  if (!success) return show_message(LOGIN_FAILED, message);
  answered();
  for (const char* body : {"%LoginBody", "%SignupBody", "%MessageBody", "%Body"}) show_node(*this, body, false);
  show_node(*this, "%ZoneSelectBody", true);
  play(*this, "%SFX_Connected");
  form_open_ = false;
  active_body_.reset();
  active_field_.reset();
  clear_passwords();
}

void KestMainMenu::show_signup_result(bool success, const String& message) {
  if (!success) return show_message(SIGNUP_FAILED, message);
  show_node(*this, "%SignupBody", false);
  show_message("Signup Successful", message);
  play(*this, "%SFX_Connected");
}

void KestMainMenu::set_zones(const godot::Array& zones) {
  auto* list = find_child<godot::VBoxContainer>(*this, "%ZoneList");
  if (list == nullptr) return;
  // A new list ends any join in progress, so its rows can be pressed at once.
  join_pending_ = false;
  // queue_free deletes at the end of the frame, so the old rows are still children of the list
  // while the new ones are added.
  for (int64_t i = list->get_child_count() - 1; i >= 0; --i) list->get_child(i)->queue_free();
  for (int64_t i = 0; i < zones.size(); ++i) {
    // A line goes before each entry but the first: three valid entries give row, line, row, line,
    // row.
    if (i != 0) list->add_child(memnew(godot::HSeparator));
    if (zones[i].get_type() != Variant::DICTIONARY) continue;
    const godot::Dictionary entry = zones[i];
    godot::Node* row = instantiate_scene(ZONE_ROW_SCENE);
    if (row == nullptr) continue;
    const int64_t zone_number = zone_value<int64_t>(entry, "zone_number", Variant::INT, 0);
    const int64_t player_count = zone_value<int64_t>(entry, "player_count", Variant::INT, 0);
    const int64_t max_players = zone_value<int64_t>(entry, "max_players", Variant::INT, 100);
    const bool online = zone_value<bool>(entry, "is_online", Variant::BOOL, false);
    // The row scene must offer these three methods by name. They are called before the row joins
    // the list, so it first appears with its values in place.
    row->call("set_zone_number", zone_number);
    row->call("set_num_players", player_count, max_players);
    row->call("set_online", online);
    godot::Array bound;
    bound.push_back(zone_number);
    // The bound number tells the shared handler which zone was pressed. The handler takes that one
    // argument, so "join_pressed" must bring none of its own.
    row->connect("join_pressed", Callable(this, "_on_zone_row_join").bindv(bound));
    list->add_child(row);
  }
}

void KestMainMenu::_on_zone_row_join(int64_t zone_number) {
  // One join at a time: a second press cannot queue a second connect.
  if (join_pending_) return;
  // Stays set until set_zones or answered() clears it; like awaiting_answer_, it is set before the
  // signal so that an immediate answer can release it.
  join_pending_ = true;
  play(*this, "%SFX_Press");
  emit_signal("zone_join_requested", zone_number);
}

void KestMainMenu::set_menu_data(const String& version, const String& copyright) {
  set_label(*this, "%FooterVersion", version);
  set_label(*this, "%FooterCopyright", copyright);
}

// The handler names must match the strings _ready and set_zones pass to Callable, since those
// connections find their method by its bound name.
void KestMainMenu::_bind_methods() {
  ClassDB::bind_method(D_METHOD("start_animation"), &KestMainMenu::start_animation);
  ClassDB::bind_method(D_METHOD("show_login_result", "success", "message"), &KestMainMenu::show_login_result);
  ClassDB::bind_method(D_METHOD("show_signup_result", "success", "message"), &KestMainMenu::show_signup_result);
  ClassDB::bind_method(D_METHOD("set_zones", "zones"), &KestMainMenu::set_zones);
  ClassDB::bind_method(D_METHOD("set_menu_data", "version", "copyright"), &KestMainMenu::set_menu_data);
  ClassDB::bind_method(D_METHOD("show_message", "title", "text"), &KestMainMenu::show_message);
  ClassDB::bind_method(D_METHOD("_on_members_clicked"), &KestMainMenu::_on_members_clicked);
  ClassDB::bind_method(D_METHOD("_on_signup_clicked"), &KestMainMenu::_on_signup_clicked);
  ClassDB::bind_method(D_METHOD("_on_zone_row_join", "zone_number"), &KestMainMenu::_on_zone_row_join);
  ClassDB::bind_method(D_METHOD("_on_guest_clicked"), &KestMainMenu::_on_guest_clicked);
  ClassDB::bind_method(D_METHOD("_on_login_ok"), &KestMainMenu::_on_login_ok);
  ClassDB::bind_method(D_METHOD("_on_signup_ok"), &KestMainMenu::_on_signup_ok);
  ClassDB::bind_method(D_METHOD("_on_body_cancel"), &KestMainMenu::_on_body_cancel);
  ClassDB::bind_method(D_METHOD("_on_message_ok"), &KestMainMenu::_on_message_ok);
  ClassDB::bind_method(D_METHOD("_on_key_sfx", "text"), &KestMainMenu::_on_key_sfx);
  ClassDB::bind_method(D_METHOD("_on_field_submitted", "text"), &KestMainMenu::_on_field_submitted);
  ADD_SIGNAL(MethodInfo("login_requested", PropertyInfo(Variant::STRING, "username"),
                        PropertyInfo(Variant::STRING, "password")));
  ADD_SIGNAL(MethodInfo("signup_requested", PropertyInfo(Variant::STRING, "username"),
                        PropertyInfo(Variant::STRING, "password"), PropertyInfo(Variant::STRING, "email")));
  ADD_SIGNAL(MethodInfo("zone_join_requested", PropertyInfo(Variant::INT, "zone_number")));
  ADD_SIGNAL(MethodInfo("guest_login_requested"));
}

KEST_REGISTER_CLASS(KestMainMenu, godot::Control,
                    KEST_CLASS_DOC(KestMainMenu,
                                   "Main menu controller: login, signup, zone selection, animations, SFX. "
                                   "Presentation only — no networking. Emits signals for auth flow."));

}  // namespace kest::client::ui
