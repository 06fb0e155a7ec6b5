/*
 * Holds a number that set_value snaps to a grid starting at the minimum and then clamps, with a
 * signal only when the stored number changes. Moving a bound sends the current value through
 * set_value again, so it can change the value and emit too; a new step waits for the next
 * set_value.
 */
#include "engine/gui/range.h"

#include <cmath>

namespace godot {

void Range::set_value(double value) {
  internal::ensure_main_thread();
  if (step_ > 0) value = std::round((value - min_) / step_) * step_ + min_;
  // Clamping comes after rounding because rounding can overshoot: with minimum 0, maximum 10 and
  // step 4, 10 rounds to 12 and is cut back to 10.
  if (value > max_) value = max_;
  if (value < min_) value = min_;
  if (value == value_) return;
  value_ = value;
  emit_signal("value_changed", value_);
}

double Range::get_value() const {
  internal::ensure_main_thread();
  return value_;
}

void Range::set_min(double minimum) {
  internal::ensure_main_thread();
  min_ = minimum;
  set_value(value_);
}

double Range::get_min() const {
  internal::ensure_main_thread();
  return min_;
}

void Range::set_max(double maximum) {
  internal::ensure_main_thread();
  max_ = maximum;
  set_value(value_);
}

double Range::get_max() const {
  internal::ensure_main_thread();
  return max_;
}

void Range::set_step(double step) {
  internal::ensure_main_thread();
  step_ = step;
}

double Range::get_step() const {
  internal::ensure_main_thread();
  return step_;
}

void Range::_bind_methods() {
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "min_value"), set_min, get_min);
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "max_value"), set_max, get_max);
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "step"), set_step, get_step);
  BIND_PROPERTY(PropertyInfo(Variant::FLOAT, "value"), set_value, get_value);
  ADD_SIGNAL(MethodInfo("value_changed", PropertyInfo(Variant::FLOAT, "value")));
}

}  // namespace godot
