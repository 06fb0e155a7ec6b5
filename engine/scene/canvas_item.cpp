/*
 * Provides the visibility, tint, depth and drawing state that 2D nodes share. Drawing is recorded,
 * not rendered: queue_redraw() hands the item to the SceneTree, run_draw() later runs _draw, and
 * the draw calls made there pass through record() into commands_. redraw_queued_ ties these steps
 * together and keeps requests from piling up. The links to the parent item or layer are set on
 * entering the tree and cleared on leaving, so they can be followed only in between.
 */
#include "engine/scene/canvas_item.h"

#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace godot {

void CanvasItem::set_visible(bool visible) {
  internal::ensure_main_thread();
  if (visible == visible_) return;
  visible_ = visible;
  if (visible_) {
    queue_redraw();
  } else if (Viewport* viewport = is_inside_tree() ? get_viewport() : nullptr) {
    // is_inside_tree() is tested first, so an item outside the tree is hidden without looking for
    // a viewport.
    viewport->gui_drop_controls_below(this);  // hidden controls keep no focus
  }
}

bool CanvasItem::is_visible() const {
  internal::ensure_main_thread();
  return visible_;
}

bool CanvasItem::is_visible_in_tree() const {
  internal::ensure_main_thread();
  if (!is_inside_tree()) return false;
  // Climbs the cached parent links and ends at the first hidden item or at the topmost one, whose
  // layer then decides. A visible child of a hidden parent therefore counts as hidden.
  for (const CanvasItem* item = this;; item = item->parent_item_) {
    if (!item->visible_) return false;
    if (item->parent_item_ == nullptr) {
      // A hidden canvas layer hides what is drawn in it.
      return item->parent_layer_ == nullptr || item->parent_layer_->is_visible();
    }
  }
}

// Tint and z settings are only stored; changing them queues no redraw and leaves the recorded
// commands as they were.
void CanvasItem::set_modulate(const Color& color) {
  internal::ensure_main_thread();
  modulate_ = color;
}

Color CanvasItem::get_modulate() const {
  internal::ensure_main_thread();
  return modulate_;
}

void CanvasItem::set_self_modulate(const Color& color) {
  internal::ensure_main_thread();
  self_modulate_ = color;
}

Color CanvasItem::get_self_modulate() const {
  internal::ensure_main_thread();
  return self_modulate_;
}

void CanvasItem::set_z_index(int z_index) {
  internal::ensure_main_thread();
  z_index_ = z_index;
}

int CanvasItem::get_z_index() const {
  internal::ensure_main_thread();
  return z_index_;
}

void CanvasItem::set_z_as_relative(bool relative) {
  internal::ensure_main_thread();
  z_relative_ = relative;
}

bool CanvasItem::is_z_relative() const {
  internal::ensure_main_thread();
  return z_relative_;
}

// A plain canvas item has no placement of its own, so its transform is the identity.
Transform2D CanvasItem::get_transform() const {
  internal::ensure_main_thread();
  return Transform2D();
}

Transform2D CanvasItem::get_global_transform() const {
  internal::ensure_main_thread();
  Transform2D global = get_transform();
  for (const Node* up = get_parent(); up != nullptr; up = up->get_parent()) {
    const CanvasItem* item = Object::cast_to<CanvasItem>(up);
    if (item == nullptr) break;
    // The parent goes on the left so that the child's transform applies first. A child at (10, 5)
    // under a parent moved by (100, 0) ends at (110, 5). The climb stops at the first ancestor
    // that is not a canvas item, whose own ancestors then add nothing.
    global = item->get_transform() * global;
  }
  return global;
}

void CanvasItem::queue_redraw() {
  internal::ensure_main_thread();
  // Any number of calls before the next draw lead to one request.
  if (redraw_queued_) return;
  SceneTree* tree = get_tree();
  if (tree == nullptr) return;  // drawn when it enters the tree
  redraw_queued_ = true;
  tree->queue_redraw(this);
}

void CanvasItem::_notify_entered_tree() {
  Node* parent = get_parent();
  parent_item_ = Object::cast_to<CanvasItem>(parent);
  // The layer is looked up only when the parent is no canvas item, so at most one of the two links
  // is set.
  parent_layer_ = parent_item_ == nullptr ? Object::cast_to<CanvasLayer>(parent) : nullptr;
  queue_redraw();
}

void CanvasItem::_notify_exiting_tree() {
  // With the flag down, run_draw() skips this item, and entering a tree again can queue it afresh.
  redraw_queued_ = false;
  parent_item_ = nullptr;
  parent_layer_ = nullptr;
}

void CanvasItem::run_draw() {
  if (!redraw_queued_) return;
  // Cleared before the callback so that _draw can itself ask for another redraw.
  redraw_queued_ = false;
  // A hidden item uses up its request but keeps its earlier commands and draw count.
  if (!is_visible_in_tree()) return;
  commands_.clear();
  ++draw_count_;
  drawing_ = true;
  static const StringName draw_name("_draw");
  // run_callback takes a Node method, hence the cast; it is valid because this object is a
  // CanvasItem.
  run_callback(draw_name, static_cast<void (Node::*)()>(&CanvasItem::_draw));
  drawing_ = false;
}

void CanvasItem::record(DrawCommand command) {
  internal::ensure_main_thread();
  // drawing_ is true only while run_draw() runs the callback. A draw call at another time is
  // reported and records nothing.
  ERR_FAIL_COND_MSG(!drawing_, "Drawing is only allowed inside _draw of '" + get_name().str() + "'.");
  commands_.push_back(std::move(command));
}

void CanvasItem::draw_line(const Vector2& from, const Vector2& to, const Color& color, float width, bool antialiased) {
  // The braces fill the command by position, here and in the calls below, so the arguments must
  // follow the order of the struct's fields.
  record(DrawLine{from, to, color, width, antialiased});
}

void CanvasItem::draw_rect(const Rect2& rect, const Color& color, bool filled, float width, bool antialiased) {
  record(DrawRect{rect, color, filled, width, antialiased});
}

void CanvasItem::draw_circle(const Vector2& position, float radius, const Color& color, bool filled, float width,
                             bool antialiased) {
  record(DrawCircle{position, radius, color, filled, width, antialiased});
}

void CanvasItem::draw_arc(const Vector2& center, float radius, float start_angle, float end_angle, int point_count,
                          const Color& color, float width, bool antialiased) {
  record(DrawArc{center, radius, start_angle, end_angle, point_count, color, width, antialiased});
}

void CanvasItem::draw_polygon(const PackedVector2Array& points, const PackedColorArray& colors) {
  record(DrawPolygon{points, colors});
}

void CanvasItem::draw_string(const Ref<Font>& font, const Vector2& position, const String& text,
                             HorizontalAlignment alignment, float width, int font_size, const Color& modulate) {
  record(DrawString{font, position, text, alignment, width, font_size, modulate});
}

// The reference shows the live list, which the next run_draw() of a visible item clears and
// refills; copy it to compare two draws.
const std::vector<DrawCommand>& CanvasItem::get_draw_commands() const {
  internal::ensure_main_thread();
  return commands_;
}

int64_t CanvasItem::get_draw_count() const {
  internal::ensure_main_thread();
  return draw_count_;
}

bool CanvasItem::is_redraw_queued() const {
  internal::ensure_main_thread();
  return redraw_queued_;
}

void CanvasItem::_bind_methods() {
  ClassDB::bind_method(D_METHOD("show"), &CanvasItem::show);
  ClassDB::bind_method(D_METHOD("hide"), &CanvasItem::hide);
  ClassDB::bind_method(D_METHOD("is_visible_in_tree"), &CanvasItem::is_visible_in_tree);
  ClassDB::bind_method(D_METHOD("queue_redraw"), &CanvasItem::queue_redraw);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "visible"), set_visible, is_visible);
  BIND_PROPERTY(PropertyInfo(Variant::COLOR, "modulate"), set_modulate, get_modulate);
  BIND_PROPERTY(PropertyInfo(Variant::COLOR, "self_modulate"), set_self_modulate, get_self_modulate);
  BIND_PROPERTY(PropertyInfo(Variant::INT, "z_index"), set_z_index, get_z_index);
  BIND_PROPERTY(PropertyInfo(Variant::BOOL, "z_as_relative"), set_z_as_relative, is_z_relative);
  ADD_SIGNAL(MethodInfo("draw"));
}

}  // namespace godot
