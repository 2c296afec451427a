// The model's sine, cosine, arctangent and arcsine: each returns the double nearest to the
// exact value (ties to even) for every double argument, computed from +, -, *, / and sqrt
// alone, so the values, their texts and the frames are the same on every platform and
// C library. sin(+-inf), cos(+-inf) and asin outside [-1, 1] give x86's default NaN (the
// hardware's NaN would differ between processors); a NaN argument comes back as it is;
// signed zeros keep their sign.
#pragma once

#include <cmath>
#include <limits>

namespace trimbol {

// The NaN an invalid operation gives on x86: quiet, sign set.
inline double X86DefaultNan() {
  return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
}

double Sin(double x);
double Cos(double x);
double Atan(double x);
double Asin(double x);

// Sin(x) and Cos(x) with one argument reduction.
struct SineCosine {
  double sin = 0.0;
  double cos = 1.0;
};
SineCosine SinCos(double x);

// The functions above as a type, for the formulas written over a choice of them.
struct CorrectlyRoundedMath {
  static double Sqrt(double x) { return std::sqrt(x); }  // IEEE: correctly rounded everywhere
  static double Atan(double x) { return trimbol::Atan(x); }
  static double Asin(double x) { return trimbol::Asin(x); }
  static SineCosine SinCos(double x) { return trimbol::SinCos(x); }
};

}  // namespace trimbol
