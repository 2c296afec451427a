// Correct rounding in two steps: a fast double-double evaluation with a proved relative error
// bound, and a test whether the whole interval it allows rounds to one double. When it does
// not (about one argument in a thousand), the fixed-point slow path decides.
//
// Error bounds of the fast paths, relative to the result R (the tests measure them against
// MPFR and check that no argument exceeds them):
//  - sin, cos: x = k pi/512 + y, |y| <= pi/1024 (2^-8.35). With S = sin(k pi/512),
//    C = cos(k pi/512) from the table (error 2^-107), R = S (1 + c) + C (y + s) where
//    c = cos y - 1, s = sin y - y. Either S = 0 or |S| >= sin(pi/512) >= 2|y| (to 2^-17),
//    so |S| <= 2R and |y| <= R (likewise C for the cosine). c has four roundings on
//    |c| <= 2^-17.7 and its product with S one more: 2 * 5 * 2^-53 * 2^-17.7 < 2^-67.4 of R.
//    The part of y's low word left out of s is below 2^-70.7 R; s is below 2^-26.6 |y| and
//    its roundings below 2^-77; the truncated series terms below 2^-82; C y is exact up to
//    2^-104; the reduced y is off by 2^-104 |y| + 2^-126. Total below 2^-67 R + 2^-126,
//    used as 2^-66 R + 2^-120.
//  - atan: z = n/d in [0, 1 + 2^-16] (x/1, or 1/x for |x| > 1), c = j/128 nearest,
//    t = (n - c d)/(d + c n) in double-double (2^-100 of z), |t| <= 2^-8,
//    R = atan(c) + atan t with R >= |t|. The odd series beyond t has five roundings on
//    |t^3/3| <= 2^-17.6 |t|, and is evaluated at a q within 2^-52 of t: 2^-67.1 R;
//    truncation 2^-83. pi/2 - R' for x > 1 has R >= pi/4 >= R'. Used as 2^-66 R.
//  - asin: atan(x / sqrt(1 - x^2)), or pi/2 - atan(sqrt(1 - x^2) / x) above 0.7071, with
//    1 - x^2 = (1 - x)(1 + x) exact to 2^-104 and its square root in double-double: the atan
//    bound.
#include "mechanism/elementary.h"

#include <cmath>
#include <limits>

#include "mechanism/double_double.h"
#include "mechanism/elementary_detail.h"
#include "mechanism/elementary_tables.h"
#include "mechanism/multi_precision.h"

namespace trimbol {
namespace elementary {
namespace {

// Below this, sin x, atan x and asin x round to x and cos x to 1: x^3/6 (x^3/3 for atan,
// x^2/2 for cos) is below a quarter of the gap next to x (next to 1).
constexpr double kTiny = 0x1p-27;
// Above this, atan x rounds to pi/2: 1/x < 2^-60 against pi/2 - kHalfPi.hi > 2^-54.
constexpr double kAtanFlat = 0x1p60;
// Small arguments of sin and cos (the model's), reduced with the three parts of pi/512: the
// step number stays below 2^15.
constexpr double kSmallLimit = 0x1p6;
// Moderate arguments of sin and cos, reduced with the four parts of pi/512: the step
// number stays below 2^29, so its products with the 24-bit parts are exact.
constexpr double kModerateLimit = 0x1p21;
constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+7;  // 512/pi
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to an integer.
constexpr double kRoundingShift = 0x1.8p52;
constexpr int kStepMask = 1023;  // 1024 steps of pi/512 in a turn
constexpr int kQuarterSteps = 256;
constexpr int kHalfSteps = 512;
// Above this, asin uses the complementary angle, so that both quotients stay below 1 + 2^-16.
constexpr double kAsinSwitch = 0.7071;
constexpr double kAtanStepsPerUnit = 128.0;

// Taylor coefficients: sin y - y and cos y - 1 for |y| <= pi/1024, atan t - t for |t| <= 2^-8.
constexpr double kSin3 = -1.0 / 6.0;
constexpr double kSin5 = 1.0 / 120.0;
constexpr double kSin7 = -1.0 / 5040.0;
constexpr double kCos2 = -0.5;
constexpr double kCos4 = 1.0 / 24.0;
constexpr double kCos6 = -1.0 / 720.0;
constexpr double kAtan3 = -1.0 / 3.0;
constexpr double kAtan5 = 1.0 / 5.0;
constexpr double kAtan7 = -1.0 / 7.0;
constexpr double kAtan9 = 1.0 / 9.0;

double RoundToInteger(double v) {
  return (v + kRoundingShift) - kRoundingShift;
}

DoubleDouble Negated(DoubleDouble a) {
  return {-a.hi, -a.lo};
}

// sin(j pi/512) for any j, from the quarter-turn table.
DoubleDouble SinStep(int j) {
  j &= kStepMask;
  const bool negative = j >= kHalfSteps;
  j &= kHalfSteps - 1;
  if (j > kQuarterSteps) j = kHalfSteps - j;
  const TableDoubleDouble t = kSinSteps[j];
  return negative ? DoubleDouble{-t.hi, -t.lo} : DoubleDouble{t.hi, t.lo};
}

// Cody-Waite: x - k pi/512 with pi/512 to 165 bits, exact to 2^-104 |y| + 2^-130.
Reduction ReduceModerate(double x) {
  const double k = RoundToInteger(x * kStepsPerRadian);
  const double a = x - k * kPiOver512Part1;  // exact (Sterbenz, or no bits lost)
  const DoubleDouble t = TwoSum(a, -(k * kPiOver512Part2));
  const DoubleDouble p = TwoProduct(k, kPiOver512Part3);
  const DoubleDouble u = TwoSum(t.hi, -p.hi);
  const double lo = ((t.lo + u.lo) - p.lo) - k * kPiOver512Part4;
  return {static_cast<int>(static_cast<long long>(k) & kStepMask), TwoSum(u.hi, lo)};
}

// The same with pi/512 to 143 bits and one product fewer: exact to 2^-104 |y| + 2^-135.
Reduction ReduceSmall(double x) {
  const double k = RoundToInteger(x * kStepsPerRadian);
  const double a = x - k * kPiOver512Small1;  // exact, as above
  const DoubleDouble p = TwoProductShort(kPiOver512Small2, k);
  const DoubleDouble u = TwoSum(a, -p.hi);
  const double lo = (u.lo - p.lo) - k * kPiOver512Small3;
  return {static_cast<int>(static_cast<long long>(k) & kStepMask), TwoSum(u.hi, lo)};
}

Reduction Reduce(double x) {
  const double ax = std::fabs(x);
  if (ax < kSmallLimit) return ReduceSmall(x);
  return ax < kModerateLimit ? ReduceModerate(x) : ReduceHuge(x);
}

struct SinCosApproximation {
  Approximation sin;
  Approximation cos;
};

// sin and cos of k pi/512 + y by the angle-sum formulas; inlined, so that Sin and Cos alone
// compute only their half.
[[gnu::always_inline]] inline SinCosApproximation SinCosReduced(const Reduction& r) {
  const DoubleDouble s = SinStep(r.k);
  const DoubleDouble c = SinStep(r.k + kQuarterSteps);
  const double yh = r.y.hi;
  const double yl = r.y.lo;
  const double y2 = yh * yh;
  const double sinRest = yh * y2 * (kSin3 + y2 * (kSin5 + y2 * kSin7));       // sin y - y
  const double cosRest = y2 * (kCos2 + y2 * (kCos4 + y2 * kCos6)) - yh * yl;  // cos y - 1

  const DoubleDouble cy = TwoProduct(c.hi, yh);
  const DoubleDouble sinSum = TwoSum(s.hi, cy.hi);
  const double sinLo =
      ((((sinSum.lo + s.lo) + cy.lo) + (c.hi * yl + c.lo * yh)) + s.hi * cosRest) + c.hi * sinRest;

  const DoubleDouble sy = TwoProduct(s.hi, yh);
  const DoubleDouble cosSum = TwoSum(c.hi, -sy.hi);
  const double cosLo =
      ((((cosSum.lo + c.lo) - sy.lo) - (s.hi * yl + s.lo * yh)) + c.hi * cosRest) - s.hi * sinRest;

  const DoubleDouble sinValue = FastTwoSum(sinSum.hi, sinLo);
  const DoubleDouble cosValue = FastTwoSum(cosSum.hi, cosLo);
  return {{sinValue, kSinCosRelativeError * std::fabs(sinValue.hi) + kReductionAbsoluteError},
          {cosValue, kSinCosRelativeError * std::fabs(cosValue.hi) + kReductionAbsoluteError}};
}

// atan c + atan(numerator/denominator) for c = j/128, |numerator/denominator| <= 2^-8.
DoubleDouble AtanSum(double j, DoubleDouble numerator, DoubleDouble denominator) {
  // t = q + rest/d as in Divide; the series beyond t takes q, which is within 2^-52 of t, so
  // that it runs beside the remainder.
  const double inverse = 1.0 / denominator.hi;
  const double q = numerator.hi * inverse;
  const double q2 = q * q;
  const double tail = q * q2 * ((kAtan3 + q2 * kAtan5) + (q2 * q2) * (kAtan7 + q2 * kAtan9));
  const DoubleDouble qd = TwoProduct(q, denominator.hi);
  const double rest = (((numerator.hi - qd.hi) - qd.lo) + numerator.lo) - q * denominator.lo;
  const DoubleDouble t = FastTwoSum(q, rest * inverse);
  const TableDoubleDouble a = kAtanSteps[static_cast<int>(j)];
  const DoubleDouble sum = TwoSum(a.hi, t.hi);
  return FastTwoSum(sum.hi, ((sum.lo + a.lo) + t.lo) + tail);
}

// atan(n/d) for 0 <= n/d <= 1 + 2^-16, given an estimate of n/d within 2^-40 of it, by
// atan z = atan c + atan t, c = j/128 nearest, t = (z - c)/(1 + z c) = (n - c d)/(d + c n).
DoubleDouble AtanOfRatio(DoubleDouble n, DoubleDouble d, double estimate) {
  const double j = RoundToInteger(estimate * kAtanStepsPerUnit);
  const double c = j / kAtanStepsPerUnit;  // eight bits at most: its products need no split
  const DoubleDouble cd = TwoProductShort(d.hi, c);
  const DoubleDouble cn = TwoProductShort(n.hi, c);
  const DoubleDouble top = TwoSum(n.hi, -cd.hi);
  const DoubleDouble numerator = TwoSum(top.hi, ((top.lo - cd.lo) + n.lo) - c * d.lo);
  const DoubleDouble bottom = TwoSum(d.hi, cn.hi);
  const DoubleDouble denominator = FastTwoSum(bottom.hi, ((bottom.lo + cn.lo) + d.lo) + c * n.lo);
  return AtanSum(j, numerator, denominator);
}

// The same for n/d = z <= 1: z - c is exact (both are multiples of z's last bit and
// |z - c| <= 2^-8 <= z, or c = 0), and 1 + z c cannot cancel.
DoubleDouble AtanOfAtMostOne(double z) {
  const double j = RoundToInteger(z * kAtanStepsPerUnit);
  const double c = j / kAtanStepsPerUnit;
  const DoubleDouble zc = TwoProductShort(z, c);
  const DoubleDouble one = FastTwoSum(1.0, zc.hi);
  return AtanSum(j, {z - c, 0.0}, FastTwoSum(one.hi, one.lo + zc.lo));
}

// The same for n/d = 1/x, x > 1: t = (1 - c x)/(x + c), where 1 - (c x).hi is exact (c x
// lies in [1/2, 2], or c = 0) and leaves at least the low part's magnitude.
DoubleDouble AtanOfInverse(double x) {
  const double j = RoundToInteger(kAtanStepsPerUnit / x);
  const double c = j / kAtanStepsPerUnit;
  const DoubleDouble cx = TwoProductShort(x, c);
  return AtanSum(j, FastTwoSum(1.0 - cx.hi, -cx.lo), FastTwoSum(x, c));
}

// pi/2 - a, for 0 <= a <= pi/4 + 2^-8.
DoubleDouble HalfPiMinus(DoubleDouble a) {
  const DoubleDouble d = FastTwoSum(kHalfPi.hi, -a.hi);
  return FastTwoSum(d.hi, (d.lo + kHalfPi.lo) - a.lo);
}

Approximation WithSignOf(double x, DoubleDouble magnitude, double relativeError) {
  const DoubleDouble v = x < 0.0 ? Negated(magnitude) : magnitude;
  return {v, relativeError * std::fabs(v.hi)};
}

// The double the approximation rounds to, if the whole interval rounds to it.
bool RoundsOneWay(const Approximation& a, double& out) {
  out = a.value.hi + (a.value.lo + a.error);
  return out == a.value.hi + (a.value.lo - a.error);
}

bool IsTinyOrSpecial(double ax) {
  return !(ax >= kTiny && ax <= std::numeric_limits<double>::max());
}

}  // namespace

Approximation SinApproximation(double x) {
  return SinCosReduced(Reduce(x)).sin;
}

Approximation CosApproximation(double x) {
  return SinCosReduced(Reduce(x)).cos;
}

Approximation AtanApproximation(double x) {
  const double ax = std::fabs(x);
  if (ax <= 1.0) return WithSignOf(x, AtanOfAtMostOne(ax), kAtanRelativeError);
  // atan x = pi/2 - atan(1/x).
  return WithSignOf(x, HalfPiMinus(AtanOfInverse(ax)), kAtanRelativeError);
}

Approximation AsinApproximation(double x) {
  const double ax = std::fabs(x);
  DoubleDouble rest;  // 1 - x^2
  if (ax <= 0.5) {
    const DoubleDouble square = TwoProduct(ax, ax);
    const DoubleDouble d = TwoSum(1.0, -square.hi);
    rest = FastTwoSum(d.hi, d.lo - square.lo);
  } else {
    const double below = 1.0 - ax;  // exact (Sterbenz)
    const DoubleDouble above = FastTwoSum(1.0, ax);
    const DoubleDouble product = TwoProduct(below, above.hi);
    rest = FastTwoSum(product.hi, product.lo + below * above.lo);
  }
  // asin x = atan(x / sqrt(1 - x^2)) = pi/2 - atan(sqrt(1 - x^2) / x). The estimate of the
  // quotient takes the rounded root, so that it need not wait for the root's correction.
  const double r = std::sqrt(rest.hi);
  const DoubleDouble rr = TwoProduct(r, r);
  const DoubleDouble root = {r, (((rest.hi - rr.hi) - rr.lo) + rest.lo) / (2.0 * r)};
  if (ax <= kAsinSwitch) {
    const DoubleDouble core = AtanOfRatio({ax, 0.0}, root, ax / r);
    return WithSignOf(x, core, kAtanRelativeError);
  }
  const DoubleDouble core = AtanOfRatio(root, {ax, 0.0}, r / ax);
  return WithSignOf(x, HalfPiMinus(core), kAtanRelativeError);
}

}  // namespace elementary

using elementary::Approximation;

double Sin(double x) {
  const double ax = std::fabs(x);
  if (elementary::IsTinyOrSpecial(ax)) return ax < elementary::kTiny ? x : x - x;
  double r;
  if (elementary::RoundsOneWay(elementary::SinApproximation(x), r)) return r;
  return elementary::SinAccurate(x);
}

double Cos(double x) {
  const double ax = std::fabs(x);
  if (elementary::IsTinyOrSpecial(ax)) return ax < elementary::kTiny ? 1.0 : x - x;
  double r;
  if (elementary::RoundsOneWay(elementary::CosApproximation(x), r)) return r;
  return elementary::CosAccurate(x);
}

SineCosine SinCos(double x) {
  const double ax = std::fabs(x);
  if (elementary::IsTinyOrSpecial(ax)) {
    return ax < elementary::kTiny ? SineCosine{x, 1.0} : SineCosine{x - x, x - x};
  }
  const elementary::SinCosApproximation a = elementary::SinCosReduced(elementary::Reduce(x));
  SineCosine r;
  if (!elementary::RoundsOneWay(a.sin, r.sin)) r.sin = elementary::SinAccurate(x);
  if (!elementary::RoundsOneWay(a.cos, r.cos)) r.cos = elementary::CosAccurate(x);
  return r;
}

double Atan(double x) {
  const double ax = std::fabs(x);
  if (std::isnan(x)) return x + x;
  if (ax < elementary::kTiny) return x;
  if (ax > elementary::kAtanFlat) return std::copysign(elementary::kHalfPi.hi, x);
  const Approximation a = elementary::AtanApproximation(x);
  double r;
  if (elementary::RoundsOneWay(a, r)) return r;
  return elementary::AtanAccurate(x, a.value.hi);
}

double Asin(double x) {
  const double ax = std::fabs(x);
  if (std::isnan(x)) return x + x;
  if (ax < elementary::kTiny) return x;
  if (ax >= 1.0) {
    if (ax == 1.0) return std::copysign(elementary::kHalfPi.hi, x);
    return std::numeric_limits<double>::quiet_NaN();
  }
  const Approximation a = elementary::AsinApproximation(x);
  double r;
  if (elementary::RoundsOneWay(a, r)) return r;
  return elementary::AsinAccurate(x, a.value.hi);
}

}  // namespace trimbol
