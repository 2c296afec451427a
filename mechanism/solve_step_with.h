// The closed-form solution written over its elementary functions: the model instantiates it
// with the correctly rounded ones; the tests also with the C library's and with recorders.
// Every operation keeps the order and grouping of the kinematic formulas: the value texts
// show 15 digits, and a regrouped sum can change the last of them.
#pragma once

#include <cmath>
#include <cstdint>

#include "mechanism/constants.h"
#include "mechanism/solve_step.h"

namespace trimbol {

// Math provides Atan, Asin and SinCos (returning SineCosine).
template <class Math>
double LinkAngleWith(const MechanismState& s, double lt, Rotation ksi) {
  const double r = (lt * ksi.sin + (s.b1 - s.b2)) / (lt * ksi.cos + (s.a1 - s.a2));
  // A NaN r fails the test and stays NaN after the addition.
  return r > 0.0 ? Math::Atan(r) : Math::Atan(r) + kPi;
}

template <class Math>
StepResult SolveStepWith(const MechanismState& s, std::int32_t n, double psiStar) {
  StepResult r;
  r.Fi = static_cast<double>(n) * kCrankPi / kDegreesPerHalfTurn;
  const SineCosine fi = Math::SinCos(r.Fi);
  r.A = {s.L1 * fi.cos, s.L1 * fi.sin};

  const SineCosine star = Math::SinCos(kPi - psiStar);
  const double u = -s.L1 * fi.cos - s.L2 * star.cos;
  const double v = -s.L1 * fi.sin - s.L2 * star.sin;
  const double k = (((-(s.L3 * s.L3) + u * u) + v * v) + s.L2 * s.L2) / (2.0 * s.L2);
  const double t = (v + std::sqrt((v * v - k * k) + u * u)) / (u + k);
  r.Psi = 2.0 * Math::Atan(t);

  const SineCosine psi = Math::SinCos(r.Psi);
  r.Ksi = Math::Asin((s.L2 * psi.cos - u) / s.L3);
  r.B = {s.a1 + s.L2 * psi.cos, s.b1 + s.L2 * psi.sin};

  const Rotation ksi = Rotation::Of(Math::SinCos(r.Ksi));
  r.Lt = SliderDistance(s, ksi);
  r.Tetta = LinkAngleWith<Math>(s, r.Lt, ksi);
  // C lies along Psi although Lt was found along Ksi: the slider point is placed so.
  r.C = {s.a1 + r.Lt * psi.cos, s.b1 + r.Lt * psi.sin};
  return r;
}

}  // namespace trimbol
