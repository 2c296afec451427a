// Error-free transformations and double-double arithmetic, in plain double operations only:
// no fused multiply-add, so that every platform computes the same bits.
#pragma once

#include <cmath>

namespace trimbol::elementary {

// hi + lo, |lo| <= half an ulp of hi.
struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

// a + b exactly, when |a| >= |b| or a is zero.
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, whatever their magnitudes.
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split: a = hi + lo with 26 bits each, for |a| < 2^995.
inline DoubleDouble Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double c = kSplitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), barring overflow and underflow.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a);
  const DoubleDouble y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// a / b, relative error below 2^-100 (b.hi != 0).
inline DoubleDouble Divide(DoubleDouble a, DoubleDouble b) {
  const double q = a.hi / b.hi;
  const DoubleDouble p = TwoProduct(q, b.hi);
  const double rest = (((a.hi - p.hi) - p.lo) + a.lo) - q * b.lo;
  return FastTwoSum(q, rest / b.hi);
}

// sqrt(a), relative error below 2^-100 (a.hi > 0).
inline DoubleDouble SquareRoot(DoubleDouble a) {
  const double r = std::sqrt(a.hi);  // IEEE: correctly rounded everywhere
  const DoubleDouble p = TwoProduct(r, r);
  return FastTwoSum(r, (((a.hi - p.hi) - p.lo) + a.lo) / (2.0 * r));
}

}  // namespace trimbol::elementary
