// The fast paths of the elementary functions, exposed for the tests of their error bounds.
#pragma once

#include "elementary/detail/double_double.h"

namespace trimbol::elementary {

// A fast result: the exact value lies within `error` of value.hi + value.lo.
struct Approximation {
  DoubleDouble value;
  double error = 0.0;
};

// Below this, sin x, atan x and asin x round to x and cos x to 1: x^3/6 (x^3/3 for atan,
// x^2/2 for cos) is below a quarter of the gap next to x (next to 1).
inline constexpr double kTiny = 0x1p-27;
// Above this, atan x rounds to pi/2: 1/x < 2^-60 against pi/2 - kHalfPi.hi > 2^-54.
inline constexpr double kAtanFlat = 0x1p60;
// Up to this, asin comes from its table of expansions; above, from a half angle.
inline constexpr double kAsinTableEnd = 0.75;

// For finite x with |x| >= kTiny (sin, cos); kTiny <= |x| <= kAtanFlat (atan);
// kTiny <= |x| < 1 (asin).
Approximation SinApproximation(double x);
Approximation CosApproximation(double x);
Approximation AtanApproximation(double x);
Approximation AsinApproximation(double x);

// The relative error bounds the fast paths are proved to keep (see sin_cos.cpp, atan.cpp and
// asin.cpp).
inline constexpr double kSinCosRelativeError = 0x1p-66;
inline constexpr double kAtanRelativeError = 0x1p-66;
inline constexpr double kAsinRelativeError = 0x1p-66;
// Absolute error of the reduced argument, felt where the result is nearly zero.
inline constexpr double kReductionAbsoluteError = 0x1p-120;

}  // namespace trimbol::elementary
