// Double-double numbers (about 106 bits) with the solution's operations and functions, for the
// rare evaluations where the double closed form is within rounding of a limit: a radicand
// near zero or an arcsine's argument near +-1, where doubles keep half their digits or none.
// The solution's template takes this type as it takes doubles, so the formulas are the same.
#pragma once

#include <cmath>

#include "elementary/detail/double_double.h"

namespace trimbol {

struct DoubleDoubleReal {
  double hi = 0.0;
  double lo = 0.0;
  constexpr DoubleDoubleReal() = default;
  // Implicit, so that the formulas mix it with the parameters as they mix doubles.
  constexpr DoubleDoubleReal(double x) : hi(x) {}  // NOLINT(google-explicit-constructor)
  constexpr DoubleDoubleReal(double h, double l) : hi(h), lo(l) {}

  // The double nearest to the value (hi is, for a normalised pair).
  double ToDouble() const { return hi + lo; }
};

namespace double_double_detail {

// hi + lo normalised; a sum that is not finite is the whole value.
inline DoubleDoubleReal Normalised(double hi, double lo) {
  if (!std::isfinite(hi)) return {hi, 0.0};
  const elementary::DoubleDouble r = elementary::FastTwoSum(hi, lo);
  return {r.hi, r.lo};
}

}  // namespace double_double_detail

inline DoubleDoubleReal operator-(DoubleDoubleReal a) {
  return {-a.hi, -a.lo};
}
inline DoubleDoubleReal operator+(DoubleDoubleReal a, DoubleDoubleReal b) {
  const elementary::DoubleDouble s = elementary::TwoSum(a.hi, b.hi);
  if (!std::isfinite(s.hi)) return {s.hi, 0.0};
  const elementary::DoubleDouble t = elementary::TwoSum(a.lo, b.lo);
  const elementary::DoubleDouble u = elementary::FastTwoSum(s.hi, s.lo + t.hi);
  return double_double_detail::Normalised(u.hi, u.lo + t.lo);
}
inline DoubleDoubleReal operator-(DoubleDoubleReal a, DoubleDoubleReal b) {
  return a + -b;
}
inline DoubleDoubleReal operator*(DoubleDoubleReal a, DoubleDoubleReal b) {
  const elementary::DoubleDouble p = elementary::TwoProduct(a.hi, b.hi);
  if (!std::isfinite(p.hi)) return {p.hi, 0.0};
  return double_double_detail::Normalised(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
inline DoubleDoubleReal operator/(DoubleDoubleReal a, DoubleDoubleReal b) {
  const double q = a.hi / b.hi;
  if (!std::isfinite(q) || !std::isfinite(b.hi)) return {q, 0.0};
  const elementary::DoubleDouble r = elementary::Divide({a.hi, a.lo}, {b.hi, b.lo});
  return {r.hi, r.lo};
}
inline bool operator>(DoubleDoubleReal a, DoubleDoubleReal b) {
  return a.hi > b.hi || (a.hi == b.hi && a.lo > b.lo);
}

struct DoubleDoubleSineCosine {
  DoubleDoubleReal sin;
  DoubleDoubleReal cos;
};

// The functions to about 2^-106 of their results (or 2^-128 absolute): the double part's
// result from the fixed-point slow path, the low part by the first terms of Taylor's series.
struct DoubleDoubleMath {
  static DoubleDoubleReal Sqrt(DoubleDoubleReal x);
  static DoubleDoubleReal Atan(DoubleDoubleReal x);
  static DoubleDoubleReal Asin(DoubleDoubleReal x);
  static DoubleDoubleSineCosine SinCos(DoubleDoubleReal x);
};

}  // namespace trimbol
