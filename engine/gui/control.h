// The base of every GUI node: a rectangle laid out from anchors and offsets
// against the parent control (or, at the top, the viewport's visible rect),
// a minimum size, size flags, focus, the mouse filter and theme overrides.
//
// Headless layout: the rectangle is computed when asked, so a full-rect
// control under a CanvasLayer or the root always has the viewport's size;
// containers do not move their children.
#pragma once

#include <functional>
#include <span>
#include <unordered_map>

#include "engine/core/input_event.h"
#include "engine/resources/style_box.h"
#include "engine/scene/canvas_item.h"
#include "engine/variant/rect2.h"

namespace godot {

class Control : public CanvasItem {
  GDCLASS(Control, CanvasItem)

 public:
  enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
  enum LayoutPreset {
    PRESET_TOP_LEFT = 0,
    PRESET_TOP_RIGHT = 1,
    PRESET_BOTTOM_LEFT = 2,
    PRESET_BOTTOM_RIGHT = 3,
    PRESET_CENTER_LEFT = 4,
    PRESET_CENTER_TOP = 5,
    PRESET_CENTER_RIGHT = 6,
    PRESET_CENTER_BOTTOM = 7,
    PRESET_CENTER = 8,
    PRESET_LEFT_WIDE = 9,
    PRESET_TOP_WIDE = 10,
    PRESET_RIGHT_WIDE = 11,
    PRESET_BOTTOM_WIDE = 12,
    PRESET_VCENTER_WIDE = 13,
    PRESET_HCENTER_WIDE = 14,
    PRESET_FULL_RECT = 15,
  };
  enum SizeFlags {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
  };
  enum MouseFilter { MOUSE_FILTER_STOP = 0, MOUSE_FILTER_PASS = 1, MOUSE_FILTER_IGNORE = 2 };
  enum FocusMode { FOCUS_NONE = 0, FOCUS_CLICK = 1, FOCUS_ALL = 2 };

  // Moves the rectangle, keeping its size; the offsets follow.
  void set_position(const Vector2& position, bool keep_offsets = false);
  Vector2 get_position() const;
  // Resizes from the top-left corner; never below the minimum size.
  void set_size(const Vector2& size, bool keep_offsets = false);
  Vector2 get_size() const;
  Rect2 get_rect() const;
  Vector2 get_global_position() const;

  void set_anchor(Side side, float anchor);
  float get_anchor(Side side) const;
  void set_offset(Side side, float offset);
  float get_offset(Side side) const;
  // Sets the preset's anchors; the offsets stay as they are.
  void set_anchors_preset(int preset, bool keep_offsets = false);
  // Sets the anchors and offsets of the preset, keeping the minimum size
  // for the sides the preset does not stretch, `margin` pixels inside.
  void set_anchors_and_offsets_preset(int preset, int resize_mode = 0, int margin = 0);

  void set_custom_minimum_size(const Vector2& size);
  Vector2 get_custom_minimum_size() const;
  // The larger of the custom minimum and what the control needs itself.
  Vector2 get_combined_minimum_size() const;
  virtual Vector2 _get_minimum_size() const { return Vector2(); }

  void set_h_size_flags(int flags);
  int get_h_size_flags() const;
  void set_v_size_flags(int flags);
  int get_v_size_flags() const;
  void set_stretch_ratio(float ratio);
  float get_stretch_ratio() const;

  void set_mouse_filter(int filter);
  int get_mouse_filter() const;

  // Focus lives with the viewport: at most one control holds it.
  void set_focus_mode(int mode);
  int get_focus_mode() const;
  // Reported and ignored outside the tree or with FOCUS_NONE.
  void grab_focus();
  bool has_focus() const;
  void release_focus();

  // Theme overrides, also reachable as "theme_override_<kind>/<name>" properties.
  void add_theme_color_override(const StringName& name, const Color& color);
  void add_theme_constant_override(const StringName& name, int constant);
  void add_theme_font_size_override(const StringName& name, int font_size);
  void add_theme_font_override(const StringName& name, const Ref<Font>& font);
  // Null removes the override.
  void add_theme_stylebox_override(const StringName& name, const Ref<StyleBox>& stylebox);
  void remove_theme_color_override(const StringName& name);
  bool has_theme_color_override(const StringName& name) const;
  bool has_theme_constant_override(const StringName& name) const;
  bool has_theme_font_size_override(const StringName& name) const;
  bool has_theme_font_override(const StringName& name) const;
  bool has_theme_stylebox_override(const StringName& name) const;
  // The override, else `fallback`.
  Color get_theme_color(const StringName& name, const Color& fallback = Color(1, 1, 1, 1)) const;
  int get_theme_constant(const StringName& name, int fallback = 0) const;
  int get_theme_font_size(const StringName& name, int fallback = 16) const;
  Ref<Font> get_theme_font(const StringName& name) const;
  Ref<StyleBox> get_theme_stylebox(const StringName& name) const;

  Transform2D get_transform() const override;
  // The rectangle in viewport pixels.
  Rect2 get_global_rect() const;
  // Whether a point in the control's own space lies inside its rectangle.
  virtual bool _has_point(const Vector2& point) const;

  // GUI input, dispatched by the viewport (engine/scene/gui_input.cpp). A
  // class registered with a virtual lookup answers these by name first.
  // Mouse positions arrive in the control's own space.
  virtual void _gui_input(const Ref<InputEvent>&) {}
  // Nil: no drag starts from here.
  virtual Variant _get_drag_data(const Vector2&) { return Variant(); }
  virtual bool _can_drop_data(const Vector2&, const Variant&) const { return false; }
  virtual void _drop_data(const Vector2&, const Variant&) {}
  // Only inside this control's _get_drag_data: the viewport shows `control`
  // (outside any tree) while the drag lasts and frees it when it ends.
  void set_drag_preview(Control* control);
  // Stops the event being dispatched from going further.
  void accept_event();

 protected:
  static void _bind_methods();
  bool _set(const StringName& property, const Variant& value) override;
  bool _get(const StringName& property, Variant& r_value) const override;
  void _notify_exiting_tree() override;
  // Told by the viewport when this control gains or loses the focus, before
  // "focus_entered" / "focus_exited" go out.
  virtual void _focus_changed(bool) {}
  // The engine class's own handling of GUI input, after _gui_input.
  virtual void _internal_gui_input(const Ref<InputEvent>&) {}

 private:
  friend class Viewport;
  // The entry points of the viewport's GUI dispatch; each runs the registered
  // virtual when the class has one, else the C++ one, reporting a fatal error.
  void call_gui_input(const Ref<InputEvent>& event);
  Variant call_get_drag_data(const Vector2& at_position);
  bool call_can_drop_data(const Vector2& at_position, const Variant& data);
  void call_drop_data(const Vector2& at_position, const Variant& data);
  // Runs the class's registered virtual `name` into `r_result`, else the C++
  // `fallback`, either one under the fatal-error guard; true when the
  // registered one ran.
  bool call_virtual(const StringName& name, std::span<const Variant* const> args, Variant& r_result,
                    const std::function<void()>& fallback);
  enum OverrideKind { COLORS, CONSTANTS, FONT_SIZES, FONTS, STYLES, OVERRIDE_KINDS };
  // The rectangle the anchors refer to: the parent control's, else the viewport's.
  Rect2 parent_rect() const;
  void set_override(OverrideKind kind, const StringName& name, const Variant& value);
  const Variant* find_override(OverrideKind kind, const StringName& name) const;

  float anchors_[4] = {0, 0, 0, 0};
  float offsets_[4] = {0, 0, 0, 0};
  Vector2 custom_minimum_size_;
  int h_size_flags_ = SIZE_FILL;
  int v_size_flags_ = SIZE_FILL;
  float stretch_ratio_ = 1;
  int mouse_filter_ = MOUSE_FILTER_STOP;
  int focus_mode_ = FOCUS_NONE;
  std::unordered_map<StringName, Variant> overrides_[OVERRIDE_KINDS];
};

}  // namespace godot
