// The WEAPONS / TACTICAL panel of the flight screen, built in code: a title,
// a row of the missile box and the hardpoints box (the mount area the dots go
// in), and the specials box below the row.
#include "client/hud/theme_overrides.h"
#include "client/ui/ui_controller/undocked_scene.h"
#include "engine/gui/containers.h"
#include "engine/gui/label.h"
#include "engine/resources/style_box.h"

namespace kest::client::ui {

namespace {

// Shared by the panel title and the headings of the three boxes.
const godot::Color kHeadingColor{0.6f, 0.6f, 0.6f, 1.0f};
constexpr int kHudFontSize = 9;

// Container must be a box container such as VBoxContainer or HBoxContainer, since "separation" is
// a theme constant of those. Despite the name it also makes the horizontal row. The caller must
// give the result a parent, which then owns it.
template <class Container>
Container* column_with_separation(int separation) {
  auto* column = memnew(Container);
  column->add_theme_constant_override("separation", separation);
  return column;
}

// A minimum size of zero, the default, lets the box shrink to its contents; a nonzero one keeps it
// from collapsing while its rows are hidden.
godot::PanelContainer* styled_box(const godot::Color& color, godot::Vector2 minimum_size = {}) {
  auto* box = memnew(godot::PanelContainer);
  box->add_theme_stylebox_override("panel", make_panel_style(color));
  box->set_custom_minimum_size(minimum_size);
  return box;
}

godot::Label* add_heading(godot::Node& parent, const char* text, bool centred) {
  godot::Label* heading = make_hud_label(text, kHeadingColor);
  if (centred) heading->set_horizontal_alignment(godot::HORIZONTAL_ALIGNMENT_CENTER);
  parent.add_child(heading);
  return heading;
}

// Creates all rows up front, with N taken from the array, so updates only change and show labels
// and never create them. Containers leave out hidden children, so an unused row takes no space.
// Each handle is stored at the index that update_weapons later writes.
template <std::size_t N>
void add_hidden_rows(godot::Node& parent, std::array<InstanceHandle<godot::Label>, N>& rows) {
  for (auto& row : rows) {
    godot::Label* label = make_hud_label("", kReadyColor);
    label->set_visible(false);
    parent.add_child(label);
    row = label;
  }
}

}  // namespace

godot::Label* make_hud_label(const godot::String& text, const godot::Color& color) {
  auto* label = memnew(godot::Label);
  label->set_text(text);
  label->add_theme_font_size_override("font_size", kHudFontSize);
  label->add_theme_color_override(hud::FONT_COLOR, color);
  return label;
}

godot::Ref<godot::StyleBoxFlat> make_panel_style(const godot::Color& color) {
  godot::Ref<godot::StyleBoxFlat> style;
  // A new Ref is null, so the style must be instantiated before its setters are called.
  style.instantiate();
  style->set_bg_color(color);
  style->set_corner_radius_all(1);
  style->set_content_margin_all(2.0f);
  return style;
}

// Builds the tree from the top down, giving every node a parent within it. The returned handles
// own nothing: the caller has to add top to the scene, or the whole tree stays without an owner.
WeaponsPanel build_weapons_panel(godot::PanelContainer*& top) {
  WeaponsPanel panel;
  top = styled_box(godot::Color(0.12f, 0.12f, 0.12f, 0.92f));
  top->set_name("WeaponsTactical");
  // Shrinking to the end horizontally and to the beginning vertically keeps the panel at its own
  // size in the upper right of its slot instead of stretching it.
  top->set_h_size_flags(godot::Control::SIZE_SHRINK_END);
  top->set_v_size_flags(godot::Control::SIZE_SHRINK_BEGIN);
  auto* column = column_with_separation<godot::VBoxContainer>(2);
  top->add_child(column);
  add_heading(*column, "WEAPONS / TACTICAL", true);
  auto* row = column_with_separation<godot::HBoxContainer>(2);
  column->add_child(row);

  // Only the width is fixed at 68; the height follows the heading and however many missile rows
  // are visible.
  godot::PanelContainer* missiles = styled_box(godot::Color(0.15f, 0.12f, 0.08f, 0.95f), {68.0f, 0.0f});
  auto* missile_column = column_with_separation<godot::VBoxContainer>(0);
  missiles->add_child(missile_column);
  add_heading(*missile_column, "Missiles", false);
  add_hidden_rows(*missile_column, panel.missile_rows);
  row->add_child(missiles);

  godot::PanelContainer* mounts = styled_box(godot::Color(0.15f, 0.2f, 0.1f, 0.95f), {70.0f, 70.0f});
  auto* mount_column = column_with_separation<godot::VBoxContainer>(0);
  mounts->add_child(mount_column);
  add_heading(*mount_column, "Hardpoints", true);
  auto* area = memnew(godot::Control);
  // rebuild_dots places the dots from this size, so it must be set here. The box is 70 wide with
  // content margins of 2 on each side, which leaves 66, enough for the 62 of the area.
  area->set_custom_minimum_size(godot::Vector2(62.0f, 52.0f));
  mount_column->add_child(area);
  panel.mount_area = area;
  row->add_child(mounts);

  godot::PanelContainer* specials = styled_box(godot::Color(0.08f, 0.12f, 0.18f, 0.95f));
  auto* special_column = column_with_separation<godot::VBoxContainer>(0);
  specials->add_child(special_column);
  add_heading(*special_column, "SPECIALS", false);
  add_hidden_rows(*special_column, panel.special_rows);
  column->add_child(specials);
  return panel;
}

}  // namespace kest::client::ui
