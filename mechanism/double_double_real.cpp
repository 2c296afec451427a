#include "mechanism/double_double_real.h"

#include <cmath>
#include <limits>

#include "mechanism/elementary.h"
#include "mechanism/elementary_detail.h"
#include "mechanism/elementary_tables.h"
#include "mechanism/multi_precision.h"

namespace trimbol {
namespace {

using Precision = DoubleDoublePrecision;

// 128 fraction bits: 2^-108 of any result above 2^-20; a smaller one (the sine of a multiple
// of pi, say) is known to 2^-128 absolute, which is what the sums it enters need.
constexpr int kFractionWords = elementary::kPrecisionLevels[0];
// Below this the fast paths do not go; the series' next terms are below 2^-54 of x there.
constexpr double kTiny = 0x1p-27;

DoubleDoubleReal FromFixed(const elementary::FixedResult& r) {
  const elementary::DoubleDouble d = elementary::NearestDoubleDouble(r.value);
  return {d.hi, d.lo};
}
DoubleDoubleReal FromFast(const elementary::Approximation& a) {
  return {a.value.hi, a.value.lo};
}

const DoubleDoubleReal kHalfPi{elementary::kHalfPi.hi, elementary::kHalfPi.lo};

DoubleDoubleReal Nan() {
  return std::numeric_limits<double>::quiet_NaN();
}

// The functions of a double: sin and cos of a finite x, atan of |x| <= 2^60, asin of |x| <= 1/2.
template <Precision kPrecision>
DoubleDoubleReal SinOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(x) - x * x * x / 6.0;
  if constexpr (kPrecision == Precision::Full) {
    return FromFixed(elementary::SinFixed(x, kFractionWords));
  } else {
    return FromFast(elementary::SinApproximation(x));
  }
}
template <Precision kPrecision>
DoubleDoubleReal CosOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(1.0) - x * x / 2.0;
  if constexpr (kPrecision == Precision::Full) {
    return FromFixed(elementary::CosFixed(x, kFractionWords));
  } else {
    return FromFast(elementary::CosApproximation(x));
  }
}
template <Precision kPrecision>
DoubleDoubleReal AtanOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(x) - x * x * x / 3.0;
  if constexpr (kPrecision == Precision::Full) {
    return FromFixed(elementary::AtanFixed(x, Atan(x), kFractionWords));
  } else {
    return FromFast(elementary::AtanApproximation(x));
  }
}
template <Precision kPrecision>
DoubleDoubleReal AsinOf(double x) {
  if (std::fabs(x) < kTiny) return DoubleDoubleReal(x) + x * x * x / 6.0;
  if constexpr (kPrecision == Precision::Full) {
    return FromFixed(elementary::AsinFixed(x, Asin(x), kFractionWords));
  } else {
    return FromFast(elementary::AsinApproximation(x));
  }
}

// asin of |x| <= 1/2 with x = hi + lo: asin(hi) + lo / sqrt(1 - hi^2); lo's square is
// below 2^-106 of the result.
template <Precision kPrecision>
DoubleDoubleReal AsinSmall(DoubleDoubleReal x) {
  if (x.hi == 0.0) return x;
  return AsinOf<kPrecision>(x.hi) + x.lo / std::sqrt(1.0 - x.hi * x.hi);
}

}  // namespace

template <Precision kPrecision>
DoubleDoubleReal DoubleDoubleMathOf<kPrecision>::Sqrt(DoubleDoubleReal x) {
  if (!(x.hi > 0.0)) return x.hi == 0.0 ? DoubleDoubleReal(x.hi) : Nan();
  if (!std::isfinite(x.hi)) return x.hi;
  // One Newton step from the double root doubles its bits.
  const double s = std::sqrt(x.hi);
  const elementary::DoubleDouble square = elementary::TwoProduct(s, s);
  const DoubleDoubleReal rest = x - DoubleDoubleReal(square.hi, square.lo);
  return DoubleDoubleReal(s) + rest.hi / (2.0 * s);
}

template <Precision kPrecision>
DoubleDoubleReal DoubleDoubleMathOf<kPrecision>::Atan(DoubleDoubleReal x) {
  if (std::isnan(x.hi)) return x;
  const double ax = std::fabs(x.hi);
  if (ax > 0x1p60) {
    // pi/2 - 1/x, the next term 1/(3 x^3) below 2^-180.
    const DoubleDoubleReal r = kHalfPi - 1.0 / DoubleDoubleReal(ax, std::copysign(x.lo, 1.0));
    return x.hi < 0.0 ? -r : r;
  }
  // atan(hi + lo) = atan(hi) + lo / (1 + hi^2); the next term is below 2^-106 of the result.
  return AtanOf<kPrecision>(x.hi) + x.lo / (1.0 + x.hi * x.hi);
}

template <Precision kPrecision>
DoubleDoubleReal DoubleDoubleMathOf<kPrecision>::Asin(DoubleDoubleReal x) {
  if (std::isnan(x.hi)) return x;
  const bool negative = x.hi < 0.0;
  const DoubleDoubleReal ax = negative ? -x : x;
  if (ax > DoubleDoubleReal(1.0)) return Nan();
  if (!(ax > DoubleDoubleReal(0.5))) return AsinSmall<kPrecision>(x);
  // Near 1 the slope grows without bound: pi/2 - 2 asin(sqrt((1 - x)/2)), where 1 - x is
  // exact in double-double.
  const DoubleDoubleReal half = Sqrt((1.0 - ax) * 0.5);
  const DoubleDoubleReal r = kHalfPi - 2.0 * AsinSmall<kPrecision>(half);
  return negative ? -r : r;
}

template <Precision kPrecision>
DoubleDoubleSineCosine DoubleDoubleMathOf<kPrecision>::SinCos(DoubleDoubleReal x) {
  if (!std::isfinite(x.hi)) return {Nan(), Nan()};
  const DoubleDoubleReal s = SinOf<kPrecision>(x.hi);
  const DoubleDoubleReal c = CosOf<kPrecision>(x.hi);
  // sin(hi + lo) = s + c lo - s lo^2/2, cos(hi + lo) = c - s lo - c lo^2/2.
  const double half = 0.5 * x.lo * x.lo;
  return {s + (c.hi * x.lo - s.hi * half), c - (s.hi * x.lo + c.hi * half)};
}

template struct DoubleDoubleMathOf<Precision::Fast>;
template struct DoubleDoubleMathOf<Precision::Full>;

}  // namespace trimbol
