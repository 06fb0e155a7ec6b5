/*
 * Works out a control's rectangle from anchors, offsets and the parent's size, and keeps its
 * sizing, mouse, focus and theme override settings. The rectangle is not stored: get_rect derives
 * it on each call, and the position, size and transform getters build on it, so a resized parent
 * shows at the next read. set_position and set_size go the other way and solve for offsets. Focus
 * is recorded in the viewport, which the focus methods query and update. Theme overrides sit in
 * one map per kind, reached through typed methods or through property paths in _set and _get.
 */
#include "engine/gui/control.h"

#include <algorithm>
#include <string_view>

#include "engine/scene/viewport.h"

namespace godot {

namespace {

// Anchors (left, top, right, bottom) of each layout preset.
constexpr float PRESET_ANCHORS[16][4] = {
    {0, 0, 0, 0},       {1, 0, 1, 0},       {0, 1, 0, 1},
    {1, 1, 1, 1},       {0, 0.5f, 0, 0.5f}, {0.5f, 0, 0.5f, 0},
    {1, 0.5f, 1, 0.5f}, {0.5f, 1, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f},
    {0, 0, 0, 1},       {0, 0, 1, 0},       {1, 0, 1, 1},
    {0, 1, 1, 1},       {0, 0.5f, 1, 0.5f}, {0.5f, 0, 0.5f, 1},
    {0, 0, 1, 1},
};

// Indexed by OverrideKind: _set and _get cast the position in this array to the enum, so both must
// keep the same order.
constexpr std::string_view OVERRIDE_PREFIXES[] = {
    "theme_override_colors/", "theme_override_constants/", "theme_override_font_sizes/",
    "theme_override_fonts/",  "theme_override_styles/",
};

// 16 is the row count of PRESET_ANCHORS; this check is what keeps the table lookup in bounds.
bool valid_preset(int preset) { return preset >= 0 && preset < 16; }

}  // namespace

// Gives the area that anchors are fractions of. A Control parent contributes its size with a zero
// origin, and asking for that size repeats the calculation up the chain of Control parents. Under
// any other parent the viewport's visible rectangle is used. Outside the tree and without a
// Control parent the result is empty, so anchors add nothing and offsets alone place the control.
Rect2 Control::parent_rect() const {
  if (const Control* parent = Object::cast_to<Control>(get_parent())) return Rect2(Vector2(), parent->get_size());
  if (!is_inside_tree()) return Rect2();
  const Viewport* viewport = get_viewport();
  return viewport != nullptr ? viewport->get_visible_rect() : Rect2();
}

Rect2 Control::get_rect() const {
  internal::ensure_main_thread();
  const Vector2 parent = parent_rect().size;
  // Each edge is anchor times parent size plus offset. In a parent 800 wide, left anchor 0.5 with
  // offset -50 gives 350, and right anchor 0.5 with offset 50 gives 450.
  const Vector2 begin(anchors_[SIDE_LEFT] * parent.x + offsets_[SIDE_LEFT],
                      anchors_[SIDE_TOP] * parent.y + offsets_[SIDE_TOP]);
  const Vector2 end(anchors_[SIDE_RIGHT] * parent.x + offsets_[SIDE_RIGHT],
                    anchors_[SIDE_BOTTOM] * parent.y + offsets_[SIDE_BOTTOM]);
  const Vector2 minimum = get_combined_minimum_size();
  // The minimum size wins over closer or crossed edges. The begin corner stays put, so the extra
  // goes right and down: edges 350 and 450 with a minimum width of 120 give 350 to 470.
  return Rect2(begin, Vector2(std::max(end.x - begin.x, minimum.x), std::max(end.y - begin.y, minimum.y)));
}

void Control::set_position(const Vector2& position, bool) {
  internal::ensure_main_thread();
  const Rect2 rect = get_rect();
  // Moving opposite offsets by the same amount keeps the distance between the edges, and the
  // anchors are untouched. Going from x 350 to 400 adds 50 to both the left and right offsets.
  const Vector2 shift = position - rect.position;
  offsets_[SIDE_LEFT] += shift.x;
  offsets_[SIDE_RIGHT] += shift.x;
  offsets_[SIDE_TOP] += shift.y;
  offsets_[SIDE_BOTTOM] += shift.y;
}

Vector2 Control::get_position() const { return get_rect().position; }

void Control::set_size(const Vector2& size, bool) {
  internal::ensure_main_thread();
  const Rect2 rect = get_rect();
  const Vector2 minimum = get_combined_minimum_size();
  // The requested size is raised to the minimum first, so the stored offsets match the size that
  // get_rect will report.
  const Vector2 grow(std::max(size.x, minimum.x) - rect.size.x, std::max(size.y, minimum.y) - rect.size.y);
  // The stored right/bottom offsets may sit inside the minimum size: start from the shown rectangle.
  const Vector2 parent = parent_rect().size;
  // Solves the edge formula for the offset, leaving left and top alone. With position 350, width
  // 100, a request for 150, right anchor 0.5 and a parent 800 wide: 350 + 100 + 50 - 400 = 100.
  offsets_[SIDE_RIGHT] = rect.position.x + rect.size.x + grow.x - anchors_[SIDE_RIGHT] * parent.x;
  offsets_[SIDE_BOTTOM] = rect.position.y + rect.size.y + grow.y - anchors_[SIDE_BOTTOM] * parent.y;
  // Emitted on each call, also when the size comes out unchanged.
  emit_signal("resized");
}

Vector2 Control::get_size() const { return get_rect().size; }

Vector2 Control::get_global_position() const { return get_global_transform().get_origin(); }

// Carries a translation only; the rest of the transform stays at its default.
Transform2D Control::get_transform() const {
  internal::ensure_main_thread();
  Transform2D transform;
  transform.set_origin(get_position());
  return transform;
}

void Control::set_anchor(Side side, float anchor) {
  internal::ensure_main_thread();
  // The side indexes a four-element array, so a value outside 0 to 3 must be stopped before the
  // access.
  ERR_FAIL_INDEX(static_cast<int>(side), 4);
  // The offset is left as it is, so the edge moves: going from 0 to 1 in a parent 800 wide shifts
  // it by 800.
  anchors_[side] = anchor;
}

float Control::get_anchor(Side side) const {
  internal::ensure_main_thread();
  ERR_FAIL_INDEX_V(static_cast<int>(side), 4, 0.0f);
  return anchors_[side];
}

void Control::set_offset(Side side, float offset) {
  internal::ensure_main_thread();
  ERR_FAIL_INDEX(static_cast<int>(side), 4);
  offsets_[side] = offset;
}

float Control::get_offset(Side side) const {
  internal::ensure_main_thread();
  ERR_FAIL_INDEX_V(static_cast<int>(side), 4, 0.0f);
  return offsets_[side];
}

void Control::set_anchors_preset(int preset, bool) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(!valid_preset(preset), "Unknown layout preset " + std::to_string(preset) + ".");
  // Replaces the four anchors and keeps the offsets, so the rectangle can move or stretch. Use
  // set_anchors_and_offsets_preset to have the offsets recomputed too.
  std::copy(std::begin(PRESET_ANCHORS[preset]), std::end(PRESET_ANCHORS[preset]), anchors_);
}

void Control::set_anchors_and_offsets_preset(int preset, int, int margin) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(!valid_preset(preset), "Unknown layout preset " + std::to_string(preset) + ".");
  // Must come before place runs, which reads the new anchors to choose the offsets.
  set_anchors_preset(preset);
  const Vector2 minimum = get_combined_minimum_size();
  const float m = static_cast<float>(margin);
  // A side pair with equal anchors keeps the minimum size there, placed at the
  // anchor (begin, centre or end); differing anchors stretch with the margin inside.
  auto place = [&](Side begin, Side end, float extent) {
    if (anchors_[begin] != anchors_[end]) {
      // In the presets such a pair is 0 and 1, so a margin of 10 in a parent 800 wide gives edges
      // at 10 and 790.
      offsets_[begin] = m;
      offsets_[end] = -m;
      return;
    }
    const float anchor = anchors_[begin];
    // With extent 40 and margin 10, anchor 0 gives offsets 10 and 50, anchor 1 gives -50 and -10,
    // and 0.5 gives -20 and 20 with the margin unused. Comparing floats exactly works because the
    // preset table supplies exact 0, 0.5 and 1 values.
    const float start = anchor == 0 ? m : anchor == 1 ? -m - extent : -extent / 2;
    offsets_[begin] = start;
    offsets_[end] = start + extent;
  };
  place(SIDE_LEFT, SIDE_RIGHT, minimum.x);
  place(SIDE_TOP, SIDE_BOTTOM, minimum.y);
}

void Control::set_custom_minimum_size(const Vector2& size) {
  internal::ensure_main_thread();
  // Setting an equal size emits nothing, so a handler that writes the same value back does not
  // loop.
  if (size == custom_minimum_size_) return;
  custom_minimum_size_ = size;
  emit_signal("minimum_size_changed");
}

Vector2 Control::get_custom_minimum_size() const {
  internal::ensure_main_thread();
  return custom_minimum_size_;
}

Vector2 Control::get_combined_minimum_size() const {
  internal::ensure_main_thread();
  const Vector2 own = _get_minimum_size();
  // Takes the larger value on each axis separately: an own minimum of 80 by 20 with a custom one
  // of 50 by 40 gives 80 by 40.
  return Vector2(std::max(own.x, custom_minimum_size_.x), std::max(own.y, custom_minimum_size_.y));
}

// Stored without a check. The size flags and the stretch ratio do not enter the rectangle
// calculation in get_rect.
void Control::set_h_size_flags(int flags) {
  internal::ensure_main_thread();
  h_size_flags_ = flags;
}

int Control::get_h_size_flags() const {
  internal::ensure_main_thread();
  return h_size_flags_;
}

void Control::set_v_size_flags(int flags) {
  internal::ensure_main_thread();
  v_size_flags_ = flags;
}

int Control::get_v_size_flags() const {
  internal::ensure_main_thread();
  return v_size_flags_;
}

void Control::set_stretch_ratio(float ratio) {
  internal::ensure_main_thread();
  stretch_ratio_ = ratio;
}

float Control::get_stretch_ratio() const {
  internal::ensure_main_thread();
  return stretch_ratio_;
}

void Control::set_mouse_filter(int filter) {
  internal::ensure_main_thread();
  // Relies on MOUSE_FILTER_STOP being the lowest value and MOUSE_FILTER_IGNORE the highest.
  ERR_FAIL_COND_MSG(filter < MOUSE_FILTER_STOP || filter > MOUSE_FILTER_IGNORE,
                    "Unknown mouse filter " + std::to_string(filter) + ".");
  mouse_filter_ = filter;
}

int Control::get_mouse_filter() const {
  internal::ensure_main_thread();
  return mouse_filter_;
}

void Control::set_focus_mode(int mode) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(mode < FOCUS_NONE || mode > FOCUS_ALL, "Unknown focus mode " + std::to_string(mode) + ".");
  focus_mode_ = mode;
  // A control that can no longer take focus must not keep it. For a control that is not the focus
  // owner, or is outside the tree, this does nothing.
  if (mode == FOCUS_NONE) release_focus();
}

int Control::get_focus_mode() const {
  internal::ensure_main_thread();
  return focus_mode_;
}

void Control::grab_focus() {
  internal::ensure_main_thread();
  // Tested before get_viewport, since focus is held by the viewport of the tree the control is in.
  ERR_FAIL_COND_MSG(!is_inside_tree(), "'" + get_name().str() + "' can't grab focus outside the tree.");
  ERR_FAIL_COND_MSG(focus_mode_ == FOCUS_NONE,
                    "'" + get_name().str() + "' can't grab focus: its focus mode is FOCUS_NONE.");
  Viewport* viewport = get_viewport();
  ERR_FAIL_NULL(viewport);
  // The viewport keeps a single focus owner, so this also replaces the control that had focus
  // before.
  viewport->gui_set_focus_owner(this);
}

bool Control::has_focus() const {
  internal::ensure_main_thread();
  // The tree test comes first, so a control outside the tree reports false without looking up a
  // viewport.
  const Viewport* viewport = is_inside_tree() ? get_viewport() : nullptr;
  return viewport != nullptr && viewport->gui_get_focus_owner() == this;
}

void Control::release_focus() {
  internal::ensure_main_thread();
  // The ownership test prevents clearing another control's focus. It also proves that the viewport
  // exists, so the pointer needs no second check.
  if (has_focus()) get_viewport()->gui_set_focus_owner(nullptr);
}

void Control::_notify_exiting_tree() {
  // The viewport is told before the base class runs its own exit handling, so finding it does not
  // depend on what that handling leaves in place.
  if (Viewport* viewport = get_viewport()) viewport->gui_drop_controls_below(this);
  CanvasItem::_notify_exiting_tree();
}

void Control::set_override(OverrideKind kind, const StringName& name, const Variant& value) {
  internal::ensure_main_thread();
  // Nil, or an object value without a live object, means removal. That is how
  // remove_theme_color_override works, and why passing an empty font or style box reference clears
  // the override.
  if (value.get_type() == Variant::NIL ||
      (value.get_type() == Variant::OBJECT && value.get_validated_object() == nullptr)) {
    overrides_[kind].erase(name);
  } else {
    overrides_[kind].insert_or_assign(name, value);
  }
  queue_redraw();
}

// Returns a pointer into the map, or null when there is no override. It is good only while the
// entry exists, so the getters convert the value at once and do not keep the pointer.
const Variant* Control::find_override(OverrideKind kind, const StringName& name) const {
  internal::ensure_main_thread();
  const auto found = overrides_[kind].find(name);
  return found != overrides_[kind].end() ? &found->second : nullptr;
}

void Control::add_theme_color_override(const StringName& name, const Color& color) {
  set_override(COLORS, name, color);
}

void Control::add_theme_constant_override(const StringName& name, int constant) {
  // Widened to 64 bits, the integer form that get_theme_constant converts back from.
  set_override(CONSTANTS, name, static_cast<int64_t>(constant));
}

void Control::add_theme_font_size_override(const StringName& name, int font_size) {
  set_override(FONT_SIZES, name, static_cast<int64_t>(font_size));
}

void Control::add_theme_font_override(const StringName& name, const Ref<Font>& font) {
  // An empty reference removes the override instead of storing it.
  set_override(FONTS, name, Variant(font));
}

void Control::add_theme_stylebox_override(const StringName& name, const Ref<StyleBox>& stylebox) {
  set_override(STYLES, name, Variant(stylebox));
}

void Control::remove_theme_color_override(const StringName& name) { set_override(COLORS, name, Variant()); }

// The five checks below rely on the pointer converting to bool: null, meaning no entry, becomes
// false.
bool Control::has_theme_color_override(const StringName& name) const { return find_override(COLORS, name); }
bool Control::has_theme_constant_override(const StringName& name) const { return find_override(CONSTANTS, name); }
bool Control::has_theme_font_size_override(const StringName& name) const { return find_override(FONT_SIZES, name); }
bool Control::has_theme_font_override(const StringName& name) const { return find_override(FONTS, name); }
bool Control::has_theme_stylebox_override(const StringName& name) const { return find_override(STYLES, name); }

Color Control::get_theme_color(const StringName& name, const Color& fallback) const {
  const Variant* value = find_override(COLORS, name);
  // Looks only at this control's own overrides; ancestors are not searched before the fallback is
  // returned.
  return value != nullptr ? Color(*value) : fallback;
}

int Control::get_theme_constant(const StringName& name, int fallback) const {
  const Variant* value = find_override(CONSTANTS, name);
  return value != nullptr ? static_cast<int>(int64_t(*value)) : fallback;
}

int Control::get_theme_font_size(const StringName& name, int fallback) const {
  const Variant* value = find_override(FONT_SIZES, name);
  return value != nullptr ? static_cast<int>(int64_t(*value)) : fallback;
}

Ref<Font> Control::get_theme_font(const StringName& name) const {
  const Variant* value = find_override(FONTS, name);
  // There is no fallback argument here, so callers must be ready for an empty reference.
  return value != nullptr ? Ref<Font>(*value) : Ref<Font>();
}

Ref<StyleBox> Control::get_theme_stylebox(const StringName& name) const {
  const Variant* value = find_override(STYLES, name);
  return value != nullptr ? Ref<StyleBox>(*value) : Ref<StyleBox>();
}

// Handles paths that start with an override prefix: "theme_override_colors/font_color" becomes
// kind COLORS with the name "font_color". Returns true when a prefix matched, and false so that
// other properties can be handled elsewhere.
bool Control::_set(const StringName& property, const Variant& value) {
  const std::string_view path = property.view();
  for (int kind = 0; kind < OVERRIDE_KINDS; ++kind) {
    const std::string_view prefix = OVERRIDE_PREFIXES[kind];
    if (!path.starts_with(prefix)) continue;
    const StringName name(std::string(path.substr(prefix.size())));
    const Variant::Type type = value.get_type();
    // Nil fits each kind, because set_override takes it as removal. Otherwise colours need a
    // COLOR, constants and font sizes an INT, and fonts and styles a live object of the matching
    // class. A FLOAT is not converted for the integer kinds.
    const bool fits = type == Variant::NIL || (kind == COLORS && type == Variant::COLOR) ||
                      ((kind == CONSTANTS || kind == FONT_SIZES) && type == Variant::INT) ||
                      (kind == FONTS && Object::cast_to<Font>(value.get_validated_object()) != nullptr) ||
                      (kind == STYLES && Object::cast_to<StyleBox>(value.get_validated_object()) != nullptr);
    // A value of the wrong kind is ignored, like a property the class does not have.
    if (fits) set_override(static_cast<OverrideKind>(kind), name, value);
    return true;
  }
  return false;
}

// Mirrors _set with the same prefixes and the same name after the slash, so a value written
// through a path is read back through it.
bool Control::_get(const StringName& property, Variant& r_value) const {
  const std::string_view path = property.view();
  for (int kind = 0; kind < OVERRIDE_KINDS; ++kind) {
    const std::string_view prefix = OVERRIDE_PREFIXES[kind];
    if (!path.starts_with(prefix)) continue;
    const Variant* value =
        find_override(static_cast<OverrideKind>(kind), StringName(std::string(path.substr(prefix.size()))));
    // A missing override reads as Nil and still counts as handled. Writing that Nil back through
    // _set leaves the override absent.
    r_value = value != nullptr ? *value : Variant();
    return true;
  }
  return false;
}

void Control::_bind_methods() {
  // DEFVAL fills trailing arguments, so a script can pass the position alone.
  ClassDB::bind_method(D_METHOD("set_position", "position", "keep_offsets"), &Control::set_position, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_position"), &Control::get_position);
  ClassDB::bind_method(D_METHOD("set_size", "size", "keep_offsets"), &Control::set_size, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_size"), &Control::get_size);
  ClassDB::bind_method(D_METHOD("get_rect"), &Control::get_rect);
  ClassDB::bind_method(D_METHOD("get_global_position"), &Control::get_global_position);
  ClassDB::bind_method(D_METHOD("set_anchors_preset", "preset", "keep_offsets"), &Control::set_anchors_preset,
                       DEFVAL(false));
  // The two defaults belong to resize_mode and margin, in that order; the preset stays required.
  ClassDB::bind_method(D_METHOD("set_anchors_and_offsets_preset", "preset", "resize_mode", "margin"),
                       &Control::set_anchors_and_offsets_preset, DEFVAL(0), DEFVAL(0));
  ClassDB::bind_method(D_METHOD("set_custom_minimum_size", "size"), &Control::set_custom_minimum_size);
  ClassDB::bind_method(D_METHOD("get_custom_minimum_size"), &Control::get_custom_minimum_size);
  ClassDB::bind_method(D_METHOD("get_combined_minimum_size"), &Control::get_combined_minimum_size);
  ClassDB::bind_method(D_METHOD("set_h_size_flags", "flags"), &Control::set_h_size_flags);
  ClassDB::bind_method(D_METHOD("get_h_size_flags"), &Control::get_h_size_flags);
  ClassDB::bind_method(D_METHOD("set_v_size_flags", "flags"), &Control::set_v_size_flags);
  ClassDB::bind_method(D_METHOD("get_v_size_flags"), &Control::get_v_size_flags);
  ClassDB::bind_method(D_METHOD("set_stretch_ratio", "ratio"), &Control::set_stretch_ratio);
  ClassDB::bind_method(D_METHOD("get_stretch_ratio"), &Control::get_stretch_ratio);
  ClassDB::bind_method(D_METHOD("set_mouse_filter", "filter"), &Control::set_mouse_filter);
  ClassDB::bind_method(D_METHOD("get_mouse_filter"), &Control::get_mouse_filter);
  ClassDB::bind_method(D_METHOD("set_focus_mode", "mode"), &Control::set_focus_mode);
  ClassDB::bind_method(D_METHOD("get_focus_mode"), &Control::get_focus_mode);
  ClassDB::bind_method(D_METHOD("grab_focus"), &Control::grab_focus);
  ClassDB::bind_method(D_METHOD("has_focus"), &Control::has_focus);
  ClassDB::bind_method(D_METHOD("release_focus"), &Control::release_focus);
  ClassDB::bind_method(D_METHOD("add_theme_color_override", "name", "color"), &Control::add_theme_color_override);
  ClassDB::bind_method(D_METHOD("add_theme_constant_override", "name", "constant"),
                       &Control::add_theme_constant_override);
  ClassDB::bind_method(D_METHOD("add_theme_font_size_override", "name", "font_size"),
                       &Control::add_theme_font_size_override);
  // Position and size are derived from anchors and offsets, so PROPERTY_USAGE_NONE keeps them out
  // of storage and the editor while scripts can still use them.
  ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "position", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE), "set_position",
               "get_position");
  ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "size", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_NONE), "set_size",
               "get_size");
  // Properties refer to their accessors by name, so each string must match a method bound above.
  ADD_PROPERTY(PropertyInfo(Variant::VECTOR2, "custom_minimum_size"), "set_custom_minimum_size",
               "get_custom_minimum_size");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "size_flags_horizontal"), "set_h_size_flags", "get_h_size_flags");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "size_flags_vertical"), "set_v_size_flags", "get_v_size_flags");
  ADD_PROPERTY(PropertyInfo(Variant::FLOAT, "size_flags_stretch_ratio"), "set_stretch_ratio", "get_stretch_ratio");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "mouse_filter"), "set_mouse_filter", "get_mouse_filter");
  ADD_PROPERTY(PropertyInfo(Variant::INT, "focus_mode"), "set_focus_mode", "get_focus_mode");
  ClassDB::bind_method(D_METHOD("add_theme_stylebox_override", "name", "stylebox"),
                       &Control::add_theme_stylebox_override);
  ClassDB::bind_method(D_METHOD("add_theme_font_override", "name", "font"), &Control::add_theme_font_override);
  ClassDB::bind_method(D_METHOD("get_global_rect"), &Control::get_global_rect);
  ClassDB::bind_method(D_METHOD("set_drag_preview", "control"), &Control::set_drag_preview);
  ClassDB::bind_method(D_METHOD("accept_event"), &Control::accept_event);
  // The hint names the class expected in the object argument, since Variant::OBJECT alone does not
  // say which one it is.
  ADD_SIGNAL(
      MethodInfo("gui_input", PropertyInfo(Variant::OBJECT, "event", PROPERTY_HINT_RESOURCE_TYPE, "InputEvent")));
  ADD_SIGNAL(MethodInfo("resized"));
  ADD_SIGNAL(MethodInfo("minimum_size_changed"));
  ADD_SIGNAL(MethodInfo("focus_entered"));
  ADD_SIGNAL(MethodInfo("focus_exited"));
  ADD_SIGNAL(MethodInfo("mouse_entered"));
  ADD_SIGNAL(MethodInfo("mouse_exited"));
}

}  // namespace godot
