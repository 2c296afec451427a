// The closed-form solution written over its elementary functions and its number type: the
// model instantiates it with the correctly rounded functions on doubles (and, for a step
// holding NaNs, over X86Double); the derivative pass with dual numbers; the tests also with
// the C library's functions and with recorders. Every operation keeps the order and grouping
// of the kinematic formulas: the value texts show 15 digits, and a regrouped sum can change
// the last of them. A number type that carries derivatives may take a form of a step that is
// the same function but keeps its digits near a limit (the hooks below); plain numbers never.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "mechanism/constants.h"
#include "mechanism/detail/x86_nan.h"
#include "mechanism/solve_step.h"

namespace trimbol {

// The values of one step in a number type T.
template <class T>
struct StepValues {
  T Fi, Psi, Ksi, Lt, Tetta;
  T Ax, Ay, Bx, By, Cx, Cy;
};

// Lets a number type that watches for limits (the duals) mark a difference that cancels to
// near zero; terms() gives the size of the terms it is the difference of. Nothing for plain
// numbers.
template <class Math, class T, class Terms>
T Noted(T difference, Terms terms) {
  if constexpr (requires { Math::NoteCancellation(difference, terms()); }) {
    Math::NoteCancellation(difference, terms());
  }
  return difference;
}

// The same for a radicand: a number type may also mark one too near zero to know its sign.
template <class Math, class T, class Terms>
T NotedRadicand(T radicand, Terms terms) {
  if constexpr (requires { Math::NoteRadicand(radicand, terms()); }) {
    Math::NoteRadicand(radicand, terms());
    return radicand;
  } else {
    return Noted<Math>(radicand, terms);
  }
}

template <class T>
T Abs(const T& x) {
  return x > 0.0 ? x : -x;
}

// asin x, where cosine() gives the cosine of the result up to its sign: the coupler's other
// component over its length. A number type that carries derivatives takes it near x = +-1,
// where the slope 1/sqrt(1 - x^2) would lose every digit to cancellation.
template <class Math, class T, class Cosine>
T AsinOf(const T& x, Cosine cosine) {
  if constexpr (requires { Math::Asin(x, cosine()); }) {
    return Math::Asin(x, cosine());
  } else {
    return Math::Asin(x);
  }
}

// The larger root Lt, with the direction ksi given by its cosine and sine.
template <class Math, class T>
T SliderDistanceWith(const MechanismState& s, const T& ksiCos, const T& ksiSin) {
  const double dx = s.a1 - s.a2;
  const double dy = s.b1 - s.b2;
  const T n = 2.0 * (dx * ksiCos + dy * ksiSin);
  const double m = dx * dx + dy * dy - s.L4 * s.L4;
  const T root =
      Math::Sqrt(NotedRadicand<Math>(n * n - 4.0 * m, [&] { return n * n + 4.0 * std::fabs(m); }));
  return Noted<Math>(root - n, [&] { return root + Abs(n); }) / 2.0;
}

// atan(num / den). A number type that carries derivatives takes them from num and den, so
// that they hold where den is near zero (even zero) and the quotient's own would overflow.
template <class Math, class T>
T AtanOfQuotient(const T& num, const T& den) {
  if constexpr (requires { Math::AtanOfQuotient(num, den); }) {
    return Math::AtanOfQuotient(num, den);
  } else {
    return Math::Atan(num / den);
  }
}

// atan T with T = (V + root) / (U + K), the half-angle tangent of Psi. A number type that
// carries derivatives may take T as (U - K) / (root - V), the same number where both exist
// (their product of cross terms is D - V^2 = U^2 - K^2): with V < 0 the first form's
// numerator cancels, and where U + K is near zero both of its parts do.
template <class Math, class T>
T HalfAngleOf(const T& u, const T& v, const T& k, const T& root) {
  if constexpr (requires { Math::HalfAngle(u, v, k, root); }) {
    return Math::HalfAngle(u, v, k, root);
  } else {
    return AtanOfQuotient<Math>(v + root, u + k);
  }
}

template <class Math, class T>
T LinkAngleWith(const MechanismState& s, const T& lt, const T& ksiCos, const T& ksiSin) {
  const T num = lt * ksiSin + (s.b1 - s.b2);
  const T den = lt * ksiCos + (s.a1 - s.a2);
  const T angle = AtanOfQuotient<Math>(num, den);
  // A NaN ratio fails the test and stays NaN after the addition.
  return num / den > 0.0 ? angle : angle + kPi;
}

// The model's crank angle at step n [rad].
inline double CrankAngleOfStep(std::int32_t n) {
  return static_cast<double>(n) * kCrankPi / kDegreesPerHalfTurn;
}

// Math provides Sqrt, Atan, Asin and SinCos for T (SinCos also for double). The crank angle
// may lie between steps.
template <class Math, class T>
StepValues<T> SolveAtCrankAngle(const MechanismState& s, double crank, double psiStar) {
  StepValues<T> r;
  if constexpr (requires { T::Variable(crank); }) {
    r.Fi = T::Variable(crank);
  } else {
    r.Fi = crank;
  }
  const auto fi = Math::SinCos(r.Fi);
  r.Ax = s.L1 * fi.cos;
  r.Ay = s.L1 * fi.sin;

  const double theta = kPi - psiStar;
  const auto star = Math::SinCos(theta);
  T u = -s.L1 * fi.cos - s.L2 * star.cos;
  T v = -s.L1 * fi.sin - s.L2 * star.sin;
  T k = (((-(s.L3 * s.L3) + u * u) + v * v) + s.L2 * s.L2) / (2.0 * s.L2);
  T radicand =
      NotedRadicand<Math>((v * v - k * k) + u * u, [&] { return (v * v + k * k) + u * u; });
  // A number type that carries derivatives may take these as the same functions in a form
  // whose digits hold where they cancel.
  if constexpr (requires { Math::Closure(s, r.Fi, theta, u, v, k, radicand); }) {
    Math::Closure(s, r.Fi, theta, u, v, k, radicand);
  }
  const T root = Math::Sqrt(radicand);
  r.Psi = 2.0 * HalfAngleOf<Math>(u, v, k, root);

  const auto psi = Math::SinCos(r.Psi);
  r.Ksi = AsinOf<Math>((s.L2 * psi.cos - u) / s.L3, [&] { return (s.L2 * psi.sin - v) / s.L3; });
  r.Bx = s.a1 + s.L2 * psi.cos;
  r.By = s.b1 + s.L2 * psi.sin;

  const auto ksi = Math::SinCos(r.Ksi);
  r.Lt = SliderDistanceWith<Math>(s, ksi.cos, ksi.sin);
  r.Tetta = LinkAngleWith<Math>(s, r.Lt, ksi.cos, ksi.sin);
  // C lies along Psi although Lt was found along Ksi: the slider point is placed so.
  r.Cx = s.a1 + r.Lt * psi.cos;
  r.Cy = s.b1 + r.Lt * psi.sin;
  return r;
}

template <class Math, class T>
StepValues<T> SolveStepValues(const MechanismState& s, std::int32_t n, double psiStar) {
  return SolveAtCrankAngle<Math, T>(s, CrankAngleOfStep(n), psiStar);
}

template <class T>
bool HoldsNan(const StepValues<T>& v) {
  bool nan = false;
  for (const T& x : {v.Fi, v.Psi, v.Ksi, v.Lt, v.Tetta, v.Ax, v.Ay, v.Bx, v.By, v.Cx, v.Cy}) {
    nan = nan || std::isnan(x);
  }
  return nan;
}

template <class Math>
StepResult SolveStepWith(const MechanismState& s, std::int32_t n, double psiStar) {
  StepValues<double> v = SolveStepValues<Math, double>(s, n, psiStar);
  // The NaNs' signs as x86 makes them, whatever the processor; ordinary steps never pay.
  if (HoldsNan(v)) {
    const StepValues<X86Double> x = SolveStepValues<X86NanMath<Math>, X86Double>(s, n, psiStar);
    v = {x.Fi.v, x.Psi.v, x.Ksi.v, x.Lt.v, x.Tetta.v, x.Ax.v,
         x.Ay.v, x.Bx.v,  x.By.v,  x.Cx.v, x.Cy.v};
  }
  StepResult r;
  r.Fi = v.Fi;
  r.Psi = v.Psi;
  r.Ksi = v.Ksi;
  r.Lt = v.Lt;
  r.Tetta = v.Tetta;
  r.A = {v.Ax, v.Ay};
  r.B = {v.Bx, v.By};
  r.C = {v.Cx, v.Cy};
  return r;
}

}  // namespace trimbol
