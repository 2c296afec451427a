#include "elementary/double_double_real.h"

#include <cmath>
#include <limits>

#include "elementary/detail/elementary_tables.h"
#include "elementary/detail/multi_precision.h"
#include "elementary/elementary.h"

namespace trimbol {
namespace {

// 128 fraction bits: 2^-108 of any result above 2^-20; a smaller one (the sine of a multiple
// of pi, say) is known to 2^-128 absolute, which is what the sums it enters need.
constexpr int kFractionWords = elementary::kPrecisionLevels[0];
// Below this the series' next terms are below 2^-106 of x.
constexpr double kTiny = 0x1p-27;

DoubleDoubleReal FromFixed(const elementary::FixedResult& r) {
  const elementary::DoubleDouble d = elementary::NearestDoubleDouble(r.value);
  return {d.hi, d.lo};
}

const DoubleDoubleReal kHalfPi{elementary::kHalfPi.hi, elementary::kHalfPi.lo};

DoubleDoubleReal Nan() {
  return std::numeric_limits<double>::quiet_NaN();
}

// The functions of a double: sin and cos of a finite x, atan of |x| <= 2^60, asin of |x| <= 1/2.
DoubleDoubleReal SinOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(x) - x * x * x / 6.0;
  return FromFixed(elementary::SinFixed(x, kFractionWords));
}
DoubleDoubleReal CosOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(1.0) - x * x / 2.0;
  return FromFixed(elementary::CosFixed(x, kFractionWords));
}
DoubleDoubleReal AtanOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(x) - x * x * x / 3.0;
  return FromFixed(elementary::AtanFixed(x, Atan(x), kFractionWords));
}
DoubleDoubleReal AsinOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(x) + x * x * x / 6.0;
  return FromFixed(elementary::AsinFixed(x, Asin(x), kFractionWords));
}

// asin of |x| <= 1/2 with x = hi + lo: asin(hi) + lo / sqrt(1 - hi^2); lo's square is
// below 2^-106 of the result.
DoubleDoubleReal AsinSmall(DoubleDoubleReal x) {
  if (x.hi == 0.0) return x;
  return AsinOf(x.hi) + x.lo / std::sqrt(1.0 - x.hi * x.hi);
}

}  // namespace

DoubleDoubleReal DoubleDoubleMath::Sqrt(DoubleDoubleReal x) {
  if (!(x.hi > 0.0)) return x.hi == 0.0 ? DoubleDoubleReal(x.hi) : Nan();
  if (!std::isfinite(x.hi)) return x.hi;
  // One Newton step from the double root doubles its bits.
  const double s = std::sqrt(x.hi);
  const elementary::DoubleDouble square = elementary::TwoProduct(s, s);
  const DoubleDoubleReal rest = x - DoubleDoubleReal(square.hi, square.lo);
  return DoubleDoubleReal(s) + rest.hi / (2.0 * s);
}

DoubleDoubleReal DoubleDoubleMath::Atan(DoubleDoubleReal x) {
  if (std::isnan(x.hi)) return x;
  const double ax = std::fabs(x.hi);
  if (ax > 0x1p60) {
    // pi/2 - 1/x, the next term 1/(3 x^3) below 2^-180.
    const DoubleDoubleReal r = kHalfPi - 1.0 / DoubleDoubleReal(ax, std::copysign(x.lo, 1.0));
    return x.hi < 0.0 ? -r : r;
  }
  // atan(hi + lo) = atan(hi) + lo / (1 + hi^2); the next term is below 2^-106 of the result.
  return AtanOf(x.hi) + x.lo / (1.0 + x.hi * x.hi);
}

DoubleDoubleReal DoubleDoubleMath::Asin(DoubleDoubleReal x) {
  if (std::isnan(x.hi)) return x;
  const bool negative = x.hi < 0.0;
  const DoubleDoubleReal ax = negative ? -x : x;
  if (ax > DoubleDoubleReal(1.0)) return Nan();
  if (!(ax > DoubleDoubleReal(0.5))) return AsinSmall(x);
  // Near 1 the slope grows without bound: pi/2 - 2 asin(sqrt((1 - x)/2)), where 1 - x is
  // exact in double-double.
  const DoubleDoubleReal half = Sqrt((1.0 - ax) * 0.5);
  const DoubleDoubleReal r = kHalfPi - 2.0 * AsinSmall(half);
  return negative ? -r : r;
}

DoubleDoubleSineCosine DoubleDoubleMath::SinCos(DoubleDoubleReal x) {
  if (!std::isfinite(x.hi)) return {Nan(), Nan()};
  const DoubleDoubleReal s = SinOf(x.hi);
  const DoubleDoubleReal c = CosOf(x.hi);
  // sin(hi + lo) = s + c lo - s lo^2/2, cos(hi + lo) = c - s lo - c lo^2/2, the products
  // with lo exact: near a multiple of pi/2 the result is far smaller than lo's term.
  const double half = 0.5 * x.lo * x.lo;
  const elementary::DoubleDouble clo = elementary::TwoProduct(c.hi, x.lo);
  const elementary::DoubleDouble slo = elementary::TwoProduct(s.hi, x.lo);
  return {s + DoubleDoubleReal(clo.hi, clo.lo + (c.lo * x.lo - s.hi * half)),
          c - DoubleDoubleReal(slo.hi, slo.lo + (s.lo * x.lo + c.hi * half))};
}

}  // namespace trimbol
