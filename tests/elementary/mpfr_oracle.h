// The correctly rounded values the elementary functions must return, from MPFR.
#pragma once

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "elementary/elementary.h"

namespace trimbol::testing_mpfr {

enum class Function { Sin, Cos, Atan, Asin };
inline constexpr Function kFunctions[] = {Function::Sin, Function::Cos, Function::Atan,
                                          Function::Asin};

inline const char* NameOf(Function f) {
  switch (f) {
    case Function::Sin:
      return "sin";
    case Function::Cos:
      return "cos";
    case Function::Atan:
      return "atan";
    case Function::Asin:
      return "asin";
  }
  return "?";
}

// The model's own f(x).
inline double Ours(Function f, double x) {
  switch (f) {
    case Function::Sin:
      return trimbol::Sin(x);
    case Function::Cos:
      return trimbol::Cos(x);
    case Function::Atan:
      return trimbol::Atan(x);
    case Function::Asin:
      return trimbol::Asin(x);
  }
  return x;
}

// f(x) in MPFR at the given precision, rounded to nearest; returns MPFR's ternary value.
inline int Evaluate(Function f, mpfr_t v, double x) {
  mpfr_set_d(v, x, MPFR_RNDN);
  switch (f) {
    case Function::Sin:
      return mpfr_sin(v, v, MPFR_RNDN);
    case Function::Cos:
      return mpfr_cos(v, v, MPFR_RNDN);
    case Function::Atan:
      return mpfr_atan(v, v, MPFR_RNDN);
    case Function::Asin:
      return mpfr_asin(v, v, MPFR_RNDN);
  }
  return 0;
}

// The double nearest to f(x), subnormal results included.
inline double CorrectlyRounded(Function f, double x) {
  const mpfr_exp_t emin = mpfr_get_emin();
  const mpfr_exp_t emax = mpfr_get_emax();
  // The exponent range of doubles, so that mpfr_subnormalize rounds as a double would.
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  mpfr_t v;
  mpfr_init2(v, 53);
  const int ternary = Evaluate(f, v, x);
  mpfr_subnormalize(v, ternary, MPFR_RNDN);
  const double r = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return r;
}

// Same double, every NaN alike.
inline bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace trimbol::testing_mpfr
