// A node drawn on the canvas: visibility, modulation, z order, redraw
// requests and the draw calls of its _draw, which are recorded.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/draw_commands.h"
#include "engine/scene/node.h"
#include "engine/variant/color.h"
#include "engine/variant/transform2d.h"

namespace godot {

class CanvasLayer;

class CanvasItem : public Node {
  GDCLASS(CanvasItem, Node)

 public:
  void set_visible(bool visible);
  bool is_visible() const;
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible itself and through every canvas-item ancestor, inside the tree.
  bool is_visible_in_tree() const;

  void set_modulate(const Color& color);
  Color get_modulate() const;
  void set_self_modulate(const Color& color);
  Color get_self_modulate() const;
  void set_z_index(int z_index);
  int get_z_index() const;
  void set_z_as_relative(bool relative);
  bool is_z_relative() const;

  // The transform relative to the parent canvas item.
  virtual Transform2D get_transform() const;
  // Composed through the canvas-item ancestors; a plain Node ends the chain.
  Transform2D get_global_transform() const;

  // One _draw in this frame's drawing phase. An item also draws when it
  // enters the tree or becomes visible.
  void queue_redraw();
  virtual void _draw() {}

  // Only inside _draw (reported otherwise). The last _draw's calls replace
  // the earlier ones.
  void draw_line(const Vector2& from, const Vector2& to, const Color& color, float width = -1.0f,
                 bool antialiased = false);
  void draw_rect(const Rect2& rect, const Color& color, bool filled = true, float width = -1.0f,
                 bool antialiased = false);
  void draw_circle(const Vector2& position, float radius, const Color& color, bool filled = true, float width = -1.0f,
                   bool antialiased = false);
  void draw_arc(const Vector2& center, float radius, float start_angle, float end_angle, int point_count,
                const Color& color, float width = -1.0f, bool antialiased = false);
  void draw_polygon(const PackedVector2Array& points, const PackedColorArray& colors);
  void draw_string(const Ref<Font>& font, const Vector2& position, const String& text,
                   HorizontalAlignment alignment = HORIZONTAL_ALIGNMENT_LEFT, float width = -1.0f, int font_size = 16,
                   const Color& modulate = Color(1, 1, 1, 1));

  // Headless inspection.
  const std::vector<DrawCommand>& get_draw_commands() const;
  // How many times _draw ran.
  int64_t get_draw_count() const;
  bool is_redraw_queued() const;

 protected:
  static void _bind_methods();
  void _notify_entered_tree() override;
  void _notify_exiting_tree() override;

 private:
  friend class SceneTree;
  void run_draw();
  void record(DrawCommand command);

  std::vector<DrawCommand> commands_;
  // Taken on entering the tree, where the parent stays until the item
  // leaves: the parent canvas item, else the parent canvas layer, else null.
  const CanvasItem* parent_item_ = nullptr;
  const CanvasLayer* parent_layer_ = nullptr;
  Color modulate_ = Color(1, 1, 1, 1);
  Color self_modulate_ = Color(1, 1, 1, 1);
  int64_t draw_count_ = 0;
  int z_index_ = 0;
  bool visible_ = true;
  bool z_relative_ = true;
  bool redraw_queued_ = false;
  bool drawing_ = false;
};

}  // namespace godot
