// KestMenuButton: the textured push button of the menus. Its face texture
// and caption colour follow the pointer through three looks (normal, hover,
// pressed), and a left click pressed and released over it emits
// button_clicked.
#pragma once

#include "engine/core/input_event.h"
#include "engine/gui/texture_rect.h"

namespace kest::client::ui {

class KestMenuButton : public godot::TextureRect {
  GDCLASS(KestMenuButton, godot::TextureRect)

 public:
  static constexpr int64_t LEFT_BUTTON = 1;

  void _ready() override;
  void _gui_input(const godot::Ref<godot::InputEvent>& event) override;

  void set_background_texture(const godot::Ref<godot::Texture2D>& value);
  godot::Ref<godot::Texture2D> get_background_texture() const { return background_texture_; }
  void set_texture_normal(const godot::Ref<godot::Texture2D>& value);
  godot::Ref<godot::Texture2D> get_texture_normal() const { return texture_normal_; }
  void set_texture_hover(const godot::Ref<godot::Texture2D>& value) { texture_hover_ = value; }
  godot::Ref<godot::Texture2D> get_texture_hover() const { return texture_hover_; }
  void set_texture_pressed(const godot::Ref<godot::Texture2D>& value) { texture_pressed_ = value; }
  godot::Ref<godot::Texture2D> get_texture_pressed() const { return texture_pressed_; }
  void set_button_label(const godot::String& value);
  godot::String get_button_label() const { return button_label_; }
  void set_disabled(bool value) { disabled_ = value; }
  bool get_disabled() const { return disabled_; }

  void _on_mouse_entered();
  void _on_mouse_exited();
  void update_color();

  // For tests: the pointer flags.
  bool is_hovered() const { return is_hovered_; }
  bool is_pressed() const { return is_pressed_; }
  bool is_mouse_down() const { return is_mouse_down_; }

  // The fixed caption colours of the three looks.
  static const godot::Color NORMAL_COLOR;
  static const godot::Color HOVER_COLOR;
  static const godot::Color PRESSED_COLOR;

 protected:
  static void _bind_methods();

 private:
  godot::Ref<godot::Texture2D> background_texture_;
  godot::Ref<godot::Texture2D> texture_normal_;
  godot::Ref<godot::Texture2D> texture_hover_;
  godot::Ref<godot::Texture2D> texture_pressed_;
  godot::String button_label_ = "Menu";
  bool disabled_ = false;
  bool is_hovered_ = false;
  bool is_pressed_ = false;
  bool is_mouse_down_ = false;
};

}  // namespace kest::client::ui
