// Panel looks: the style-box base with its content margins, a flat coloured
// box and a texture-backed box. Headless they only hold their settings.
#pragma once

#include "engine/resources/texture_2d.h"
#include "engine/variant/color.h"

namespace godot {

// Stores one content margin for each of four sides, shared by the flat and textured boxes below.
// The public setter writes all four together, while reading goes side by side through an index.
class StyleBox : public Resource {
  GDCLASS(StyleBox, Resource)

 public:
  void set_content_margin_all(float margin);
  float get_content_margin(int side) const;

 protected:
  static void _bind_methods();

 private:
  // -1 marks a margin nobody has set, which keeps it distinct from an explicit 0.
  float content_margins_[4] = {-1, -1, -1, -1};
};

// Adds colours, one border width and one corner radius to the base margins. Changing the border
// width leaves the content margins as they are.
class StyleBoxFlat : public StyleBox {
  GDCLASS(StyleBoxFlat, StyleBox)

 public:
  void set_bg_color(const Color& color) { bg_color_ = color; }
  Color get_bg_color() const { return bg_color_; }
  void set_border_color(const Color& color) { border_color_ = color; }
  Color get_border_color() const { return border_color_; }
  void set_border_width_all(int width) { border_width_ = width; }
  // All sides share a single width, so the smallest one is simply that value.
  int get_border_width_min() const { return border_width_; }
  void set_corner_radius_all(int radius) { corner_radius_ = radius; }
  int get_corner_radius() const { return corner_radius_; }

 protected:
  static void _bind_methods();

 private:
  Color bg_color_ = Color(0.6f, 0.6f, 0.6f, 1.0f);
  Color border_color_ = Color(0.8f, 0.8f, 0.8f, 1.0f);
  int border_width_ = 0;
  int corner_radius_ = 0;
};

// Its texture margin is a separate value from the inherited content margins; setting one does not
// touch the other.
class StyleBoxTexture : public StyleBox {
  GDCLASS(StyleBoxTexture, StyleBox)

 public:
  void set_texture(const Ref<Texture2D>& texture) { texture_ = texture; }
  Ref<Texture2D> get_texture() const { return texture_; }
  void set_texture_margin_all(float margin) { texture_margin_ = margin; }
  float get_texture_margin() const { return texture_margin_; }

 protected:
  static void _bind_methods();

 private:
  Ref<Texture2D> texture_;
  float texture_margin_ = 0;
};

}  // namespace godot
