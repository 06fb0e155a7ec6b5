/*
 * Keeps the settings of the box, grid and scroll containers and exposes them as integer
 * properties. Each setter checks its range first, so a rejected value leaves the previous one in
 * place, and an accepted one is only stored: no signal, redraw or layout follows.
 */
#include "engine/gui/containers.h"

#include <string>

namespace godot {

void BoxContainer::set_alignment(int alignment) {
  internal::ensure_main_thread();
  // The parameter is a plain int, so values outside the enum can arrive and are stopped here. The
  // test relies on BEGIN being the lowest enumerator and END the highest.
  ERR_FAIL_COND_MSG(alignment < ALIGNMENT_BEGIN || alignment > ALIGNMENT_END,
                    "Unknown box alignment " + std::to_string(alignment) + ".");
  alignment_ = alignment;
}

int BoxContainer::get_alignment() const {
  internal::ensure_main_thread();
  return alignment_;
}

void BoxContainer::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::INT, "alignment"), set_alignment, get_alignment);
}

void GridContainer::set_columns(int columns) {
  internal::ensure_main_thread();
  // Zero and negative counts are refused; there is no upper limit.
  ERR_FAIL_COND_MSG(columns < 1, "A grid needs at least one column, not " + std::to_string(columns) + ".");
  columns_ = columns;
}

int GridContainer::get_columns() const {
  internal::ensure_main_thread();
  return columns_;
}

void GridContainer::_bind_methods() { BIND_PROPERTY(PropertyInfo(Variant::INT, "columns"), set_columns, get_columns); }

namespace {

// Accepts 0 to 4. A mode added after SCROLL_MODE_RESERVE would need this upper bound moved. Both
// axes share the check.
bool valid_scroll_mode(int mode) {
  return mode >= ScrollContainer::SCROLL_MODE_DISABLED && mode <= ScrollContainer::SCROLL_MODE_RESERVE;
}

}  // namespace

void ScrollContainer::set_horizontal_scroll_mode(int mode) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(!valid_scroll_mode(mode), "Unknown scroll mode " + std::to_string(mode) + ".");
  horizontal_mode_ = mode;
}

int ScrollContainer::get_horizontal_scroll_mode() const {
  internal::ensure_main_thread();
  return horizontal_mode_;
}

void ScrollContainer::set_vertical_scroll_mode(int mode) {
  internal::ensure_main_thread();
  ERR_FAIL_COND_MSG(!valid_scroll_mode(mode), "Unknown scroll mode " + std::to_string(mode) + ".");
  vertical_mode_ = mode;
}

int ScrollContainer::get_vertical_scroll_mode() const {
  internal::ensure_main_thread();
  return vertical_mode_;
}

void ScrollContainer::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::INT, "horizontal_scroll_mode"), set_horizontal_scroll_mode,
                get_horizontal_scroll_mode);
  BIND_PROPERTY(PropertyInfo(Variant::INT, "vertical_scroll_mode"), set_vertical_scroll_mode, get_vertical_scroll_mode);
}

}  // namespace godot
