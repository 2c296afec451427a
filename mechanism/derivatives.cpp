#include "mechanism/derivatives.h"

#include "mechanism/constants.h"
#include "mechanism/solve_step_with.h"

namespace trimbol {

StepDerivatives SolveStepDerivatives(const MechanismState& s, std::int32_t n, double psiStar) {
  const StepValues<Dual2> v = SolveStepValues<DualMath, Dual2>(s, n, psiStar);
  return {FiniteOrNan(v.Psi), FiniteOrNan(v.Ksi), FiniteOrNan(v.Tetta), FiniteOrNan(v.Lt)};
}

double CrankSpeed(double rpm) {
  return 2.0 * kPi * rpm / kSecondsPerMinute;
}

}  // namespace trimbol
