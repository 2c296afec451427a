#include "mechanism/solve_step.h"

#include <cmath>

#include "mechanism/elementary.h"
#include "mechanism/solve_step_with.h"

namespace trimbol {

double SliderDistance(const MechanismState& s, Rotation ksi) {
  const double dx = s.a1 - s.a2;
  const double dy = s.b1 - s.b2;
  const double n = 2.0 * (dx * ksi.cos + dy * ksi.sin);
  const double m = dx * dx + dy * dy - s.L4 * s.L4;
  return (std::sqrt(n * n - 4.0 * m) - n) / 2.0;
}

double LinkAngle(const MechanismState& s, double lt, Rotation ksi) {
  return LinkAngleWith<CorrectlyRoundedMath>(s, lt, ksi);
}

StepResult SolveStep(const MechanismState& s, std::int32_t n, double psiStar) {
  return SolveStepWith<CorrectlyRoundedMath>(s, n, psiStar);
}

}  // namespace trimbol
