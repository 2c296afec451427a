// asin, correctly rounded.
//
// Fast path, error bound relative to the result R: up to 0.75, asin(x0 + h) = c0 + c1 h + h^2 P(h)
// with x0 = j/256, |h| <= 2^-9, c0, c1 double-doubles (2^-106) and P's ten coefficients doubles
// (2^-53 on terms below 2^-17.4 R). h^2 P is below 2^-17.4 R (c2 h^2 / asin x0 is largest at 0.75)
// and has four roundings: 2^-68.4 R; truncation below 2^-80. Above 0.75, pi/2 - 2 asin s with s =
// sqrt((1 - x)/2) = r + e in double-double and asin s = series(r) + e * slope(r), the slope to
// 2^-17 (e is below 2^-53 r): the series' error times 2 asin s / R <= 1.7, 2^-67.6 R. Used as 2^-66
// R.

#include "elementary/elementary.h"

#include <cmath>

#include "elementary/detail/double_double.h"
#include "elementary/detail/elementary_detail.h"
#include "elementary/detail/elementary_tables.h"
#include "elementary/detail/fast_path.h"
#include "elementary/detail/multi_precision.h"

namespace trimbol {
namespace elementary {
namespace {

// The table covers [0, kAsinTableEnd] in steps of 1/256; above, asin x = pi/2 - 2 asin s.
inline constexpr double kAsinStepsPerUnit = 256.0;

// asin near x from the table's Taylor expansion at the nearest x0 = j/256, h = x - x0
// exact (as z - c above), 0 <= x <= 0.75 + 2^-9; and the slope there, for a correction.
struct AsinSeries {
  DoubleDouble value;
  double slope;
};
[[gnu::always_inline]] inline AsinSeries AsinFromTable(double x) {
  const double j = RoundToInteger(x * kAsinStepsPerUnit);
  const AsinStep& row = kAsinSteps[static_cast<int>(j)];
  const double h = x - j / kAsinStepsPerUnit;
  const double* c = row.higher;
  // Estrin's scheme: the terms from h^2 on, in a short chain.
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const double p01 = c[0] + c[1] * h;
  const double p23 = c[2] + c[3] * h;
  const double p45 = c[4] + c[5] * h;
  const double p67 = c[6] + c[7] * h;
  const double p89 = c[8] + c[9] * h;
  const double p03 = p01 + h2 * p23;
  const double p47 = p45 + h2 * p67;
  const double poly = (p03 + h4 * p47) + (h4 * h4) * p89;
  const double tail = h2 * poly;
  const DoubleDouble sh = TwoProduct(row.slope.hi, h);
  const DoubleDouble sum = TwoSum(row.value.hi, sh.hi);
  const double lo = (((sum.lo + row.value.lo) + sh.lo) + row.slope.lo * h) + tail;
  return {FastTwoSum(sum.hi, lo), row.slope.hi + 2.0 * c[0] * h};
}

[[gnu::always_inline]] inline Approximation AsinFast(double x) {
  const double ax = std::fabs(x);
  if (ax <= kAsinTableEnd) {
    const AsinSeries a = AsinFromTable(ax);
    return WithSignOf(x, a.value, kAsinRelativeError);
  }
  // asin x = pi/2 - 2 asin s with s = sqrt((1 - x)/2) <= 0.3536; 1 - x is exact (Sterbenz).
  const double w = (1.0 - ax) * 0.5;
  const double r = std::sqrt(w);  // IEEE: correctly rounded everywhere
  const DoubleDouble rr = TwoProduct(r, r);
  const double rootRest = ((w - rr.hi) - rr.lo) / (2.0 * r);  // s = r + rootRest
  const AsinSeries a = AsinFromTable(r);
  const DoubleDouble half = FastTwoSum(a.value.hi, a.value.lo + rootRest * a.slope);
  const DoubleDouble d = FastTwoSum(kHalfPi.hi, -2.0 * half.hi);
  return WithSignOf(x, FastTwoSum(d.hi, (d.lo + kHalfPi.lo) - 2.0 * half.lo), kAsinRelativeError);
}

}  // namespace

Approximation AsinApproximation(double x) {
  return AsinFast(x);
}

}  // namespace elementary

using elementary::Approximation;

double Asin(double x) {
  const double ax = std::fabs(x);
  if (std::isnan(x)) return x;
  if (ax < elementary::kTiny) return x;
  if (ax >= 1.0) {
    if (ax == 1.0) return std::copysign(elementary::kHalfPi.hi, x);
    return X86DefaultNan();
  }
  const Approximation a = elementary::AsinFast(x);
  double r;
  if (elementary::RoundsOneWay(a, r)) return r;
  return elementary::AsinAccurate(x, a.value.hi);
}

}  // namespace trimbol
