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
//  - asin: up to 0.75, asin(x0 + h) = c0 + c1 h + h^2 P(h) with x0 = j/256, |h| <= 2^-9,
//    c0, c1 double-doubles (2^-106) and P's ten coefficients doubles (2^-53 on terms below
//    2^-17.4 R). h^2 P is below 2^-17.4 R (c2 h^2 / asin x0 is largest at 0.75) and has
//    four roundings: 2^-68.4 R; truncation below 2^-80. Above 0.75, pi/2 - 2 asin s with
//    s = sqrt((1 - x)/2) = r + e in double-double and asin s = series(r) + e * slope(r), the
//    slope to 2^-17 (e is below 2^-53 r): the series' error times 2 asin s / R <= 1.7, 2^-67.6
//    R. Used as 2^-66 R.
#include "elementary/elementary.h"

#include <cmath>
#include <limits>

#include "elementary/double_double.h"
#include "elementary/elementary_detail.h"
#include "elementary/elementary_tables.h"
#include "elementary/multi_precision.h"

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
// asin's table covers [0, 0.75] in steps of 1/256; above, asin x = pi/2 - 2 asin s.
constexpr double kAsinTableEnd = 0.75;
constexpr double kAsinStepsPerUnit = 256.0;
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
  const TableDoubleDouble a = kAtanSteps[static_cast<int>(j)];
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

// pi/2 - a, for 0 <= a <= pi/4 + 2^-8.
[[gnu::always_inline]] inline DoubleDouble HalfPiMinus(DoubleDouble a) {
  const DoubleDouble d = FastTwoSum(kHalfPi.hi, -a.hi);
  return FastTwoSum(d.hi, (d.lo + kHalfPi.lo) - a.lo);
}

[[gnu::always_inline]] inline Approximation WithSignOf(double x, DoubleDouble magnitude,
                                                       double relativeError) {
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

// The fast paths, inlined into the functions (each calls one of them once per argument).
[[gnu::always_inline]] inline Approximation SinFast(double x) {
  return SinCosReduced(Reduce(x)).sin;
}

[[gnu::always_inline]] inline Approximation CosFast(double x) {
  return SinCosReduced(Reduce(x)).cos;
}

[[gnu::always_inline]] inline Approximation AtanFast(double x) {
  const double ax = std::fabs(x);
  if (ax <= 1.0) return WithSignOf(x, AtanOfAtMostOne(ax), kAtanRelativeError);
  // atan x = pi/2 - atan(1/x).
  return WithSignOf(x, HalfPiMinus(AtanOfInverse(ax)), kAtanRelativeError);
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

Approximation SinApproximation(double x) {
  return SinFast(x);
}

Approximation CosApproximation(double x) {
  return CosFast(x);
}

Approximation AtanApproximation(double x) {
  return AtanFast(x);
}

Approximation AsinApproximation(double x) {
  return AsinFast(x);
}

}  // namespace elementary

using elementary::Approximation;

namespace {
// sin and cos of a NaN or an infinity: the NaN itself, or x86's NaN for an infinity.
double Invalid(double x) {
  return std::isnan(x) ? x : X86DefaultNan();
}
}  // namespace

double Sin(double x) {
  const double ax = std::fabs(x);
  if (elementary::IsTinyOrSpecial(ax)) return ax < elementary::kTiny ? x : Invalid(x);
  double r;
  if (elementary::RoundsOneWay(elementary::SinFast(x), r)) return r;
  return elementary::SinAccurate(x);
}

double Cos(double x) {
  const double ax = std::fabs(x);
  if (elementary::IsTinyOrSpecial(ax)) return ax < elementary::kTiny ? 1.0 : Invalid(x);
  double r;
  if (elementary::RoundsOneWay(elementary::CosFast(x), r)) return r;
  return elementary::CosAccurate(x);
}

SineCosine SinCos(double x) {
  const double ax = std::fabs(x);
  if (elementary::IsTinyOrSpecial(ax)) {
    return ax < elementary::kTiny ? SineCosine{x, 1.0} : SineCosine{Invalid(x), Invalid(x)};
  }
  const elementary::SinCosApproximation a = elementary::SinCosReduced(elementary::Reduce(x));
  SineCosine r;
  if (!elementary::RoundsOneWay(a.sin, r.sin)) r.sin = elementary::SinAccurate(x);
  if (!elementary::RoundsOneWay(a.cos, r.cos)) r.cos = elementary::CosAccurate(x);
  return r;
}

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
