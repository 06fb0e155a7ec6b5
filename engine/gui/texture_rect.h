// A control that shows a texture.
#pragma once

#include "engine/gui/control.h"
#include "engine/resources/texture_2d.h"

namespace godot {

class TextureRect : public Control {
  GDCLASS(TextureRect, Control)

 public:
  // The modes pass through the setters and the properties as plain ints, so these numbers are part
  // of the interface.
  enum ExpandMode { EXPAND_KEEP_SIZE = 0, EXPAND_IGNORE_SIZE = 1 };
  enum StretchMode { STRETCH_SCALE = 0, STRETCH_KEEP_ASPECT_CENTERED = 5 };

  // With PASS the control receives mouse events and lets those it does not handle go on to its
  // parent.
  TextureRect() { set_mouse_filter(MOUSE_FILTER_PASS); }

  // Null clears it.
  void set_texture(const Ref<Texture2D>& texture);
  Ref<Texture2D> get_texture() const;
  void set_expand_mode(int mode);
  int get_expand_mode() const;
  void set_stretch_mode(int mode);
  int get_stretch_mode() const;

  Vector2 _get_minimum_size() const override;

 protected:
  static void _bind_methods();

 private:
  // Holding the Ref keeps the texture alive while it is set here.
  Ref<Texture2D> texture_;
  int expand_mode_ = EXPAND_KEEP_SIZE;
  int stretch_mode_ = STRETCH_SCALE;
};

}  // namespace godot
