// A 2D affine transform: the x and y basis columns and the origin.
#pragma once

#include "engine/variant/vector2.h"

namespace godot {

struct Transform2D {
  Vector2 columns[3] = {Vector2(1, 0), Vector2(0, 1), Vector2(0, 0)};

  Transform2D() = default;
  Transform2D(const Vector2& x, const Vector2& y, const Vector2& origin) : columns{x, y, origin} {}
  Transform2D(real_t rotation, const Vector2& position);
  Transform2D(real_t rotation, const Vector2& scale, real_t skew, const Vector2& position);

  Vector2 get_origin() const { return columns[2]; }
  void set_origin(const Vector2& origin) { columns[2] = origin; }
  real_t get_rotation() const { return columns[0].angle(); }
  Vector2 get_scale() const;
  real_t determinant() const { return columns[0].x * columns[1].y - columns[0].y * columns[1].x; }

  // Inverse of the full affine transform (scale and skew included).
  Transform2D affine_inverse() const;
  Vector2 basis_xform(const Vector2& v) const { return columns[0] * v.x + columns[1] * v.y; }
  Vector2 xform(const Vector2& v) const { return basis_xform(v) + columns[2]; }

  Transform2D operator*(const Transform2D& other) const;
  Vector2 operator*(const Vector2& v) const { return xform(v); }
  bool operator==(const Transform2D& other) const {
    return columns[0] == other.columns[0] && columns[1] == other.columns[1] && columns[2] == other.columns[2];
  }
};

}  // namespace godot
