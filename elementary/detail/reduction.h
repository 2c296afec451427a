// Argument reduction for sin and cos: x = k pi/512 + y with |y| <= pi/1024 (about), for any
// finite x; k taken mod 1024. Three parts of pi/512 for the model's small arguments, four up
// to 2^21, Payne-Hanek (multi_precision.h) beyond.
#pragma once

#include <cmath>

#include "elementary/detail/double_double.h"
#include "elementary/detail/elementary_tables.h"
#include "elementary/detail/fast_path.h"
#include "elementary/detail/multi_precision.h"

namespace trimbol::elementary {

// Small arguments of sin and cos (the model's), reduced with the three parts of pi/512: the
// step number stays below 2^15.
inline constexpr double kSmallLimit = 0x1p6;
// Moderate arguments of sin and cos, reduced with the four parts of pi/512: the step
// number stays below 2^29, so its products with the 24-bit parts are exact.
inline constexpr double kModerateLimit = 0x1p21;
inline constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+7;  // 512/pi
inline constexpr int kStepMask = 1023;                           // 1024 steps of pi/512 in a turn
inline constexpr int kQuarterSteps = 256;
inline constexpr int kHalfSteps = 512;

// sin(j pi/512) for any j, from the quarter-turn table.
inline DoubleDouble SinStep(int j) {
  j &= kStepMask;
  const bool negative = j >= kHalfSteps;
  j &= kHalfSteps - 1;
  if (j > kQuarterSteps) j = kHalfSteps - j;
  const DoubleDouble t = kSinSteps[j];
  return negative ? DoubleDouble{-t.hi, -t.lo} : DoubleDouble{t.hi, t.lo};
}

// Cody-Waite: x - k pi/512 with pi/512 to 165 bits, exact to 2^-104 |y| + 2^-130.
inline Reduction ReduceModerate(double x) {
  const double k = RoundToInteger(x * kStepsPerRadian);
  const double a = x - k * kPiOver512Part1;  // exact (Sterbenz, or no bits lost)
  const DoubleDouble t = TwoSum(a, -(k * kPiOver512Part2));
  const DoubleDouble p = TwoProduct(k, kPiOver512Part3);
  const DoubleDouble u = TwoSum(t.hi, -p.hi);
  const double lo = ((t.lo + u.lo) - p.lo) - k * kPiOver512Part4;
  return {static_cast<int>(static_cast<long long>(k) & kStepMask), TwoSum(u.hi, lo)};
}

// The same with pi/512 to 143 bits and one product fewer: exact to 2^-104 |y| + 2^-135.
inline Reduction ReduceSmall(double x) {
  const double k = RoundToInteger(x * kStepsPerRadian);
  const double a = x - k * kPiOver512Small1;  // exact, as above
  const DoubleDouble p = TwoProductShort(kPiOver512Small2, k);
  const DoubleDouble u = TwoSum(a, -p.hi);
  const double lo = (u.lo - p.lo) - k * kPiOver512Small3;
  return {static_cast<int>(static_cast<long long>(k) & kStepMask), TwoSum(u.hi, lo)};
}

inline Reduction Reduce(double x) {
  const double ax = std::fabs(x);
  if (ax < kSmallLimit) return ReduceSmall(x);
  return ax < kModerateLimit ? ReduceModerate(x) : ReduceHuge(x);
}

}  // namespace trimbol::elementary
