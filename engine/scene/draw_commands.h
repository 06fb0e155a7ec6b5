// The draw calls a canvas item made in its last _draw, recorded with their arguments.
#pragma once

#include <variant>
#include <vector>

#include "engine/resources/font.h"
#include "engine/variant/color.h"
#include "engine/variant/packed_arrays.h"
#include "engine/variant/rect2.h"
#include "engine/variant/string.h"
#include "engine/variant/vector2.h"

namespace godot {

enum HorizontalAlignment {
  HORIZONTAL_ALIGNMENT_LEFT = 0,
  HORIZONTAL_ALIGNMENT_CENTER = 1,
  HORIZONTAL_ALIGNMENT_RIGHT = 2,
  HORIZONTAL_ALIGNMENT_FILL = 3,
};

// The first alternative of DrawCommand, so a default-constructed command holds this type. Equality
// is member by member, with the width compared exactly.
struct DrawLine {
  Vector2 from;
  Vector2 to;
  Color color;
  // This and the flag below repeat the defaults of CanvasItem's draw_line parameters; change both
  // places together.
  float width = -1;
  bool antialiased = false;
  bool operator==(const DrawLine&) const = default;
};

struct DrawRect {
  Rect2 rect;
  Color color;
  bool filled = true;
  float width = -1;
  bool antialiased = false;
  bool operator==(const DrawRect&) const = default;
};

struct DrawCircle {
  Vector2 position;
  float radius = 0;
  Color color;
  bool filled = true;
  float width = -1;
  bool antialiased = false;
  bool operator==(const DrawCircle&) const = default;
};

// draw_arc has no defaults for radius, angles and point count; the zeros here keep a
// default-constructed command from holding indeterminate values.
struct DrawArc {
  Vector2 center;
  float radius = 0;
  float start_angle = 0;
  float end_angle = 0;
  int point_count = 0;
  Color color;
  float width = -1;
  bool antialiased = false;
  bool operator==(const DrawArc&) const = default;
};

// Nothing here ties the number of colors to the number of points; both arrays are kept as given.
struct DrawPolygon {
  PackedVector2Array points;
  PackedColorArray colors;
  bool operator==(const DrawPolygon&) const = default;
};

// The Ref keeps the font alive for as long as the command is recorded.
struct DrawString {
  Ref<Font> font;
  Vector2 position;
  String text;
  HorizontalAlignment alignment = HORIZONTAL_ALIGNMENT_LEFT;
  float width = -1;
  int font_size = 16;
  Color modulate = Color(1, 1, 1, 1);
  bool operator==(const DrawString&) const = default;
};

using DrawCommand = std::variant<DrawLine, DrawRect, DrawCircle, DrawArc, DrawPolygon, DrawString>;

}  // namespace godot
