#include "mechanism/solve_step.h"

#include <cmath>

#include "elementary/elementary.h"
#include "mechanism/detail/solve_step_with.h"

namespace trimbol {

double SliderDistance(const MechanismState& s, Rotation ksi) {
  return SliderDistanceWith<CorrectlyRoundedMath>(s, ksi.cos, ksi.sin);
}

double LinkAngle(const MechanismState& s, double lt, Rotation ksi) {
  return LinkAngleWith<CorrectlyRoundedMath>(s, lt, ksi.cos, ksi.sin);
}

StepResult SolveStep(const MechanismState& s, std::int32_t n, double psiStar) {
  return SolveStepWith<CorrectlyRoundedMath>(s, n, psiStar);
}

}  // namespace trimbol
