// KestMainMenu: the widget of the front screen. An intro that pops in the
// three menu buttons, the login and sign-up forms, a message box, the zone
// list of instanced rows and a footer, with a sound for every user action.
// Presentation only: every choice leaves it as one of four signals, and the
// main menu screen reports the auth server's answers through its methods.
#pragma once

#include "engine/gui/control.h"
#include "engine/object/object_handle.h"
#include "engine/variant/array.h"
#include "engine/variant/string.h"

namespace kest::client::ui {

class KestMainMenu : public godot::Control {
  GDCLASS(KestMainMenu, godot::Control)

 public:
  static constexpr const char* ZONE_ROW_SCENE = "res://scenes/ui/controls/zone_selection.tscn";

  void _ready() override;
  void _process(double delta) override;

  void start_animation();
  void show_login_result(bool success, const godot::String& message);
  void show_signup_result(bool success, const godot::String& message);
  void set_zones(const godot::Array& zones);
  void set_menu_data(const godot::String& version, const godot::String& copyright);
  void show_message(const godot::String& title, const godot::String& text);
  void _on_members_clicked();
  void _on_signup_clicked();
  void _on_zone_row_join(int64_t zone_number);
  void _on_guest_clicked();
  void _on_login_ok();
  void _on_signup_ok();
  void _on_body_cancel();
  void _on_message_ok();
  void _on_key_sfx(const godot::String& text);
  void _on_field_submitted(const godot::String& text);

  // For tests: the widget's state.
  bool is_animating() const { return animating_; }
  bool is_form_open() const { return form_open_; }
  bool is_awaiting_answer() const { return awaiting_answer_; }
  bool is_join_pending() const { return join_pending_; }
  godot::Control* active_body() const { return active_body_.get_or_null(); }
  godot::Control* active_field() const { return active_field_.get_or_null(); }

 protected:
  static void _bind_methods();

 private:
  void open_form(const char* body, const char* field);
  void submit_login();
  void submit_signup();
  void pop_in(const char* button);
  void set_logo_ratio(float ratio);
  void clear_passwords();
  // A form's submit or the join is answered: the next one may go.
  void answered();

  godot::ObjectHandle<godot::Control> active_body_;
  godot::ObjectHandle<godot::Control> active_field_;
  float anim_elapsed_ = 0.0f;
  bool animating_ = false;
  bool form_open_ = false;
  // A login or sign-up went out and its answer has not been shown yet:
  // further submits are ignored.
  bool awaiting_answer_ = false;
  // A zone join went out: further joins are ignored until its answer (a
  // message) or a new zone list.
  bool join_pending_ = false;
};

}  // namespace kest::client::ui
