#include "client/ui/menu_button.h"

#include "client/class_binding.h"
#include "client/hud/child_lookup.h"
#include "client/hud/theme_overrides.h"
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

void KestMenuButton::_ready() {
  auto* background = find_child<TextureRect>(*this, "%TextureRect");
  auto* face = find_child<TextureRect>(*this, "%TextureButton");
  auto* caption = find_child<godot::Label>(*this, "%ButtonLabel");
  if (background == nullptr || face == nullptr || caption == nullptr) return;
  caption->set_text(button_label_);
  background->set_texture(background_texture_);
  face->set_texture(texture_normal_);
  connect("mouse_entered", godot::Callable(this, "_on_mouse_entered"));
  connect("mouse_exited", godot::Callable(this, "_on_mouse_exited"));
}

void KestMenuButton::update_color() {
  auto* face = find_child<TextureRect>(*this, "%TextureButton");
  auto* caption = find_child<godot::Label>(*this, "%ButtonLabel");
  if (face == nullptr || caption == nullptr) return;
  godot::Color color = NORMAL_COLOR;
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
  if (is_mouse_down_) is_pressed_ = true;
  update_color();
}

void KestMenuButton::_on_mouse_exited() {
  is_hovered_ = false;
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
  if (is_pressed_ || is_hovered_) return;
  if (auto* face = find_child<TextureRect>(*this, "%TextureButton")) face->set_texture(value);
}

void KestMenuButton::set_button_label(const godot::String& value) {
  button_label_ = value;
  if (auto* caption = find_child<godot::Label>(*this, "%ButtonLabel")) caption->set_text(value);
}

void KestMenuButton::_bind_methods() {
  ClassDB::bind_method(D_METHOD("_on_mouse_entered"), &KestMenuButton::_on_mouse_entered);
  ClassDB::bind_method(D_METHOD("_on_mouse_exited"), &KestMenuButton::_on_mouse_exited);
  ClassDB::bind_method(D_METHOD("update_color"), &KestMenuButton::update_color);
  const auto texture = [](const char* name) {
    return PropertyInfo(Variant::OBJECT, name, godot::PROPERTY_HINT_RESOURCE_TYPE, "Texture2D");
  };
  const godot::StringName& self = get_class_static();
  bind_property(self, texture("background_texture"), &KestMenuButton::set_background_texture,
                &KestMenuButton::get_background_texture, "value");
  bind_property(self, texture("texture_normal"), &KestMenuButton::set_texture_normal,
                &KestMenuButton::get_texture_normal, "value");
  bind_property(self, texture("texture_hover"), &KestMenuButton::set_texture_hover, &KestMenuButton::get_texture_hover,
                "value");
  bind_property(self, texture("texture_pressed"), &KestMenuButton::set_texture_pressed,
                &KestMenuButton::get_texture_pressed, "value");
  bind_property(self, PropertyInfo(Variant::STRING, "button_label"), &KestMenuButton::set_button_label,
                &KestMenuButton::get_button_label, "value");
  bind_property(self, PropertyInfo(Variant::BOOL, "disabled"), &KestMenuButton::set_disabled,
                &KestMenuButton::get_disabled, "value");
  ADD_SIGNAL(godot::MethodInfo("button_clicked"));
}

ClassDocumentation KestMenuButton::class_documentation() {
  return {KEST_CLASS_DOC(KestMenuButton, "Custom menu button with hover/click texture and color changes."), {}};
}

}  // namespace kest::client::ui
