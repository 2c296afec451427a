#include "mechanism/derivatives.h"

#include <cmath>
#include <limits>

#include "mechanism/constants.h"
#include "mechanism/detail/solve_step_with.h"

namespace trimbol {

namespace {

using WideDual = Dual2Of<DoubleDoubleReal>;

// A value with the derivatives of a dual, in doubles.
Dual2 Rounded(const WideDual& x, double value) {
  return FiniteOrNan({value, x.d.ToDouble(), x.dd.ToDouble(), x.nearLimit});
}
Dual2 Rounded(const Dual2& x, double value) {
  return FiniteOrNan({value, x.d, x.dd, x.nearLimit});
}

}  // namespace

StepDerivatives DerivativesAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  // The values are the solution's own; the duals may take other forms of the same function
  // near a limit (see solve_step_with.h), and double-double within rounding of it.
  const StepValues<double> v = SolveAtCrankAngle<CorrectlyRoundedMath, double>(s, fi, psiStar);
  const StepValues<Dual2> d = SolveAtCrankAngle<DualMath, Dual2>(s, fi, psiStar);
  if (!(d.Psi.nearLimit || d.Ksi.nearLimit || d.Tetta.nearLimit || d.Lt.nearLimit)) {
    return {Rounded(d.Psi, v.Psi), Rounded(d.Ksi, v.Ksi), Rounded(d.Tetta, v.Tetta),
            Rounded(d.Lt, v.Lt)};
  }
  const StepValues<WideDual> w = SolveAtCrankAngle<DoubleDoubleDualMath, WideDual>(s, fi, psiStar);
  return {Rounded(w.Psi, v.Psi), Rounded(w.Ksi, v.Ksi), Rounded(w.Tetta, v.Tetta),
          Rounded(w.Lt, v.Lt)};
}

StepDerivatives PreciseAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  const StepValues<WideDual> w = SolveAtCrankAngle<DoubleDoubleDualMath, WideDual>(s, fi, psiStar);
  return {Rounded(w.Psi, w.Psi.v.ToDouble()), Rounded(w.Ksi, w.Ksi.v.ToDouble()),
          Rounded(w.Tetta, w.Tetta.v.ToDouble()), Rounded(w.Lt, w.Lt.v.ToDouble())};
}

namespace {

using WideMath = DoubleDoubleDualMath;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The double-double solution with the closure's radicand zero.
struct ClosureLimitMath : WideMath {
  template <class State>
  static void Closure(const State& s, const Dual& fi, double theta, Dual& u, Dual& v, Dual& k,
                      Dual& radicand) {
    WideMath::Closure(s, fi, theta, u, v, k, radicand);
    radicand = {0.0, kNan, kNan, true};
  }
};

// The same with the slider's radicand zero: the closure's is set again by Closure.
struct ReachLimitMath : WideMath {
  static void NoteRadicand(Dual& radicand, const Dual& terms) {
    WideMath::NoteRadicand(radicand, terms);
    radicand = {0.0, kNan, kNan, true};
  }
};

template <class Math>
StepDerivatives ValuesOnly(const MechanismState& s, double fi, double psiStar) {
  const StepValues<WideDual> w = SolveAtCrankAngle<Math, WideDual>(s, fi, psiStar);
  const auto value = [](const WideDual& x) {
    return FiniteOrNan({x.v.ToDouble(), kNan, kNan, true});
  };
  return {value(w.Psi), value(w.Ksi), value(w.Tetta), value(w.Lt)};
}

}  // namespace

StepDerivatives PreciseAtLimit(const MechanismState& s, double fi, double psiStar,
                               AssemblyLimit limit) {
  return limit == AssemblyLimit::Closure ? ValuesOnly<ClosureLimitMath>(s, fi, psiStar)
                                         : ValuesOnly<ReachLimitMath>(s, fi, psiStar);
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

std::string DerivativeName(std::string_view name, int order) {
  std::string out = order == 0 ? "" : "d";
  if (order > 1) out += std::to_string(order);
  return out.append(name);
}

std::string DerivativeName(std::string_view name, int order, DerivativeVariable by) {
  std::string out = DerivativeName(name, order);
  if (order == 0) return out;
  out.append(by == DerivativeVariable::Fi ? "/dFi" : "/dt");
  if (order > 1) out += std::to_string(order);
  return out;
}

std::string DerivativeUnit(std::string_view unit, int order, DerivativeVariable by) {
  std::string out(unit);
  if (order == 0) return out;
  out.append(by == DerivativeVariable::Fi ? "/rad" : "/s");
  if (order > 1) out.append("^").append(std::to_string(order));
  return out;
}

double CrankSpeed(double rpm) {
  return 2.0 * kPi * rpm / kSecondsPerMinute;
}

}  // namespace trimbol
