// What the fast paths of the elementary functions share: correct rounding in two steps, a
// fast double-double evaluation with a proved relative error bound, and a test whether the
// whole interval it allows rounds to one double. When it does not (about one argument in a
// thousand), the fixed-point slow path decides. Each function's file states its bound, which
// the tests measure against MPFR.
#pragma once

#include <cmath>
#include <limits>

#include "elementary/detail/double_double.h"
#include "elementary/detail/elementary_detail.h"
#include "elementary/detail/elementary_tables.h"

namespace trimbol::elementary {

// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
inline constexpr double kRoundingShift = 0x1.8p52;

inline double RoundToInteger(double v) {
  return (v + kRoundingShift) - kRoundingShift;
}

// The sign by an exact product rather than a branch: in the model's arguments the sign is
// about as often one as the other, and a mispredicted branch costs more than the product.
[[gnu::always_inline]] inline Approximation WithSignOf(double x, DoubleDouble magnitude,
                                                       double relativeError) {
  const double sign = std::copysign(1.0, x);
  return {{sign * magnitude.hi, sign * magnitude.lo}, relativeError * magnitude.hi};
}

// The double the approximation rounds to, if the whole interval rounds to it.
inline bool RoundsOneWay(const Approximation& a, double& out) {
  out = a.value.hi + (a.value.lo + a.error);
  return out == a.value.hi + (a.value.lo - a.error);
}

inline bool IsTinyOrSpecial(double ax) {
  return !(ax >= kTiny && ax <= std::numeric_limits<double>::max());
}

}  // namespace trimbol::elementary
