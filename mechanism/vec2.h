// A plane vector in model units and the rotation the drawn pose is built from.
#pragma once

#include "elementary/elementary.h"

namespace trimbol {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;

  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator*(double s, Vec2 v) {
  return {s * v.x, s * v.y};
}

// A counter-clockwise turn, with its cosine and sine worked out once for several vectors.
struct Rotation {
  double cos = 1.0;
  double sin = 0.0;

  static Rotation By(double theta) { return Of(SinCos(theta)); }
  static constexpr Rotation Of(SineCosine turn) { return {turn.cos, turn.sin}; }
  constexpr Vec2 operator()(Vec2 v) const { return {v.x * cos - v.y * sin, v.x * sin + v.y * cos}; }
};

}  // namespace trimbol
