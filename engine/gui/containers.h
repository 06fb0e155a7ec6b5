// The container controls. Headless they lay nothing out: a child keeps the
// rectangle its own anchors, offsets and minimum size give it.
#pragma once

#include "engine/gui/control.h"

namespace godot {

class Container : public Control {
  GDCLASS(Container, Control)

 public:
  Container() { set_mouse_filter(MOUSE_FILTER_PASS); }

 protected:
  static void _bind_methods() {}
};

// Insets its children by the "margin_*" theme constants.
class MarginContainer : public Container {
  GDCLASS(MarginContainer, Container)

 protected:
  static void _bind_methods() {}
};

// Draws its "panel" style box behind its children.
class PanelContainer : public Container {
  GDCLASS(PanelContainer, Container)

 public:
  PanelContainer() { set_mouse_filter(MOUSE_FILTER_STOP); }

 protected:
  static void _bind_methods() {}
};

class BoxContainer : public Container {
  GDCLASS(BoxContainer, Container)

 public:
  enum AlignmentMode { ALIGNMENT_BEGIN = 0, ALIGNMENT_CENTER = 1, ALIGNMENT_END = 2 };

  void set_alignment(int alignment);
  int get_alignment() const;

 protected:
  static void _bind_methods();

 private:
  int alignment_ = ALIGNMENT_BEGIN;
};

class HBoxContainer : public BoxContainer {
  GDCLASS(HBoxContainer, BoxContainer)

 protected:
  static void _bind_methods() {}
};

class VBoxContainer : public BoxContainer {
  GDCLASS(VBoxContainer, BoxContainer)

 protected:
  static void _bind_methods() {}
};

// Places its children in rows of `columns` cells, spaced by the
// "h_separation" and "v_separation" theme constants.
class GridContainer : public Container {
  GDCLASS(GridContainer, Container)

 public:
  // At least 1.
  void set_columns(int columns);
  int get_columns() const;

 protected:
  static void _bind_methods();

 private:
  int columns_ = 1;
};

// Shows a part of its child and scrolls it.
class ScrollContainer : public Container {
  GDCLASS(ScrollContainer, Container)

 public:
  enum ScrollMode {
    SCROLL_MODE_DISABLED = 0,
    SCROLL_MODE_AUTO = 1,
    SCROLL_MODE_SHOW_ALWAYS = 2,
    SCROLL_MODE_SHOW_NEVER = 3,
    SCROLL_MODE_RESERVE = 4,
  };

  void set_horizontal_scroll_mode(int mode);
  int get_horizontal_scroll_mode() const;
  void set_vertical_scroll_mode(int mode);
  int get_vertical_scroll_mode() const;

 protected:
  static void _bind_methods();

 private:
  int horizontal_mode_ = SCROLL_MODE_AUTO;
  int vertical_mode_ = SCROLL_MODE_AUTO;
};

// A plain control that draws its "panel" style box.
class Panel : public Control {
  GDCLASS(Panel, Control)

 protected:
  static void _bind_methods() {}
};

}  // namespace godot
