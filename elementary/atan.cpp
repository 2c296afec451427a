// atan, correctly rounded.
//
// Fast path, error bound relative to the result R: z = n/d in [0, 1 + 2^-16] (x/1, or 1/x for |x| >
// 1), c = j/128 nearest, t = (n - c d)/(d + c n) in double-double (2^-100 of z), |t| <= 2^-8, R =
// atan(c) + atan t with R >= |t|. The odd series beyond t has five roundings on |t^3/3| <= 2^-17.6
// |t|, and is evaluated at a q within 2^-52 of t: 2^-67.1 R; truncation 2^-83. pi/2 - R' for x > 1
// has R >= pi/4 >= R'. Used as 2^-66 R.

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

inline constexpr double kAtanStepsPerUnit = 128.0;

// Taylor coefficients of atan t - t for |t| <= 2^-8.
constexpr double kAtan3 = -1.0 / 3.0;
constexpr double kAtan5 = 1.0 / 5.0;
constexpr double kAtan7 = -1.0 / 7.0;
constexpr double kAtan9 = 1.0 / 9.0;

// atan c + atan(numerator/denominator) for c = j/128, |numerator/denominator| <= 2^-8.
[[gnu::always_inline]] inline DoubleDouble AtanSum(double j, DoubleDouble numerator,
                                                   DoubleDouble denominator) {
  // t = q + rest/d as in Divide; the series beyond t takes q, which is within 2^-52 of t, so
  // that it runs beside the remainder.
  const double inverse = 1.0 / denominator.hi;
  const double q = numerator.hi * inverse;
  const double q2 = q * q;
  const double tail = q * q2 * ((kAtan3 + q2 * kAtan5) + (q2 * q2) * (kAtan7 + q2 * kAtan9));
  const DoubleDouble qd = TwoProduct(q, denominator.hi);
  const double rest = (((numerator.hi - qd.hi) - qd.lo) + numerator.lo) - q * denominator.lo;
  const DoubleDouble t = FastTwoSum(q, rest * inverse);
  const DoubleDouble a = kAtanSteps[static_cast<int>(j)];
  const DoubleDouble sum = TwoSum(a.hi, t.hi);
  return FastTwoSum(sum.hi, ((sum.lo + a.lo) + t.lo) + tail);
}

// atan z for z = n/d in [0, 1 + 2^-16] is atan c + atan t with c = j/128 nearest and
// t = (z - c)/(1 + z c) = (n - c d)/(d + c n): the two cases below.
// The same for n/d = z <= 1: z - c is exact (both are multiples of z's last bit and
// |z - c| <= 2^-8 <= z, or c = 0), and 1 + z c cannot cancel.
[[gnu::always_inline]] inline DoubleDouble AtanOfAtMostOne(double z) {
  const double j = RoundToInteger(z * kAtanStepsPerUnit);
  const double c = j / kAtanStepsPerUnit;
  const DoubleDouble zc = TwoProductShort(z, c);
  const DoubleDouble one = FastTwoSum(1.0, zc.hi);
  return AtanSum(j, {z - c, 0.0}, FastTwoSum(one.hi, one.lo + zc.lo));
}

// The same for n/d = 1/x, x > 1: t = (1 - c x)/(x + c), where 1 - (c x).hi is exact (c x
// lies in [1/2, 2], or c = 0) and leaves at least the low part's magnitude.
[[gnu::always_inline]] inline DoubleDouble AtanOfInverse(double x) {
  const double j = RoundToInteger(kAtanStepsPerUnit / x);
  const double c = j / kAtanStepsPerUnit;
  const DoubleDouble cx = TwoProductShort(x, c);
  return AtanSum(j, FastTwoSum(1.0 - cx.hi, -cx.lo), FastTwoSum(x, c));
}

[[gnu::always_inline]] inline Approximation AtanFast(double x) {
  const double ax = std::fabs(x);
  if (ax <= 1.0) return WithSignOf(x, AtanOfAtMostOne(ax), kAtanRelativeError);
  // atan x = pi/2 - atan(1/x).
  return WithSignOf(x, HalfPiMinus(AtanOfInverse(ax)), kAtanRelativeError);
}

}  // namespace

Approximation AtanApproximation(double x) {
  return AtanFast(x);
}

}  // namespace elementary

using elementary::Approximation;

double Atan(double x) {
  const double ax = std::fabs(x);
  if (std::isnan(x)) return x;
  if (ax < elementary::kTiny) return x;
  if (ax > elementary::kAtanFlat) return std::copysign(elementary::kHalfPi.hi, x);
  const Approximation a = elementary::AtanFast(x);
  double r;
  if (elementary::RoundsOneWay(a, r)) return r;
  return elementary::AtanAccurate(x, a.value.hi);
}

}  // namespace trimbol
