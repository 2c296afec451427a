#include "mechanism/derivatives.h"

#include <cmath>
#include <initializer_list>

#include "mechanism/constants.h"
#include "mechanism/solve_step_with.h"

namespace trimbol {

namespace {

using WideDual = Dual2Of<DoubleDoubleReal>;

// The derivatives of the wider evaluation, with the value of the double one.
void TakeDerivatives(Dual2& to, const WideDual& from) {
  to.d = from.d.ToDouble();
  to.dd = from.dd.ToDouble();
}

}  // namespace

StepDerivatives DerivativesAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  StepValues<Dual2> v = SolveAtCrankAngle<DualMath, Dual2>(s, fi, psiStar);
  bool wider = false;
  for (const Dual2* x : {&v.Psi, &v.Ksi, &v.Tetta, &v.Lt}) {
    wider = wider || x->nearLimit ||
            (std::isfinite(x->v) && !(std::isfinite(x->d) && std::isfinite(x->dd)));
  }
  // Within rounding of a limit, the doubles' derivatives may have no right digit left: those
  // of the exact crank angle's solution, from double-double, take their place.
  if (wider) {
    const StepValues<WideDual> w =
        SolveAtCrankAngle<DoubleDoubleDualMath, WideDual>(s, fi, psiStar);
    TakeDerivatives(v.Psi, w.Psi);
    TakeDerivatives(v.Ksi, w.Ksi);
    TakeDerivatives(v.Tetta, w.Tetta);
    TakeDerivatives(v.Lt, w.Lt);
  }
  return {FiniteOrNan(v.Psi), FiniteOrNan(v.Ksi), FiniteOrNan(v.Tetta), FiniteOrNan(v.Lt)};
}

StepDerivatives PreciseAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  const StepValues<WideDual> w = SolveAtCrankAngle<DoubleDoubleDualMath, WideDual>(s, fi, psiStar);
  const auto round = [](const WideDual& x) {
    return FiniteOrNan({x.v.ToDouble(), x.d.ToDouble(), x.dd.ToDouble(), x.nearLimit});
  };
  return {round(w.Psi), round(w.Ksi), round(w.Tetta), round(w.Lt)};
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
