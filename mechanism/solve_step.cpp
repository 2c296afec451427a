// Every operation keeps the order and grouping of the kinematic formulas: the value texts
// show 15 digits, and a regrouped sum can change the last of them.
#include "mechanism/solve_step.h"

#include <cmath>

#include "mechanism/constants.h"

namespace trimbol {

double SliderDistance(const MechanismState& s, Rotation ksi) {
  const double dx = s.a1 - s.a2;
  const double dy = s.b1 - s.b2;
  const double n = 2.0 * (dx * ksi.cos + dy * ksi.sin);
  const double m = dx * dx + dy * dy - s.L4 * s.L4;
  return (std::sqrt(n * n - 4.0 * m) - n) / 2.0;
}

double LinkAngle(const MechanismState& s, double lt, Rotation ksi) {
  const double r = (lt * ksi.sin + (s.b1 - s.b2)) / (lt * ksi.cos + (s.a1 - s.a2));
  // A NaN r fails the test and stays NaN after the addition.
  return r > 0.0 ? std::atan(r) : std::atan(r) + kPi;
}

StepResult SolveStep(const MechanismState& s, std::int32_t n, double psiStar) {
  StepResult r;
  r.Fi = static_cast<double>(n) * kCrankPi / kDegreesPerHalfTurn;
  const double cosFi = std::cos(r.Fi);
  const double sinFi = std::sin(r.Fi);
  r.A = {s.L1 * cosFi, s.L1 * sinFi};

  const double u = -s.L1 * cosFi - s.L2 * std::cos(kPi - psiStar);
  const double v = -s.L1 * sinFi - s.L2 * std::sin(kPi - psiStar);
  const double k = (((-(s.L3 * s.L3) + u * u) + v * v) + s.L2 * s.L2) / (2.0 * s.L2);
  const double t = (v + std::sqrt((v * v - k * k) + u * u)) / (u + k);
  r.Psi = 2.0 * std::atan(t);

  const double cosPsi = std::cos(r.Psi);
  const double sinPsi = std::sin(r.Psi);
  r.Ksi = std::asin((s.L2 * cosPsi - u) / s.L3);
  r.B = {s.a1 + s.L2 * cosPsi, s.b1 + s.L2 * sinPsi};

  const Rotation ksi = Rotation::By(r.Ksi);
  r.Lt = SliderDistance(s, ksi);
  r.Tetta = LinkAngle(s, r.Lt, ksi);
  // C lies along Psi although Lt was found along Ksi: the slider point is placed so.
  r.C = {s.a1 + r.Lt * cosPsi, s.b1 + r.Lt * sinPsi};
  return r;
}

}  // namespace trimbol
