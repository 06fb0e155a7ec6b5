// An axis-aligned rectangle: position (top-left) and size.
#pragma once

#include "engine/variant/vector2.h"

namespace godot {

// Nothing normalizes the size: a negative width or height is stored as given, and get_end then
// lies before position.
struct Rect2 {
  Vector2 position;
  Vector2 size;

  constexpr Rect2() = default;
  constexpr Rect2(const Vector2& position_, const Vector2& size_) : position(position_), size(size_) {}
  constexpr Rect2(real_t x, real_t y, real_t width, real_t height) : position(x, y), size(width, height) {}

  constexpr Vector2 get_end() const { return position + size; }
  constexpr Vector2 get_center() const { return position + size * 0.5f; }
  // The left and top edges are inside, the right and bottom ones outside, so touching rectangles
  // share no point. From (0, 0) with size (10, 10), x = 10 is out. A zero or negative size
  // contains nothing.
  constexpr bool has_point(const Vector2& p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  constexpr bool operator==(const Rect2&) const = default;
};

}  // namespace godot
