// The closed-form solution again, written from the formulas in MPFR at 512 bits, with its
// derivatives by central differences 2^-150 apart: an independent evaluation of the exact
// values and derivatives at any double crank angle, singular positions included.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <utility>

#include "mechanism/constants.h"
#include "mechanism/mechanism_state.h"

namespace trimbol::testing_mpfr {

inline constexpr mpfr_prec_t kSolutionBits = 512;
// The central differences' step: their error, h^2 times the third derivative, and the
// rounding, 2^-512 / h^2, are both far below a double's last bit.
inline constexpr long kStepExponent = -150;

// An MPFR number with value semantics, at kSolutionBits.
class Real {
 public:
  Real() { mpfr_init2(x_, kSolutionBits); }
  Real(double v) : Real() { mpfr_set_d(x_, v, MPFR_RNDN); }  // NOLINT: used as a number
  Real(const Real& o) : Real() { mpfr_set(x_, o.x_, MPFR_RNDN); }
  Real& operator=(const Real& o) {
    mpfr_set(x_, o.x_, MPFR_RNDN);
    return *this;
  }
  ~Real() { mpfr_clear(x_); }

  double ToDouble() const { return mpfr_get_d(x_, MPFR_RNDN); }
  bool IsNan() const { return mpfr_nan_p(x_) != 0; }
  mpfr_ptr get() { return x_; }
  mpfr_srcptr get() const { return x_; }

  template <class F>
  static Real Apply(F f, const Real& a) {
    Real r;
    f(r.x_, a.x_, MPFR_RNDN);
    return r;
  }
  template <class F>
  static Real Apply(F f, const Real& a, const Real& b) {
    Real r;
    f(r.x_, a.x_, b.x_, MPFR_RNDN);
    return r;
  }

 private:
  mpfr_t x_;
};

inline Real operator+(const Real& a, const Real& b) {
  return Real::Apply(mpfr_add, a, b);
}
inline Real operator-(const Real& a, const Real& b) {
  return Real::Apply(mpfr_sub, a, b);
}
inline Real operator*(const Real& a, const Real& b) {
  return Real::Apply(mpfr_mul, a, b);
}
inline Real operator/(const Real& a, const Real& b) {
  return Real::Apply(mpfr_div, a, b);
}
inline Real operator-(const Real& a) {
  return Real::Apply(mpfr_neg, a);
}
inline bool operator>(const Real& a, const Real& b) {
  return mpfr_greater_p(a.get(), b.get()) != 0;
}
inline Real Sin(const Real& a) {
  return Real::Apply(mpfr_sin, a);
}
inline Real Cos(const Real& a) {
  return Real::Apply(mpfr_cos, a);
}
inline Real Atan(const Real& a) {
  return Real::Apply(mpfr_atan, a);
}
inline Real Asin(const Real& a) {
  return Real::Apply(mpfr_asin, a);
}
inline Real Sqrt(const Real& a) {
  return Real::Apply(mpfr_sqrt, a);
}

struct ExactValues {
  Real Psi, Ksi, Tetta, Lt;
  // The arcsine's argument: the coupler folds over where it reaches +-1.
  Real sinKsi;
};

// The formulas with real arithmetic, psi* = 0, pi the double the model uses. NaN where the
// exact solution does not exist (a negative radicand, an arcsine's argument beyond +-1).
inline ExactValues SolveExactly(const MechanismState& s, const Real& fi) {
  const Real pi = kPi;
  const Real L1 = s.L1, L2 = s.L2, L3 = s.L3, L4 = s.L4;
  const Real u = -L1 * Cos(fi) - L2 * Cos(pi);
  const Real v = -L1 * Sin(fi) - L2 * Sin(pi);
  const Real k = (u * u + v * v + L2 * L2 - L3 * L3) / (Real(2) * L2);
  const Real t = (v + Sqrt(v * v - k * k + u * u)) / (u + k);
  ExactValues r;
  r.Psi = Real(2) * Atan(t);
  r.sinKsi = (L2 * Cos(r.Psi) - u) / L3;
  r.Ksi = Asin(r.sinKsi);
  const Real dx = Real(s.a1) - Real(s.a2), dy = Real(s.b1) - Real(s.b2);
  const Real n = Real(2) * (dx * Cos(r.Ksi) + dy * Sin(r.Ksi));
  const Real m = dx * dx + dy * dy - L4 * L4;
  r.Lt = (Sqrt(n * n - Real(4) * m) - n) / Real(2);
  const Real ratio = (r.Lt * Sin(r.Ksi) + dy) / (r.Lt * Cos(r.Ksi) + dx);
  r.Tetta = ratio > Real(0) ? Atan(ratio) : Atan(ratio) + pi;
  return r;
}

// A value with its first and second derivatives by Fi, rounded to double.
struct ExactDerivatives {
  double v = 0.0, d = 0.0, dd = 0.0;
};
struct ExactStep {
  ExactDerivatives Psi, Ksi, Tetta, Lt;
};

inline ExactStep SolveExactlyWithDerivatives(const MechanismState& s, double fi) {
  Real h;
  mpfr_set_ui_2exp(h.get(), 1, kStepExponent, MPFR_RNDN);
  const Real x = fi;
  const ExactValues at = SolveExactly(s, x);
  const ExactValues before = SolveExactly(s, x - h);
  const ExactValues after = SolveExactly(s, x + h);
  const auto of = [&](Real ExactValues::* value) {
    const Real& f0 = at.*value;
    const Real& fm = before.*value;
    const Real& fp = after.*value;
    const Real d = (fp - fm) / (Real(2) * h);
    const Real dd = (fp - Real(2) * f0 + fm) / (h * h);
    return ExactDerivatives{f0.ToDouble(), d.ToDouble(), dd.ToDouble()};
  };
  return {of(&ExactValues::Psi), of(&ExactValues::Ksi), of(&ExactValues::Tetta),
          of(&ExactValues::Lt)};
}

}  // namespace trimbol::testing_mpfr
