#include "mechanism/derivatives.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "elementary/elementary.h"
#include "mechanism/constants.h"
#include "mechanism/detail/solve_step_with.h"

namespace trimbol {

namespace {

using WideDual = Dual2Of<DoubleDoubleReal>;

// A value with the derivatives of a dual, in doubles.
Dual2 Rounded(const WideDual& x, double value) {
  // Only the derivatives and the flag come from x; the value is the caller's, so a plain double
  // solution can be kept beside double-double derivatives.
  return FiniteOrNan({value, x.d.ToDouble(), x.dd.ToDouble(), x.nearLimit});
}
Dual2 Rounded(const Dual2& x, double value) {
  return FiniteOrNan({value, x.d, x.dd, x.nearLimit});
}

// Lengths under which a value stands still exactly over a stretch, where rounding (the
// doubles', even double-double's beside an arcsine's +-1 or a radicand's zero) would read
// as motion: their derivatives are zero there.
//
// No crank, L1 = 0: nothing depends on Fi.
bool NoCrank(const MechanismState& s) {
  return s.L1 == 0.0 && std::isfinite(s.L2) && std::isfinite(s.L3);
}

// A rhombus, |L1| = |L2| = |L3|: the rocker's end L2 e_Psi lies at |L2| from P1 and from the
// closure's point (U, V) = -L1 e_Fi - L2 e_theta, so it is -L2 e_theta, where the rocker
// stands, or -L1 e_Fi, where it turns with the crank and the coupler stays at -L2 e_theta.
bool Rhombus(const MechanismState& s) {
  const double l = std::fabs(s.L1);
  return l > 0.0 && std::isfinite(l) && std::fabs(s.L2) == l && std::fabs(s.L3) == l;
}

// Whether the rhombus's rocker at psi (the exact solution's) turns with the crank at fi: of
// the two poses, the nearer (where they meet, both are one).
bool TurnsWithCrank(const MechanismState& s, double fi, double psi, double theta) {
  constexpr double kTurn = 2.0 * kPi;
  const double withCrank = fi + (s.L1 == s.L2 ? kPi : 0.0);
  const auto off = [&](double pose) { return std::fabs(std::remainder(psi - pose, kTurn)); };
  return off(withCrank) <= off(theta + kPi);
}

// The rhombus's coupler at -L2 e_theta: Ksi = asin(L2 cos theta / L3), its cosine
// |L2 sin theta / L3|, and the slider's values on it, exactly to double-double (theta with
// pi's double, as the solution takes it).
StepDerivatives CouplerAtRest(const MechanismState& s, double theta) {
  using R = DoubleDoubleReal;
  const DoubleDoubleSineCosine star = DoubleDoubleMath::SinCos(R(theta));
  const R sine = R(s.L2) * star.cos / R(s.L3);
  const R across = R(s.L2) * star.sin / R(s.L3);
  const R cosine = across.hi < 0.0 ? -across : across;
  const R lt = SliderDistanceWith<DoubleDoubleMath, R>(s, cosine, sine);
  const R tetta = LinkAngleWith<DoubleDoubleMath, R>(s, lt, cosine, sine);
  const auto still = [](R x) { return FiniteOrNan({x.ToDouble(), 0.0, 0.0}); };
  return {{}, still(DoubleDoubleMath::Asin(sine)), still(tetta), still(lt)};
}

// The slider's link as long as P1 from P2, L4 = |P1 P2| (M = 0): Lt = (|N| - N) / 2, the
// slider point at P1 wherever N >= 0, Lt and Tetta standing still there.
bool ThroughP1(const MechanismState& s) {
  const double dx = s.a1 - s.a2, dy = s.b1 - s.b2;
  return dx * dx + dy * dy - s.L4 * s.L4 == 0.0;
}

// The values' derivatives zero where one of those identities holds them still; with exact,
// the values too the exact solution's there. psi and ksi are the exact solution's.
void HoldStill(const MechanismState& s, double fi, double psiStar, double psi, double ksi,
               bool exact, StepDerivatives& d) {
  const auto still = [](Dual2& x, double value) { x = FiniteOrNan({value, 0.0, 0.0}); };
  if (NoCrank(s)) {
    for (Dual2* x : {&d.Psi, &d.Ksi, &d.Tetta, &d.Lt}) still(*x, x->v);
    return;
  }
  if (ThroughP1(s) && std::isfinite(ksi) && std::isfinite(d.Lt.v)) {
    const SineCosine k = SinCos(ksi);
    if ((s.a1 - s.a2) * k.cos + (s.b1 - s.b2) * k.sin >= 0.0) {
      still(d.Lt, exact ? 0.0 : d.Lt.v);
      still(d.Tetta, d.Tetta.v);
    }
  }
  const double theta = kPi - psiStar;
  if (!Rhombus(s) || !std::isfinite(psi) || !TurnsWithCrank(s, fi, psi, theta)) return;
  const StepDerivatives rest = CouplerAtRest(s, theta);
  still(d.Ksi, exact ? rest.Ksi.v : d.Ksi.v);
  still(d.Tetta, exact ? rest.Tetta.v : d.Tetta.v);
  still(d.Lt, exact ? rest.Lt.v : d.Lt.v);
}

bool HoldsStill(const MechanismState& s) {
  return NoCrank(s) || Rhombus(s) || ThroughP1(s);
}

}  // namespace

StepDerivatives DerivativesAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  // The values are the solution's own; the duals may take other forms of the same function
  // near a limit (see solve_step_with.h), and double-double within rounding of it.
  const StepValues<double> v = SolveAtCrankAngle<CorrectlyRoundedMath, double>(s, fi, psiStar);
  const StepValues<Dual2> d = SolveAtCrankAngle<DualMath, Dual2>(s, fi, psiStar);
  const bool near = d.Psi.nearLimit || d.Ksi.nearLimit || d.Tetta.nearLimit || d.Lt.nearLimit;
  if (!near && !HoldsStill(s)) {
    return {Rounded(d.Psi, v.Psi), Rounded(d.Ksi, v.Ksi), Rounded(d.Tetta, v.Tetta),
            Rounded(d.Lt, v.Lt)};
  }
  const StepValues<WideDual> w = SolveAtCrankAngle<DoubleDoubleDualMath, WideDual>(s, fi, psiStar);
  StepDerivatives out = near ? StepDerivatives{Rounded(w.Psi, v.Psi), Rounded(w.Ksi, v.Ksi),
                                               Rounded(w.Tetta, v.Tetta), Rounded(w.Lt, v.Lt)}
                             : StepDerivatives{Rounded(d.Psi, v.Psi), Rounded(d.Ksi, v.Ksi),
                                               Rounded(d.Tetta, v.Tetta), Rounded(d.Lt, v.Lt)};
  HoldStill(s, fi, psiStar, w.Psi.v.ToDouble(), w.Ksi.v.ToDouble(), false, out);
  return out;
}

StepDerivatives PreciseAtCrankAngle(const MechanismState& s, double fi, double psiStar) {
  const StepValues<WideDual> w = SolveAtCrankAngle<DoubleDoubleDualMath, WideDual>(s, fi, psiStar);
  StepDerivatives out{Rounded(w.Psi, w.Psi.v.ToDouble()), Rounded(w.Ksi, w.Ksi.v.ToDouble()),
                      Rounded(w.Tetta, w.Tetta.v.ToDouble()), Rounded(w.Lt, w.Lt.v.ToDouble())};
  if (HoldsStill(s)) HoldStill(s, fi, psiStar, out.Psi.v, out.Ksi.v, true, out);
  return out;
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
  if (limit == AssemblyLimit::Closure) return ValuesOnly<ClosureLimitMath>(s, fi, psiStar);
  StepDerivatives d = ValuesOnly<ReachLimitMath>(s, fi, psiStar);
  // On the tangency Lt = -N / 2 with N^2 = 4 M: +-sqrt(M) whatever the crank angle, where N
  // at the nearest double may be off by its slope times an ulp, steep beside the closure's
  // limit.
  if (std::isfinite(d.Lt.v)) {
    const double dx = s.a1 - s.a2, dy = s.b1 - s.b2;
    const double m = dx * dx + dy * dy - s.L4 * s.L4;
    d.Lt.v = std::copysign(DoubleDoubleMath::Sqrt(DoubleDoubleReal(m)).ToDouble(), d.Lt.v);
  }
  return d;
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
  // The leading 0 is not Fi's value, which StepDerivatives does not hold; only the 1 and the
  // second 0 carry meaning.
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
  // The order appears twice from 2 up: "Lt" by time becomes "d2Lt", then "d2Lt/dt", then
  // "d2Lt/dt2".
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
  // At 30 rpm this is pi, about 3.14 rad/s, so second derivatives scale by about 9.87.
  return 2.0 * kPi * rpm / kSecondsPerMinute;
}

}  // namespace trimbol
