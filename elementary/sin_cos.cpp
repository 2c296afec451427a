// sin and cos, correctly rounded.
//
// Fast path, error bound relative to the result R: x = k pi/512 + y, |y| <= pi/1024 (2^-8.35). With
// S = sin(k pi/512), C = cos(k pi/512) from the table (error 2^-107), R = S (1 + c) + C (y + s)
// where c = cos y - 1, s = sin y - y. Either S = 0 or |S| >= sin(pi/512) >= 2|y| (to 2^-17), so |S|
// <= 2R and |y| <= R (likewise C for the cosine). c has four roundings on |c| <= 2^-17.7 and its
// product with S one more: 2 * 5 * 2^-53 * 2^-17.7 < 2^-67.4 of R. The part of y's low word left
// out of s is below 2^-70.7 R; s is below 2^-26.6 |y| and its roundings below 2^-77; the truncated
// series terms below 2^-82; C y is exact up to 2^-104; the reduced y is off by 2^-104 |y| + 2^-126.
// Total below 2^-67 R + 2^-126, used as 2^-66 R + 2^-120.

#include "elementary/elementary.h"

#include <cmath>

#include "elementary/detail/double_double.h"
#include "elementary/detail/elementary_detail.h"
#include "elementary/detail/elementary_tables.h"
#include "elementary/detail/fast_path.h"
#include "elementary/detail/multi_precision.h"
#include "elementary/detail/reduction.h"

namespace trimbol {
namespace elementary {
namespace {

// Taylor coefficients: sin y - y and cos y - 1 for |y| <= pi/1024.
constexpr double kSin3 = -1.0 / 6.0;
constexpr double kSin5 = 1.0 / 120.0;
constexpr double kSin7 = -1.0 / 5040.0;
constexpr double kCos2 = -0.5;
constexpr double kCos4 = 1.0 / 24.0;
constexpr double kCos6 = -1.0 / 720.0;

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

[[gnu::always_inline]] inline Approximation SinFast(double x) {
  return SinCosReduced(Reduce(x)).sin;
}

[[gnu::always_inline]] inline Approximation CosFast(double x) {
  return SinCosReduced(Reduce(x)).cos;
}

}  // namespace

Approximation SinApproximation(double x) {
  return SinFast(x);
}

Approximation CosApproximation(double x) {
  return CosFast(x);
}

}  // namespace elementary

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

}  // namespace trimbol
