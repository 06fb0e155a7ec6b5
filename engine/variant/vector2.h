// A 2D vector of 32-bit floats.
#pragma once

#include <cmath>

namespace godot {

using real_t = float;

struct Vector2 {
  real_t x = 0;
  real_t y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(real_t x_, real_t y_) : x(x_), y(y_) {}

  real_t length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root; enough for comparing lengths, as long as the other side is squared too.
  real_t length_squared() const { return x * x + y * y; }
  Vector2 normalized() const {
    const real_t l = length();
    // The zero vector has no direction and stays zero; dividing by its length would give NaN.
    return l == 0 ? Vector2() : Vector2(x / l, y / l);
  }
  real_t dot(const Vector2& o) const { return x * o.x + y * o.y; }
  // Signed area: (1, 0) with (0, 1) gives 1, the reverse order gives -1, and parallel vectors give
  // 0.
  real_t cross(const Vector2& o) const { return x * o.y - y * o.x; }
  real_t distance_to(const Vector2& o) const { return (o - *this).length(); }
  real_t distance_squared_to(const Vector2& o) const { return (o - *this).length_squared(); }
  // Radians from -pi to pi, measured from the x axis towards y. The y-first argument order belongs
  // to atan2.
  real_t angle() const { return std::atan2(y, x); }
  real_t angle_to_point(const Vector2& to) const { return (to - *this).angle(); }
  // The angle is in radians and turns x towards y: (1, 0) by pi/2 gives about (0, 1).
  Vector2 rotated(real_t by) const {
    const real_t c = std::cos(by);
    const real_t s = std::sin(by);
    return Vector2(x * c - y * s, x * s + y * c);
  }
  // The weight is not clamped: from 0 to 10, 0.5 gives 5 and 2 gives 20.
  Vector2 lerp(const Vector2& to, real_t weight) const { return *this + (to - *this) * weight; }
  static Vector2 from_angle(real_t angle) { return Vector2(std::cos(angle), std::sin(angle)); }

  constexpr Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
  constexpr Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
  // Multiplies component by component; dot gives the scalar product.
  constexpr Vector2 operator*(const Vector2& o) const { return Vector2(x * o.x, y * o.y); }
  constexpr Vector2 operator/(const Vector2& o) const { return Vector2(x / o.x, y / o.y); }
  constexpr Vector2 operator*(real_t s) const { return Vector2(x * s, y * s); }
  constexpr Vector2 operator/(real_t s) const { return Vector2(x / s, y / s); }
  constexpr Vector2 operator-() const { return Vector2(-x, -y); }
  Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(real_t s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vector2& operator/=(real_t s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Exact comparison with no tolerance, so rounded results may differ, and a vector holding NaN
  // does not equal even itself.
  constexpr bool operator==(const Vector2&) const = default;
};

// Allows the scalar on the left, which a member operator cannot.
constexpr Vector2 operator*(real_t s, const Vector2& v) { return v * s; }

}  // namespace godot
