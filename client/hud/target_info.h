// The flight HUD's panel of the selected target: its name coloured by
// hostility, range, bounty, shield and structure, its icon, and an arrow
// shown while the target lies off screen, pointing toward it.
#pragma once

#include <cstdint>
#include <string>

#include "client/entry/class_documentation.h"
#include "engine/gui/containers.h"
#include "engine/resources/texture_2d.h"

namespace kest::client::hud {

struct TargetInfoState {
  std::string target_name = "Unknown";
  godot::Vector2 target_location;
  godot::Vector2 current_location;
  int64_t target_bounty = 0;
  bool is_hostile = false;
  float target_shields = 100.0f;
  float target_structure = 100.0f;
  bool no_target = true;
};

// The "%Info" text of the state; the target's name is escaped.
std::string target_info_text(const TargetInfoState& state);

struct TargetArrow {
  bool visible = false;
  float rotation = 0;
};
// One world unit per pixel with the local ship at the centre of a visible
// rectangle of `view_size`.
TargetArrow target_arrow(const TargetInfoState& state, godot::Vector2 view_size);

class KestTargetInfo : public godot::PanelContainer {
  GDCLASS(KestTargetInfo, godot::PanelContainer)

 public:
  // Registered at the Editor level.
  static ClassDocumentation class_documentation();
  void set_target_name(const godot::String& value);
  void set_target_location(const godot::Vector2& value);
  void set_current_location(const godot::Vector2& value);
  void set_target_bounty(int64_t value);
  void set_is_hostile(bool value);
  void set_target_shields(double value);
  void set_target_structure(double value);
  void set_no_target(bool value);
  void set_target_icon(const godot::Ref<godot::Texture2D>& value);
  void set_info(const godot::String& name, const godot::Vector2& location, const godot::Vector2& cur_location,
                int64_t bounty, bool hostile, double shields, double structure);
  void clear_info();
  void update_display();

  godot::String get_target_name() const { return godot::String(state_.target_name); }
  godot::Vector2 get_target_location() const { return state_.target_location; }
  godot::Vector2 get_current_location() const { return state_.current_location; }
  int64_t get_target_bounty() const { return state_.target_bounty; }
  bool get_is_hostile() const { return state_.is_hostile; }
  float get_target_shields() const { return state_.target_shields; }
  float get_target_structure() const { return state_.target_structure; }
  bool get_no_target() const { return state_.no_target; }
  godot::Ref<godot::Texture2D> get_target_icon() const { return target_icon_; }

  void _ready() override;

 protected:
  static void _bind_methods();

 private:
  TargetInfoState state_;
  godot::Ref<godot::Texture2D> target_icon_;
};

}  // namespace kest::client::hud
