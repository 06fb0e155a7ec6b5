/*
 * Turns pointer events into three flags and derives the look from them. The enter and exit
 * callbacks keep the hover flag, _gui_input keeps the pressed and held flags, and update_color
 * then picks one look from the flags and the disabled state. Child nodes are looked up again at
 * each use, so a setter that finds no child only stores its value, and _ready applies background,
 * normal face and caption later.
 */
#include "client/ui/menu_button.h"

#include "client/entry/register_class.h"
#include "client/hud/child_lookup.h"
#include "client/hud/widget_binding.h"
#include "engine/gui/label.h"

namespace kest::client::ui {

using godot::ClassDB;
using godot::PropertyInfo;
using godot::Ref;
using godot::Texture2D;
using godot::TextureRect;
using godot::Variant;
using hud::find_child;

const godot::Color KestMenuButton::NORMAL_COLOR(1.0f, 0.698f, 0.0f, 1.0f);
const godot::Color KestMenuButton::HOVER_COLOR(0.0f, 0.6f, 1.0f, 1.0f);
const godot::Color KestMenuButton::PRESSED_COLOR(0.2f, 0.8f, 0.0f, 1.0f);

// Applies the stored values, since the setters may have run before the children could be found. If
// one of the three is missing, nothing is applied and the hover signals stay unconnected.
void KestMenuButton::_ready() {
  auto* background = find_child<TextureRect>(*this, "%TextureRect");
  auto* face = find_child<TextureRect>(*this, "%TextureButton");
  auto* caption = find_child<godot::Label>(*this, "%ButtonLabel");
  if (background == nullptr || face == nullptr || caption == nullptr) return;
  caption->set_text(button_label_);
  background->set_texture(background_texture_);
  face->set_texture(texture_normal_);
  // The callables name their methods as text, so these strings must match the names bound in
  // _bind_methods.
  connect("mouse_entered", godot::Callable(this, "_on_mouse_entered"));
  connect("mouse_exited", godot::Callable(this, "_on_mouse_exited"));
}

void KestMenuButton::update_color() {
  auto* face = find_child<TextureRect>(*this, "%TextureButton");
  auto* caption = find_child<godot::Label>(*this, "%ButtonLabel");
  if (face == nullptr || caption == nullptr) return;
  godot::Color color = NORMAL_COLOR;
  // Pressed wins over hover, and a disabled button gets the normal look whatever the flags say. A
  // hover or pressed texture that is not set leaves the face as it was, while the caption colour
  // still changes.
  if (is_pressed_ && !disabled_) {
    color = PRESSED_COLOR;
    if (texture_pressed_.is_valid()) face->set_texture(texture_pressed_);
  } else if (is_hovered_ && !disabled_) {
    color = HOVER_COLOR;
    if (texture_hover_.is_valid()) face->set_texture(texture_hover_);
  } else {
    face->set_texture(texture_normal_);
  }
  caption->set(hud::FONT_COLOR_OVERRIDE, color);
}

void KestMenuButton::_on_mouse_entered() {
  is_hovered_ = true;
  // When the pointer returns with the button still held from a press made here, the pressed look
  // comes back and a release now counts as a click.
  if (is_mouse_down_) is_pressed_ = true;
  update_color();
}

void KestMenuButton::_on_mouse_exited() {
  is_hovered_ = false;
  // is_mouse_down_ stays set so that re-entry can restore the press. A release outside finds both
  // flags here false and therefore emits no click.
  is_pressed_ = false;
  update_color();
}

void KestMenuButton::_gui_input(const Ref<godot::InputEvent>& event) {
  const auto* mouse = godot::Object::cast_to<godot::InputEventMouseButton>(event.ptr());
  if (mouse == nullptr || mouse->get_button_index() != LEFT_BUTTON) return;
  if (mouse->is_pressed()) {
    is_pressed_ = true;
    is_mouse_down_ = true;
  } else if (is_hovered_ && is_pressed_) {
    is_pressed_ = false;
    is_mouse_down_ = false;
    // Listeners run while the face still shows the pressed look.
    if (!disabled_) emit_signal("button_clicked");
  } else {
    is_mouse_down_ = false;
  }
  update_color();
}

void KestMenuButton::set_background_texture(const Ref<Texture2D>& value) {
  background_texture_ = value;
  if (auto* background = find_child<TextureRect>(*this, "%TextureRect")) background->set_texture(value);
}

void KestMenuButton::set_texture_normal(const Ref<Texture2D>& value) {
  texture_normal_ = value;
  // During hover or press the new texture is only stored; the next update_color that ends in the
  // normal look shows it.
  if (is_pressed_ || is_hovered_) return;
  if (auto* face = find_child<TextureRect>(*this, "%TextureButton")) face->set_texture(value);
}

void KestMenuButton::set_button_label(const godot::String& value) {
  button_label_ = value;
  if (auto* caption = find_child<godot::Label>(*this, "%ButtonLabel")) caption->set_text(value);
}

void KestMenuButton::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set_background_texture", "value"), &KestMenuButton::set_background_texture);
  ClassDB::bind_method(D_METHOD("set_texture_normal", "value"), &KestMenuButton::set_texture_normal);
  ClassDB::bind_method(D_METHOD("set_button_label", "value"), &KestMenuButton::set_button_label);
  ClassDB::bind_method(D_METHOD("_on_mouse_entered"), &KestMenuButton::_on_mouse_entered);
  ClassDB::bind_method(D_METHOD("_on_mouse_exited"), &KestMenuButton::_on_mouse_exited);
  ClassDB::bind_method(D_METHOD("update_color"), &KestMenuButton::update_color);
  const auto texture = [](const char* name) {
    return PropertyInfo(Variant::OBJECT, name, godot::PROPERTY_HINT_RESOURCE_TYPE, "Texture2D");
  };
  // The helper gets the setter by name alone and only the getter as a pointer, so the setters are
  // bound separately above.
  hud::bind_exported_property(texture("background_texture"), "set_background_texture", "get_background_texture",
                              &KestMenuButton::get_background_texture);
  hud::bind_exported_property(texture("texture_normal"), "set_texture_normal", "get_texture_normal",
                              &KestMenuButton::get_texture_normal);
  BIND_PROPERTY(texture("texture_hover"), set_texture_hover, get_texture_hover);
  BIND_PROPERTY(texture("texture_pressed"), set_texture_pressed, get_texture_pressed);
  hud::bind_exported_property(PropertyInfo(Variant::STRING, "button_label"), "set_button_label", "get_button_label",
                              &KestMenuButton::get_button_label);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "disabled"), set_disabled, get_disabled);
  ADD_SIGNAL(godot::MethodInfo("button_clicked"));
}

KEST_REGISTER_CLASS(KestMenuButton, godot::TextureRect,
                    KEST_CLASS_DOC(KestMenuButton, "Custom menu button with hover/click texture and color changes."));

}  // namespace kest::client::ui
