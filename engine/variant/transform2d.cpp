/*
 * Builds 2D transforms from rotation, scale and skew, reads the scale back, and inverts and chains
 * them. Points go through the two basis columns first and the origin is added last, an order the
 * inverse and the product both depend on.
 */
#include "engine/variant/transform2d.h"

#include <cmath>

namespace godot {

Transform2D::Transform2D(real_t rotation, const Vector2& position)
    : Transform2D(rotation, Vector2(1, 1), 0, position) {}

Transform2D::Transform2D(real_t rotation, const Vector2& scale, real_t skew, const Vector2& position) {
  columns[0] = Vector2(std::cos(rotation), std::sin(rotation)) * scale.x;
  // Skew turns the y axis alone; with skew 0 the axes stay perpendicular.
  columns[1] = Vector2(-std::sin(rotation + skew), std::cos(rotation + skew)) * scale.y;
  columns[2] = position;
}

// A mirrored basis has a negative determinant, and the mirroring is reported on y: a scale of (-2,
// 3) reads back as (2, -3), with the rotation taking up the half turn.
Vector2 Transform2D::get_scale() const {
  const real_t sign = determinant() < 0 ? -1.0f : 1.0f;
  return Vector2(columns[0].length(), sign * columns[1].length());
}

Transform2D Transform2D::affine_inverse() const {
  const real_t det = determinant();
  // A degenerate transform has no inverse; answer the identity rather than infinities.
  if (det == 0) return Transform2D();
  const real_t inv = 1.0f / det;
  Transform2D result(Vector2(columns[1].y * inv, -columns[0].y * inv), Vector2(-columns[1].x * inv, columns[0].x * inv),
                     Vector2());
  // Uses the basis already inverted above. For scale 2 and origin (4, 6), the inverse basis scales
  // by 0.5 and the origin becomes (-2, -3).
  result.columns[2] = -result.basis_xform(columns[2]);
  return result;
}

// The result applies other first, then this transform. Basis columns are directions and skip the
// translation; the origin is a point and needs it.
Transform2D Transform2D::operator*(const Transform2D& other) const {
  return Transform2D(basis_xform(other.columns[0]), basis_xform(other.columns[1]), xform(other.columns[2]));
}

}  // namespace godot
