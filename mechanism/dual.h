// Second-order forward-mode dual numbers: a value with its first and second derivatives with
// respect to one variable, carried through the same operations as the value. The elementary
// functions take the model's correctly rounded ones for their values and derivatives.
#pragma once

#include <cmath>
#include <limits>

#include "mechanism/elementary.h"

namespace trimbol {

struct Dual2 {
  double v = 0.0;   // the value
  double d = 0.0;   // its first derivative
  double dd = 0.0;  // its second derivative

  // The variable itself: derivative 1, second derivative 0.
  static constexpr Dual2 Variable(double x) { return {x, 1.0, 0.0}; }
};

constexpr Dual2 operator-(Dual2 a) {
  return {-a.v, -a.d, -a.dd};
}
constexpr Dual2 operator+(Dual2 a, Dual2 b) {
  return {a.v + b.v, a.d + b.d, a.dd + b.dd};
}
constexpr Dual2 operator-(Dual2 a, Dual2 b) {
  return {a.v - b.v, a.d - b.d, a.dd - b.dd};
}
constexpr Dual2 operator+(Dual2 a, double b) {
  return {a.v + b, a.d, a.dd};
}
constexpr Dual2 operator+(double a, Dual2 b) {
  return {a + b.v, b.d, b.dd};
}
constexpr Dual2 operator-(Dual2 a, double b) {
  return {a.v - b, a.d, a.dd};
}
constexpr Dual2 operator-(double a, Dual2 b) {
  return {a - b.v, -b.d, -b.dd};
}
constexpr Dual2 operator*(Dual2 a, Dual2 b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2.0 * a.d * b.d + a.v * b.dd};
}
constexpr Dual2 operator*(double a, Dual2 b) {
  return {a * b.v, a * b.d, a * b.dd};
}
constexpr Dual2 operator*(Dual2 a, double b) {
  return {a.v * b, a.d * b, a.dd * b};
}
constexpr Dual2 operator/(Dual2 a, Dual2 b) {
  const double q = a.v / b.v;
  const double dq = (a.d - q * b.d) / b.v;
  return {q, dq, (a.dd - 2.0 * dq * b.d - q * b.dd) / b.v};
}
constexpr Dual2 operator/(Dual2 a, double b) {
  return {a.v / b, a.d / b, a.dd / b};
}
constexpr bool operator>(Dual2 a, double b) {
  return a.v > b;
}

struct DualSineCosine {
  Dual2 sin;
  Dual2 cos;
};

// The elementary functions of duals, by the chain rule: f(u)' = f'(u) u',
// f(u)'' = f'(u) u'' + f''(u) u'^2.
struct DualMath {
  // What does not depend on the variable stays a double.
  static SineCosine SinCos(double x) { return trimbol::SinCos(x); }
  static Dual2 Sqrt(Dual2 u) {
    const double s = std::sqrt(u.v);
    const double d = u.d / (2.0 * s);
    return {s, d, (u.dd - 2.0 * d * d) / (2.0 * s)};
  }
  static Dual2 Atan(Dual2 u) {
    const double w = 1.0 + u.v * u.v;
    const double d = u.d / w;
    return {trimbol::Atan(u.v), d, (u.dd - 2.0 * u.v * u.d * d) / w};
  }
  static Dual2 Asin(Dual2 u) {
    const double q = 1.0 / std::sqrt(1.0 - u.v * u.v);
    return {trimbol::Asin(u.v), u.d * q, u.dd * q + u.v * u.d * u.d * q * q * q};
  }
  static DualSineCosine SinCos(Dual2 u) {
    const SineCosine sc = trimbol::SinCos(u.v);
    return {{sc.sin, sc.cos * u.d, sc.cos * u.dd - sc.sin * u.d * u.d},
            {sc.cos, -sc.sin * u.d, -sc.sin * u.dd - sc.cos * u.d * u.d}};
  }
};

// Derivatives are those of a finite value; a value that is not finite has none.
// Every NaN derivative is the same quiet NaN, so that their bits are the same on every
// processor (the hardware picks a NaN's sign).
inline Dual2 FiniteOrNan(Dual2 a) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  if (!std::isfinite(a.v)) return {a.v, kNan, kNan};
  return {a.v, std::isnan(a.d) ? kNan : a.d, std::isnan(a.dd) ? kNan : a.dd};
}

}  // namespace trimbol
