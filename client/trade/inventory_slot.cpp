/*
 * Keeps one cell's contents and hover in state_ and draws the panel look, icon and badge from that
 * state, so each change is stored first and then passed to refresh_visual. Mouse input leaves as
 * signals carrying cell indices. A drag begins in _get_drag_data, which packs the cell into a
 * dictionary; the cell under the pointer tests it in _can_drop_data and turns it into a signal in
 * _drop_data. The styles and child nodes come from _ready, and contents set earlier are drawn by
 * its last step.
 */
#include "client/trade/inventory_slot.h"

#include "client/class_binding.h"
#include "client/hud/child_lookup.h"
#include "client/hud/theme_overrides.h"
#include "client/trade/trade_drag_data.h"
#include "client/trade/trade_look.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"

namespace kest::client::trade {

using godot::ClassDB;
using godot::Color;
using godot::Control;
using godot::PropertyInfo;
using godot::String;
using godot::Variant;
using godot::Vector2;

// A single unit is shown by the icon alone: 1 gives no text, 2 gives "x2".
std::optional<std::string> quantity_badge(int32_t quantity) {
  if (quantity < 2) return std::nullopt;
  return "x" + std::to_string(quantity);
}

SlotDrop read_slot_drop(const Variant& data, int32_t target_slot) {
  switch (drag_source(data)) {
    case DragSource::cargo: {
      const int32_t source_slot = read_cargo_drop(godot::Dictionary(data)).slot_index;
      // Cell 3 dropped on cell 3 yields monostate and so no signal; cell 3 dropped on cell 7
      // yields SlotSwap{3, 7}.
      if (source_slot == target_slot) return std::monostate{};
      return SlotSwap{source_slot, target_slot};
    }
    case DragSource::vendor: return VendorPlacement{vendor_drop_item(godot::Dictionary(data)), target_slot};
    case DragSource::other: break;
  }
  return std::monostate{};
}

// Outside the tree this just stores the values, and the refresh at the end of _ready shows them.
void KestInventorySlot::set_item(const String& item_id, int32_t quantity, const godot::Ref<godot::Texture2D>& texture) {
  state_.item_id = item_id;
  state_.quantity = quantity;
  state_.texture = texture;
  refresh_visual();
}

// The empty id is what marks the cell as free. The index and the hover flag stay, so a cell
// cleared under the pointer keeps its hover look.
void KestInventorySlot::clear_item() { set_item(String(), 0, nullptr); }

void KestInventorySlot::_on_mouse_entered() {
  state_.hovered = true;
  refresh_visual();
}

void KestInventorySlot::_on_mouse_exited() {
  state_.hovered = false;
  refresh_visual();
}

void KestInventorySlot::_ready() {
  constexpr int BORDER = 1;
  constexpr int CORNER = 3;
  constexpr float MARGIN = 2.0f;
  // All three looks get the same border, corner and margin, so switching between them changes
  // colours without shifting the icon.
  state_.style_empty =
      flat_style(Color(0.08f, 0.10f, 0.14f, 0.85f), Color(0.25f, 0.30f, 0.38f, 0.60f), BORDER, CORNER, MARGIN);
  state_.style_filled =
      flat_style(Color(0.10f, 0.13f, 0.18f, 0.90f), Color(0.35f, 0.45f, 0.55f, 0.80f), BORDER, CORNER, MARGIN);
  state_.style_hover =
      flat_style(Color(0.12f, 0.18f, 0.25f, 0.95f), Color(0.00f, 0.55f, 0.85f, 0.90f), BORDER, CORNER, MARGIN);
  set_custom_minimum_size(Vector2(56, 56));
  // The cell itself must receive the mouse for hover, clicks and drops. Its children are set to
  // ignore the mouse, otherwise they would come between the pointer and the cell.
  set_mouse_filter(MOUSE_FILTER_STOP);
  build_children();
  connect("mouse_entered", godot::Callable(this, "_on_mouse_entered"));
  connect("mouse_exited", godot::Callable(this, "_on_mouse_exited"));
  // Comes after the styles and children are built, since it looks both up, and draws whatever
  // set_item stored before the cell entered the tree.
  refresh_visual();
}

// The names given here form the paths "Margin/Icon" and "Qty" that refresh_visual looks up, so a
// rename has to be made in both places.
void KestInventorySlot::build_children() {
  auto* margin = memnew(godot::MarginContainer);
  margin->set_name("Margin");
  margin->set_anchors_preset(PRESET_FULL_RECT);
  margin->set_mouse_filter(MOUSE_FILTER_IGNORE);
  for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"}) {
    margin->set(String("theme_override_constants/") + side, 4);
  }
  auto* icon = memnew(godot::TextureRect);
  icon->set_name("Icon");
  // Keeps the texture's own size out of the minimum size; a large icon would otherwise push the
  // cell beyond its 56 by 56.
  icon->set_expand_mode(godot::TextureRect::EXPAND_IGNORE_SIZE);
  icon->set_stretch_mode(godot::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  icon->set_mouse_filter(MOUSE_FILTER_IGNORE);
  icon->set_h_size_flags(SIZE_EXPAND_FILL);
  icon->set_v_size_flags(SIZE_EXPAND_FILL);

  auto* badge = memnew(godot::Label);
  badge->set_name("Qty");
  badge->set_anchors_preset(PRESET_FULL_RECT);
  badge->set_horizontal_alignment(godot::HORIZONTAL_ALIGNMENT_RIGHT);
  badge->set_vertical_alignment(godot::VERTICAL_ALIGNMENT_BOTTOM);
  badge->set_mouse_filter(MOUSE_FILTER_IGNORE);
  badge->set(FONT_SIZE_OVERRIDE, 9);
  badge->set(hud::FONT_COLOR_OVERRIDE, Color(0.9f, 0.85f, 0.6f, 1.0f));
  badge->set("theme_override_colors/font_shadow_color", Color(0.0f, 0.0f, 0.0f, 0.8f));
  apply_bold_font(*badge);
  badge->hide();

  margin->add_child(icon);
  add_child(margin);
  // Added after the margin box, so the badge is drawn over the icon.
  add_child(badge);
}

void KestInventorySlot::refresh_visual() {
  if (!is_inside_tree()) return;
  // Indexed by the numeric value of SlotLook, so the order must stay empty, filled, hover. A
  // hovered cell with an item gives index 2, the hover style.
  const godot::Ref<godot::StyleBoxFlat>* looks[] = {&state_.style_empty, &state_.style_filled, &state_.style_hover};
  const auto& style = *looks[static_cast<int>(slot_look(state_.hovered, !state_.item_id.is_empty()))];
  // The styles are null until _ready has built them; a refresh before that leaves the panel style
  // as it is.
  if (style.is_valid()) set(PANEL_STYLE, style);

  if (auto* icon = hud::find_child<godot::TextureRect>(*this, "Margin/Icon")) {
    // Without a texture the node keeps its previous one but is hidden, so an old icon does not
    // show in a cleared cell.
    if (state_.texture.is_valid()) icon->set_texture(state_.texture);
    icon->set_visible(state_.texture.is_valid());
  }
  auto* badge = hud::find_child<godot::Label>(*this, "Qty");
  if (badge == nullptr) return;
  if (const auto text = quantity_badge(state_.quantity)) {
    badge->set_text(*text);
    badge->show();
  } else {
    badge->hide();
  }
}

// Reacts to the press and not the release, so one right click reports once. A free cell stays
// silent, and the signal carries just the index, leaving the receiver to look up the contents.
void KestInventorySlot::_gui_input(const godot::Ref<godot::InputEvent>& event) {
  const auto* button = godot::Object::cast_to<godot::InputEventMouseButton>(event.ptr());
  if (button == nullptr || button->get_button_index() != godot::MOUSE_BUTTON_RIGHT || !button->is_pressed()) return;
  if (!state_.item_id.is_empty()) emit_signal("slot_right_clicked", state_.slot_index);
}

Variant KestInventorySlot::_get_drag_data(const Vector2&) {
  // A nil Variant tells the engine that no drag starts.
  if (state_.item_id.is_empty()) return Variant();
  auto* preview = memnew(godot::TextureRect);
  preview->set_texture(state_.texture);
  preview->set_custom_minimum_size(Vector2(48, 48));
  preview->set_expand_mode(godot::TextureRect::EXPAND_IGNORE_SIZE);
  preview->set_stretch_mode(godot::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  preview->set_modulate(Color(1.0f, 1.0f, 1.0f, 0.75f));
  // The engine takes ownership of the preview and frees it when the drag ends, so it is neither
  // kept nor deleted here.
  set_drag_preview(preview);
  // The payload is a snapshot taken when the drag starts; later changes to the cell do not reach
  // it.
  return cargo_drag_data(state_.slot_index, state_.item_id, state_.quantity);
}

// Judges by the payload's source alone, so a cell also accepts itself as a target; _drop_data then
// emits nothing for that case.
bool KestInventorySlot::_can_drop_data(const Vector2&, const Variant& data) const {
  return drag_source(data) != DragSource::other;
}

// A monostate result matches neither branch and ends the drop without a signal. The cells stay
// unchanged here in every case.
void KestInventorySlot::_drop_data(const Vector2&, const Variant& data) {
  const SlotDrop drop = read_slot_drop(data, state_.slot_index);
  if (const auto* swap = std::get_if<SlotSwap>(&drop)) {
    emit_signal("slot_drop_received", swap->source_slot, swap->target_slot);
  } else if (const auto* placement = std::get_if<VendorPlacement>(&drop)) {
    emit_signal("vendor_drop_received", placement->item_id, placement->target_slot);
  }
}

void KestInventorySlot::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_item", "item_id", "quantity", "texture"), &KestInventorySlot::set_item);
  ClassDB::bind_method(D_METHOD("clear_item"), &KestInventorySlot::clear_item);
  ClassDB::bind_method(D_METHOD("get_item_id"), &KestInventorySlot::get_item_id);
  ClassDB::bind_method(D_METHOD("get_quantity"), &KestInventorySlot::get_quantity);
  // The two hover handlers are bound under the names that the Callables in _ready use; the strings
  // must stay equal.
  ClassDB::bind_method(D_METHOD("_on_mouse_entered"), &KestInventorySlot::_on_mouse_entered);
  ClassDB::bind_method(D_METHOD("_on_mouse_exited"), &KestInventorySlot::_on_mouse_exited);
  bind_property(get_class_static(), PropertyInfo(Variant::INT, "slot_index"), &KestInventorySlot::set_slot_index,
                &KestInventorySlot::get_slot_index);
  ADD_SIGNAL(godot::MethodInfo("slot_right_clicked", PropertyInfo(Variant::INT, "slot_index")));
  ADD_SIGNAL(godot::MethodInfo("slot_drop_received", PropertyInfo(Variant::INT, "source_slot"),
                               PropertyInfo(Variant::INT, "target_slot")));
  ADD_SIGNAL(godot::MethodInfo("vendor_drop_received", PropertyInfo(Variant::STRING, "item_id"),
                               PropertyInfo(Variant::INT, "target_slot")));
}

ClassDocumentation KestInventorySlot::class_documentation() {
  return {KEST_CLASS_DOC(KestInventorySlot,
                         "A single inventory grid cell. Shows an item icon and optional quantity badge. "
                         "Supports Godot&#39;s built-in drag-and-drop as both source and target."),
          {}};
}

}  // namespace kest::client::trade
