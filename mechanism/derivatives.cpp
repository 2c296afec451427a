#include "mechanism/derivatives.h"

#include "mechanism/constants.h"
#include "mechanism/solve_step_with.h"

namespace trimbol {

StepDerivatives DerivativesAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  const StepValues<Dual2> v = SolveAtCrankAngle<DualMath, Dual2>(s, fi, psiStar);
  return {FiniteOrNan(v.Psi), FiniteOrNan(v.Ksi), FiniteOrNan(v.Tetta), FiniteOrNan(v.Lt)};
}

StepDerivatives SolveStepDerivatives(const MechanismState& s, std::int32_t n, double psiStar) {
  return DerivativesAtCrankAngle(s, CrankAngleOfStep(n), psiStar);
}

Dual2 DerivativesOf(const StepDerivatives& d, ValueLabel label) {
  switch (label) {
    case ValueLabel::Psi:
      return d.Psi;
    case ValueLabel::Ksi:
      return d.Ksi;
    case ValueLabel::Tetta:
      return d.Tetta;
    case ValueLabel::Lt:
      return d.Lt;
    case ValueLabel::Fi:
      break;
  }
  return {0.0, 1.0, 0.0};
}

double CrankSpeed(double rpm) {
  return 2.0 * kPi * rpm / kSecondsPerMinute;
}

}  // namespace trimbol
