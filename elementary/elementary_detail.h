// The fast paths of the elementary functions, exposed for the tests of their error bounds.
#pragma once

#include "elementary/double_double.h"

namespace trimbol::elementary {

// A fast result: the exact value lies within `error` of value.hi + value.lo.
struct Approximation {
  DoubleDouble value;
  double error = 0.0;
};

// For finite x with |x| >= 2^-27 (sin, cos); 2^-27 <= |x| <= 2^60 (atan);
// 2^-27 <= |x| < 1 (asin).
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
