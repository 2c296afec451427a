// The slow paths of the elementary functions: fixed-point arithmetic of up to 544 bits, for the
// few arguments whose fast result lies too near the midpoint of two doubles to round, and the
// exact reduction of huge arguments. Nothing here allocates.
#pragma once

#include <array>
#include <cstdint>

#include "elementary/detail/double_double.h"

namespace trimbol::elementary {

// Fraction words of the successive precisions; each level is tried when the one before
// cannot decide the rounding. Known worst cases of these functions need fewer than 130 bits.
inline constexpr int kPrecisionLevels[] = {4, 8, 17};
inline constexpr int kMaxFractionWords = 17;

// A signed fixed-point number: two's complement words, least significant first; the top
// active word is the integer part, the `fractionWords` below it the fraction.
struct Fixed {
  std::array<std::uint32_t, kMaxFractionWords + 1> word{};
  int fractionWords = kPrecisionLevels[0];
};

// x = k * pi/512 + y with |y| <= pi/1024 (about), for any finite x; k is taken mod 1024.
struct Reduction {
  int k = 0;
  DoubleDouble y;
};
// Exact to below 2^-120 absolute, whatever the size of x (Payne-Hanek with 1792 bits of 2/pi).
Reduction ReduceHuge(double x);

// Correctly rounded results by the slow path. guess is the fast path's result: the Newton
// iterations of the inverse functions start from it.
double SinAccurate(double x);
double CosAccurate(double x);
double AtanAccurate(double x, double guess);
double AsinAccurate(double x, double guess);

// The slow path at one precision: the value and a bound on its error, both in fixed point,
// for the tests of the error bounds.
struct FixedResult {
  Fixed value;
  Fixed error;
};
FixedResult SinFixed(double x, int fractionWords);
FixedResult CosFixed(double x, int fractionWords);
FixedResult AtanFixed(double x, double guess, int fractionWords);
FixedResult AsinFixed(double x, double guess, int fractionWords);

// The nearest double to a fixed-point number (ties to even).
double NearestDouble(const Fixed& a);
// hi, the nearest double, and lo, the nearest double to the rest: the fixed-point number to
// about 2^-106 of its size, or to its last fraction bit.
DoubleDouble NearestDoubleDouble(const Fixed& a);

}  // namespace trimbol::elementary
