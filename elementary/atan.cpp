// atan, correctly rounded.
//
// Fast path, error bound relative to the result R, for 2^-27 <= |x| <= 2^60 (x > 0 below; the
// sign is a product): x is looked up in buckets by its exponent and leading bits, with no
// branch on it (the model's arguments fall either side of 1 unpredictably): c = 0 below 2^-8;
// from 2^-8 to 2^5 sixteen buckets a binade, c its midpoint (six bits); above, one a binade,
// c = 1.5 2^e (there t lies in [-2^-e/3, 2^-e/6]). Then R = atan c + atan t with
// t = (x - c)/(1 + x c), where x - c is exact (c is a multiple of x's last bit and
// |x - c| < x) and 1 + x c is a double-double (x c exact, c short). |t| <= 2^-6 (the widest
// bucket at x = 1: |x - c| <= 2^-5, 1 + x c >= 2), and with c != 0, |t| <= 2^-4.8 R
// (|x - c| <= 2^-5 x against atan x); with c = 0, t = x <= 2^-8.
// t = q26 + rest/d in double-double: q26 is the quotient's leading 26 bits, so q26 d.hi is
// exact without a split of q, x - (q26 d).hi is exact (Sterbenz), and what rounds is 2^-25 of
// t: 2^-76 of t. The odd series beyond t is evaluated at q, within 2^-51.4 of t, with five
// roundings: on |t^3/3| <= 2^-18.4 R (c != 0) it is 2^-68.4 R, on 2^-17.6 t (c = 0) 2^-67.1 R;
// truncated after t^9, 2^-63.4 |t|, 2^-68.2 R (c != 0) or 2^-88 R (c = 0). The table's
// atan c to 2^-107, the last sums to 2^-70: used as 2^-66 R.

#include "elementary/elementary.h"

#include <cmath>
#include <cstdint>

#include "elementary/detail/double_double.h"
#include "elementary/detail/elementary_detail.h"
#include "elementary/detail/elementary_tables.h"
#include "elementary/detail/fast_path.h"
#include "elementary/detail/multi_precision.h"

namespace trimbol {
namespace elementary {
namespace {

// Taylor coefficients of atan t - t for |t| <= 2^-6.
constexpr double kAtan3 = -1.0 / 3.0;
constexpr double kAtan5 = 1.0 / 5.0;
constexpr double kAtan7 = -1.0 / 7.0;
constexpr double kAtan9 = 1.0 / 9.0;

// The bucket of 2^-27 <= ax <= 2^60, from its bits: the biased exponent and the leading four
// bits of the fraction.
[[gnu::always_inline]] inline int BucketOf(double ax) {
  constexpr int kBias = 1023;
  constexpr int kFractionBits = 52;
  constexpr int kFirstFine = (kBias + kAtanFineFromExponent) << kAtanBucketsPerBinadeBits;
  constexpr int kFirstCoarse = (kBias + kAtanFineFromExponent + kAtanFineBinades)
                               << kAtanBucketsPerBinadeBits;
  const int k = static_cast<int>(DoubleBits(ax) >> (kFractionBits - kAtanBucketsPerBinadeBits));
  const int fine = k - kFirstFine + 1;
  const int coarse = ((k - kFirstCoarse) >> kAtanBucketsPerBinadeBits) + 1 +
                     (kAtanFineBinades << kAtanBucketsPerBinadeBits);
  const int above = k < kFirstCoarse ? fine : coarse;
  return k < kFirstFine ? 0 : above;
}

[[gnu::always_inline]] inline Approximation AtanFast(double x) {
  const double ax = std::fabs(x);
  const AtanBucket& bucket = kAtanBuckets[BucketOf(ax)];
  const double c = bucket.c;
  const double n = ax - c;
  const DoubleDouble xc = TwoProductShort(ax, c);
  const DoubleDouble one = TwoSum(1.0, xc.hi);
  const DoubleDouble d = FastTwoSum(one.hi, one.lo + xc.lo);
  const double inverse = 1.0 / d.hi;
  const double q = n * inverse;
  const double q26 = Split(q).hi;
  const DoubleDouble qd = TwoProductShort(d.hi, q26);
  const double rest = ((n - qd.hi) - qd.lo) - q26 * d.lo;
  const DoubleDouble t = FastTwoSum(q26, rest * inverse);
  const double q2 = q * q;
  const double tail = q * q2 * ((kAtan3 + q2 * kAtan5) + (q2 * q2) * (kAtan7 + q2 * kAtan9));
  // atan c is 0 or above |t|.
  const DoubleDouble sum = FastTwoSum(bucket.atan.hi, t.hi);
  const DoubleDouble r = FastTwoSum(sum.hi, ((sum.lo + bucket.atan.lo) + t.lo) + tail);
  return WithSignOf(x, r, kAtanRelativeError);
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
