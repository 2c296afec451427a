#include "mechanism/solve_step.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "elementary/elementary.h"
#include "elementary/exact_arithmetic.h"
#include "mechanism/detail/solve_step_with.h"

namespace trimbol {

double SliderDistance(const MechanismState& s, Rotation ksi) {
  return SliderDistanceWith<CorrectlyRoundedMath>(s, ksi.cos, ksi.sin);
}

double LinkAngle(const MechanismState& s, double lt, Rotation ksi) {
  return LinkAngleWith<CorrectlyRoundedMath>(s, lt, ksi.cos, ksi.sin);
}

namespace {

// A build that fuses multiply-adds in the formulas would print other digits: refused at the
// first step, as the compiler cannot tell.
void RefuseFusedProducts() {
  static const bool sound = ProductsRoundBeforeSums();
  if (sound) return;
  std::fputs(
      "trimbol: this build fuses multiply-adds, which changes the values; build it with "
      "-ffp-contract=off (as its CMake build does)\n",
      stderr);
  std::abort();
}

}  // namespace

StepResult SolveStep(const MechanismState& s, std::int32_t n, double psiStar) {
  RefuseFusedProducts();
  return SolveStepWith<CorrectlyRoundedMath>(s, n, psiStar);
}

}  // namespace trimbol
