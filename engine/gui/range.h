// A value within [min_value, max_value], rounded to `step`, and the
// progress bar that shows it.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class Range : public Control {
  GDCLASS(Range, Control)

 public:
  // Rounded to the step from min_value, then clamped; "value_changed" when it changes.
  void set_value(double value);
  double get_value() const;
  void set_min(double minimum);
  double get_min() const;
  void set_max(double maximum);
  double get_max() const;
  // 0 keeps values unrounded.
  void set_step(double step);
  double get_step() const;

 protected:
  static void _bind_methods();

 private:
  double value_ = 0;
  double min_ = 0;
  double max_ = 100;
  double step_ = 1;
};

class ProgressBar : public Range {
  GDCLASS(ProgressBar, Range)

 public:
  ProgressBar() { set_step(0.01); }

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
