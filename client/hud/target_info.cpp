/*
 * Holds the data of the selected target and redraws the panel from it. Setters store a value and
 * call update_display, which rebuilds the text, icon and arrow from the whole state, so the order
 * of calls does not matter to the final picture. The text and the arrow come from two free
 * functions that work on the state alone and touch no node. Values set before the node is in the
 * tree are kept and first drawn by _ready.
 */
#include "client/hud/target_info.h"

#include <cmath>

#include "client/class_binding.h"
#include "client/hud/child_lookup.h"
#include "client/hud/hud_text.h"
#include "engine/gui/rich_text_label.h"
#include "engine/gui/texture_rect.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/viewport.h"

namespace kest::client::hud {

using godot::ClassDB;
using godot::PropertyInfo;
using godot::Variant;
using godot::Vector2;

namespace {

constexpr const char* EMPTY_TEXT = "[center][b][color=gray]No Target Selected[/color][/b][/center]";

}  // namespace

std::string target_info_text(const TargetInfoState& state) {
  // Without a target no other field is read, so values left from an earlier target cannot show.
  if (state.no_target) return EMPTY_TEXT;
  const float dx = state.current_location.x - state.target_location.x;
  const float dy = state.current_location.y - state.target_location.y;
  // The sign of the differences drops out in the squares: a ship at (100, 100) and a target at
  // (400, 500) give -300 and -400, hence a range of 500.
  const float range = std::sqrt(dx * dx + dy * dy);
  return std::string("[center][b][color=") + (state.is_hostile ? "red" : "green") + "]" +
         escape_bbcode(state.target_name) + "[/color][/b][/center]\n[table=2]\n" +
         table_row("yellow", "Range:", whole_number_text(range)) + "\n" +
         table_row("cyan", "Bounty:", integer_text(state.target_bounty)) + "\n" +
         table_row("orange", "Shield:", whole_number_text(state.target_shields)) + "\n" +
         table_row("green", "Struct:", whole_number_text(state.target_structure)) + "\n[/table]";
}

// Places the target on the screen by adding its offset from the ship to the middle of the view. In
// a view of 1000 by 600, a target 600 to the right lands at x = 1100, so the arrow shows with
// rotation 0; one 400 to the right lands at 900 and the arrow stays hidden.
TargetArrow target_arrow(const TargetInfoState& state, Vector2 view_size) {
  const float dx = state.target_location.x - state.current_location.x;
  const float dy = state.target_location.y - state.current_location.y;
  const float sx = view_size.x / 2 + dx;
  const float sy = view_size.y / 2 + dy;
  // The comparisons are strict, so a target exactly on the border counts as on screen. The angle
  // is in radians from the positive x axis and is computed even when the arrow is hidden.
  return TargetArrow{sx > view_size.x || sy > view_size.y || std::min(sx, sy) < 0, std::atan2(dy, dx)};
}

// Changing a single field does not select a target: while no_target is set, the panel keeps its
// empty text until set_no_target(false) or set_info is called.
void KestTargetInfo::set_target_name(const godot::String& value) {
  state_.target_name = to_text(value);
  update_display();
}

void KestTargetInfo::set_target_location(const Vector2& value) {
  state_.target_location = value;
  update_display();
}

void KestTargetInfo::set_current_location(const Vector2& value) {
  state_.current_location = value;
  update_display();
}

void KestTargetInfo::set_target_bounty(int64_t value) {
  state_.target_bounty = value;
  update_display();
}

void KestTargetInfo::set_is_hostile(bool value) {
  state_.is_hostile = value;
  update_display();
}

void KestTargetInfo::set_target_shields(double value) {
  // The state holds floats, so a script may read back a slightly rounded value.
  state_.target_shields = static_cast<float>(value);
  update_display();
}

void KestTargetInfo::set_target_structure(double value) {
  state_.target_structure = static_cast<float>(value);
  update_display();
}

void KestTargetInfo::set_no_target(bool value) {
  state_.no_target = value;
  update_display();
}

// The icon is kept outside the state struct, because the text and arrow functions have no use for
// it.
void KestTargetInfo::set_target_icon(const godot::Ref<godot::Texture2D>& value) {
  target_icon_ = value;
  update_display();
}

// Stores everything before a single redraw, so the panel never shows a mix of two targets. The
// icon is not among the arguments: the one set last stays in use until set_target_icon replaces
// it.
void KestTargetInfo::set_info(const godot::String& name, const Vector2& location, const Vector2& cur_location,
                              int64_t bounty, bool hostile, double shields, double structure) {
  state_.target_name = to_text(name);
  state_.target_location = location;
  state_.current_location = cur_location;
  state_.target_bounty = bounty;
  state_.is_hostile = hostile;
  state_.target_shields = static_cast<float>(shields);
  state_.target_structure = static_cast<float>(structure);
  state_.no_target = false;
  update_display();
}

// Only the flag changes; the other fields and the icon keep their values and can still be read
// through the getters.
void KestTargetInfo::clear_info() { set_no_target(true); }

void KestTargetInfo::update_display() {
  // Outside the tree there is no viewport to measure.
  if (!is_inside_tree()) return;
  if (auto* info = find_child<godot::RichTextLabel>(*this, "%Info")) {
    info->set_text(godot::String(target_info_text(state_)));
  }
  if (auto* icon = find_child<godot::TextureRect>(*this, "%Icon")) {
    // An empty reference takes the old picture off the panel while target_icon_ itself is kept.
    icon->set_texture(state_.no_target ? godot::Ref<godot::Texture2D>() : target_icon_);
  }
  auto* arrow = find_child<godot::Sprite2D>(*this, "%Arrow");
  if (state_.no_target) {
    // The arrow must be hidden here, since the return below skips the code that would otherwise
    // update it.
    if (arrow != nullptr) arrow->set_visible(false);
    return;
  }
  const godot::Viewport* viewport = get_viewport();
  if (viewport == nullptr || arrow == nullptr) return;
  // The view is measured on each redraw, but a resize alone causes none; the arrow follows at the
  // next update.
  const TargetArrow shown = target_arrow(state_, viewport->get_visible_rect().size);
  arrow->set_visible(shown.visible);
  arrow->set_rotation(shown.rotation);
}

void KestTargetInfo::_ready() { update_display(); }

void KestTargetInfo::_bind_methods() {
  ClassDB::bind_method(
      D_METHOD("set_info", "name", "location", "cur_location", "bounty", "hostile", "shields", "structure"),
      &KestTargetInfo::set_info);
  ClassDB::bind_method(D_METHOD("clear_info"), &KestTargetInfo::clear_info);
  ClassDB::bind_method(D_METHOD("update_display"), &KestTargetInfo::update_display);
  // From here on the setters and getters are exposed as properties. Scenes and scripts refer to
  // them by these names, so renaming one breaks what was saved under the old name.
  bind_property(get_class_static(), PropertyInfo(Variant::STRING, "target_name"), &KestTargetInfo::set_target_name,
                &KestTargetInfo::get_target_name, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::VECTOR2, "target_location"),
                &KestTargetInfo::set_target_location, &KestTargetInfo::get_target_location, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::VECTOR2, "current_location"),
                &KestTargetInfo::set_current_location, &KestTargetInfo::get_current_location, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "target_bounty"), &KestTargetInfo::set_target_bounty,
                &KestTargetInfo::get_target_bounty, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::BOOL, "is_hostile"), &KestTargetInfo::set_is_hostile,
                &KestTargetInfo::get_is_hostile, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "target_shields"), &KestTargetInfo::set_target_shields,
                &KestTargetInfo::get_target_shields, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::FLOAT, "target_structure"),
                &KestTargetInfo::set_target_structure, &KestTargetInfo::get_target_structure, "value");
  bind_property(get_class_static(), PropertyInfo(Variant::BOOL, "no_target"), &KestTargetInfo::set_no_target,
                &KestTargetInfo::get_no_target, "value");
  // The hint makes the editor offer only Texture2D resources for this property.
  bind_property(get_class_static(),
                PropertyInfo(Variant::OBJECT, "target_icon", godot::PROPERTY_HINT_RESOURCE_TYPE, "Texture2D"),
                &KestTargetInfo::set_target_icon, &KestTargetInfo::get_target_icon, "value");
}

ClassDocumentation KestTargetInfo::class_documentation() {
  return {KEST_CLASS_DOC(KestTargetInfo,
                         "Target info panel — displays target name, range, bounty, shields, structure, "
                         "icon, and an offscreen direction arrow."),
          {}};
}

}  // namespace kest::client::hud
