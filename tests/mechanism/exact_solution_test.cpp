// The derivatives and the summary against the exact solution (MPFR at 512 bits): at every
// step of sets with folds, rests, change points and quotients through zero, and of random
// sets, the derivatives are the exact ones wherever those exist, and the summary's figures
// are the exact solution's to 1e-12.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "elementary/double_double_real.h"
#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/detail/solve_step_with.h"
#include "mechanism/solve_step.h"
#include "mechanism/summary.h"
#include "tests/mechanism/mpfr_solution.h"
#include "tests/mechanism/parameters_fixture.h"

namespace {

using trimbol::MechanismState;
using trimbol::testing_mpfr::ExactDerivatives;
using trimbol::testing_mpfr::ExactStep;
using trimbol::testing_mpfr::Real;
using trimbol::testing_mpfr::SolveExactly;
using trimbol::testing_mpfr::SolveExactlyWithDerivatives;

struct Set {
  std::string name;
  MechanismState s;
  friend void PrintTo(const Set& set, std::ostream* os) { *os << set.name; }
};

Set Named(const char* name, double L1, double L2, double L3, double L4, double a1, double b1,
          double a2, double b2) {
  return {name, trimbol::testing_state::WithParameters(L1, L2, L3, L4, a1, b1, a2, b2)};
}

// Sets where the doubles meet limits, then random ones.
std::vector<Set> Sets() {
  std::vector<Set> sets = {
      Named("DesignValues", 1, 4, 4, 2, 3, 0, 2, 0),
      // The radicand rounds to zero at step 360: the derivatives are finite.
      Named("RadicandRoundsToZero", 6, 4, 2, 1, 3, -4, 2, 2),
      // L1 = L2 = L3: the rocker rests for half a turn, Ksi for the other half.
      Named("RestsForHalfATurn", 1, 1, 1, 6, 4, -4, 2, -1),
      Named("RockerWholeSliderPart", 2, 5, 6, 2, 7, 0, 2, 0),
      // The coupler folds over where Lt's radicand touches zero too: a cusp of Lt.
      Named("CouplerFoldsWithACusp", 6, 6, 5, 4, 4, -1, 0, 0),
      // L2 = L1 + L3: the rocker rests while the crank turns half a revolution.
      Named("RockerRestsWithL2IsL1PlusL3", 4, 8, 4, 4, 3, 1, 0, -1),
      // L4 = |P1 P2|: Lt is 0 and Tetta's quotient is 4/0 over part of the turn.
      Named("TettaOfAQuotientOverZero", 7, 8, 8, 4, -1, 3, -1, -1),
      // U + K and V + root cancel together (Psi's half-angle tangent is 0/0-like).
      Named("HalfAngleTangentCancels", 7, 2, 4, 6, 1, -4, 4, -5),
      // A change point with the coupler folded and V near zero: U + K cancels to the square
      // of the crank angle's distance (step 180 is 3.6e-9 rad from it).
      Named("ChangePointWithTheCouplerFolded", -7, 5, 3, -3, 9, -3, 7, -4),
      // The slider assembles from 15.81 to 113.58 degrees, tangent to its guide at both ends.
      Named("SliderEndsBetweenSteps", 2, 5, 6, 2, 7, 0, 2, 0),
      // The rocker assembles over two ranges, each ending in a change point between steps.
      Named("RockerEndsBetweenSteps", 5, 9, -1, -1, -9, 6, -10, -9),
      // The slider's first range ends where the rocker's starts, between steps 9 and 10.
      Named("SliderEndsWithTheRocker", 6, 6, 5, 4, 4, -1, 0, 0),
      // The slider assembles over 0.006 degrees between steps 66 and 67, and from 288.45 to
      // 293.13 degrees with two turns inside step 292.
      Named("SliderBetweenTwoSteps", 2, -7, 1, 1, 1, 5, 0, -3),
      // A rhombus: the coupler stays folded from 180 to 360 degrees, on the slider's tangency
      // (the radicand zero over the stretch), either way round.
      Named("FoldedOnTheTangency", 1, 1, -1, 3, -5, -3, -2, 5),
      Named("FoldedOnTheTangencyTheOtherWay", 1, 1, 1, 3, -5, -3, -2, 5),
      // Lt rests at 10 while the coupler stays folded: its derivatives are 0 there.
      Named("FoldedWithLtAtRest", 10, 10, -10, -6, -1, -1, 5, 9),
      // No crank: nothing moves, the closure's radicand zero at every crank angle.
      Named("NoCrank", 0, -5, 10, 10, 4, 10, -2, -8),
      // Lt's largest, 25 = |P1 P2| + L4, where Ksi's own turn meets it: a flat extreme that
      // the doubles' slope locates only to 6.5e-9 rad.
      Named("FlatExtremeOfLt", 1, -3, 5, -5, -7, -6, 9, 6),
      // A slider range 1.3e-6 rad wide from the rocker's limit to the slider's tangency,
      // where Lt = sqrt(M) exactly however steep N is there.
      Named("TangencyBesideTheClosuresLimit", -2, 6, -1, -8, -9, 3, 3, -8),
      Named("TangencyBesideTheClosuresLimitToo", -7, 2, 4, 10, -7, 9, -10, -3),
      // L4 = |P1 P2|: Lt = (|N| - N) / 2, at rest at 0 (the slider point at P1) wherever
      // N >= 0, not the rounding's turns about 0.
      Named("SliderAtP1", 10, -9, -5, 5, 5, 2, 8, 6),
      // A dead centre at a sample between steps, found from both its sides: one turn.
      Named("TurnAtASampleBetweenSteps", 8, -8, 9, 5, -8, -2, 9, -2),
      // The coupler folds over at the slider's range's start, pi: the end's limit position.
      Named("FoldAtARangesEnd", -3, 3, 3, -5, 5, -6, 10, -5),
  };
  std::mt19937 g(20261224);
  std::uniform_int_distribution<int> length(1, 8), place(-6, 6);
  for (int i = 0; i < 30; ++i) {
    const int L1 = length(g), L2 = length(g), L3 = length(g), L4 = length(g);
    const int a1 = place(g), b1 = place(g), a2 = place(g), b2 = place(g);
    sets.push_back(Named(("Random" + std::to_string(i)).c_str(), L1, L2, L3, L4, a1, b1, a2, b2));
  }
  return sets;
}

bool ValuesFinite(const trimbol::StepResult& r) {
  return std::isfinite(r.Psi) && std::isfinite(r.Ksi) && std::isfinite(r.Tetta) &&
         std::isfinite(r.Lt);
}

// The exact radicand of Psi's root: near zero at a change point, where the linkage can pass
// from one assembly to the other.
double ExactRadicand(const MechanismState& s, double fi) {
  const Real pi = trimbol::kPi, L1 = s.L1, L2 = s.L2, L3 = s.L3;
  const Real u = -L1 * Cos(Real(fi)) - L2 * Cos(pi);
  const Real v = -L1 * Sin(Real(fi)) - L2 * Sin(pi);
  const Real k = (u * u + v * v + L2 * L2 - L3 * L3) / (Real(2) * L2);
  return (v * v - k * k + u * u).ToDouble();
}

class ExactSolutionTest : public ::testing::TestWithParam<Set> {};

// Within `relative` of the exact value, or of 1 where that is smaller (derivatives through
// zero, links at rest).
::testing::AssertionResult Near(double got, double exact, double relative) {
  if (std::fabs(got - exact) <= relative * std::fmax(std::fabs(exact), 1.0)) {
    return ::testing::AssertionSuccess();
  }
  char text[120];
  std::snprintf(text, sizeof text, "%.17g, exact %.17g", got, exact);
  return ::testing::AssertionFailure() << text;
}

TEST_P(ExactSolutionTest, DerivativesAreTheExactOnesWhereverThoseExist) {
  const MechanismState& s = GetParam().s;
  for (int n = 1; n <= trimbol::kStepsPerRevolution; ++n) {
    if (!ValuesFinite(trimbol::SolveStep(s, n, trimbol::kPsiStar))) continue;
    const double fi = trimbol::CrankAngleOfStep(n);
    const trimbol::StepDerivatives ours = trimbol::SolveStepDerivatives(s, n, trimbol::kPsiStar);
    const ExactStep exact = SolveExactlyWithDerivatives(s, fi);
    // Within 1e-8 rad of a change point the radicand is below 1e-15 of its terms: the second
    // derivatives keep 8 digits there (of the value or of 1), 9 elsewhere.
    const bool changePoint = std::fabs(ExactRadicand(s, fi)) < 1e-12;
    const std::pair<trimbol::Dual2, ExactDerivatives> values[] = {{ours.Psi, exact.Psi},
                                                                  {ours.Ksi, exact.Ksi},
                                                                  {ours.Tetta, exact.Tetta},
                                                                  {ours.Lt, exact.Lt}};
    for (int i = 0; i < 4; ++i) {
      const auto& [got, want] = values[i];
      SCOPED_TRACE("step " + std::to_string(n) + ", value " + std::to_string(i));
      if (std::isfinite(want.d)) {
        EXPECT_TRUE(Near(got.d, want.d, 1e-9));
      }
      if (std::isfinite(want.dd)) {
        EXPECT_TRUE(Near(got.dd, want.dd, changePoint ? 1e-8 : 1e-9));
      }
    }
  }
}

// L3 = 0 assembles the rocker only where the crank points at its pivot: at step 180 the doubles'
// radicand rounds to zero (Psi shows), the exact one is -1.5e-33 against terms of 36, below
// double-double's rounding. The root's derivatives are not known there: NaN, not the
// infinity of a root of zero. A radicand just above that rounding keeps them finite.
TEST(ExactSolutionEdgeTest, ARadicandBelowDoubleDoublesRoundingLeavesTheDerivativesNan) {
  const MechanismState s = trimbol::testing_state::WithParameters(-6, 3, 0, 1, -6, -4, 9, 9);
  const double fi = trimbol::CrankAngleOfStep(180);
  EXPECT_LT(ExactRadicand(s, fi), 0.0);
  EXPECT_GT(ExactRadicand(s, fi), -1e-30);
  EXPECT_TRUE(std::isfinite(trimbol::SolveStep(s, 180, trimbol::kPsiStar).Psi));
  for (const trimbol::StepDerivatives& d :
       {trimbol::SolveStepDerivatives(s, 180, trimbol::kPsiStar),
        trimbol::PreciseAtCrankAngle(s, fi, trimbol::kPsiStar)}) {
    for (const trimbol::Dual2& x : {d.Psi, d.Ksi, d.Tetta, d.Lt}) {
      EXPECT_TRUE(std::isnan(x.d)) << x.d;
      EXPECT_TRUE(std::isnan(x.dd)) << x.dd;
    }
  }
}

// Change points where the crank pin passes over the rocker's pivot (|L1| = |L2|): U, V and K
// cancel as the formulas write them, and the second derivatives lost every digit (2.6 and
// 0.12 of their size) before the duals took them as functions of Fi - theta.
TEST(ExactSolutionEdgeTest, OverTheRockersPivotTheSecondDerivativesKeepTheirDigits) {
  const std::array<double, 8> sets[] = {{-4, 4, 4, 4, 4, 1, 0, 7}, {-8, -8, 8, -10, -3, -4, 7, -3}};
  for (const auto& p : sets) {
    const MechanismState s =
        trimbol::testing_state::WithParameters(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    const double fi = trimbol::CrankAngleOfStep(180);
    ASSERT_LT(std::fabs(ExactRadicand(s, fi)), 1e-15) << p[0];
    const trimbol::StepDerivatives ours = trimbol::SolveStepDerivatives(s, 180, trimbol::kPsiStar);
    const ExactStep exact = SolveExactlyWithDerivatives(s, fi);
    const std::pair<trimbol::Dual2, ExactDerivatives> values[] = {{ours.Psi, exact.Psi},
                                                                  {ours.Ksi, exact.Ksi},
                                                                  {ours.Tetta, exact.Tetta},
                                                                  {ours.Lt, exact.Lt}};
    for (const auto& [got, want] : values) {
      EXPECT_TRUE(Near(got.d, want.d, 1e-9)) << p[0];
      EXPECT_TRUE(Near(got.dd, want.dd, 1e-8)) << p[0];
    }
  }
}

// ---- The summary --------------------------------------------------------------------------

// The exact derivative of Psi or Lt by Fi at fi, by central differences.
Real ExactSlope(const MechanismState& s, const Real& fi, bool psi) {
  Real h;
  mpfr_set_ui_2exp(h.get(), 1, trimbol::testing_mpfr::kStepExponent, MPFR_RNDN);
  const auto value = [&](const Real& x) {
    const trimbol::testing_mpfr::ExactValues v = SolveExactly(s, x);
    return psi ? v.Psi : v.Lt;
  };
  return (value(fi + h) - value(fi - h)) / (Real(2) * h);
}

struct ExactTurn {
  double fi;
  double psi, lt;  // the values there (Psi as it is, not unwrapped)
};

// Where the exact derivative changes sign between two steps: to 2^-110 of a step by bisection.
ExactTurn ExactTurnBetween(const MechanismState& s, const Real& a, const Real& b, bool psi) {
  Real lo = a, hi = b;
  const bool negativeAtA = mpfr_sgn(ExactSlope(s, lo, psi).get()) < 0;
  for (int i = 0; i < 110; ++i) {
    const Real m = (lo + hi) / Real(2);
    const bool negative = mpfr_sgn(ExactSlope(s, m, psi).get()) < 0;
    (negative == negativeAtA ? lo : hi) = m;
  }
  const trimbol::testing_mpfr::ExactValues at = SolveExactly(s, lo);
  // Where the coupler folds over, Lt can have a cusp as steep as a fourth root of the crank
  // angle's distance: its limit there, with Ksi = +-pi/2 in the formula, is the turn's value.
  Real lt = at.Lt;
  Real halfPi;
  mpfr_const_pi(halfPi.get(), MPFR_RNDN);
  halfPi = halfPi / Real(2);
  const Real off = halfPi - Real::Apply(mpfr_abs, at.Ksi);
  // The arcsine's argument there may pass +-1 by the 512 bits' rounding: no Ksi, a fold.
  if (!(std::fabs(off.ToDouble()) >= 1e-6)) {
    const Real dx = Real(s.a1) - Real(s.a2), dy = Real(s.b1) - Real(s.b2), L4 = s.L4;
    const Real n = Real(2) * dy * Real(mpfr_sgn(at.sinKsi.get()) < 0 ? -1.0 : 1.0);
    const Real m = dx * dx + dy * dy - L4 * L4;
    lt = (Sqrt(Real::Apply(mpfr_abs, n * n - Real(4) * m)) - n) / Real(2);
  }
  return {lo.ToDouble(), at.Psi.ToDouble(), lt.ToDouble()};
}

// The coupler's component across the rocker's, (L2 sin Psi - V) / L3, the cosine of Ksi up
// to its sign: through zero where the coupler folds over, and Ksi turns without a smooth zero
// of its slope.
Real FoldSide(const MechanismState& s, const Real& fi) {
  const Real L1 = s.L1, L2 = s.L2, L3 = s.L3;
  const Real v = -L1 * Sin(fi) - L2 * Sin(Real(trimbol::kPi));
  return (L2 * Sin(SolveExactly(s, fi).Psi) - v) / L3;
}

// The exact turns of Psi or Lt in [a, b]: where the slope changes sign, on either side of
// a fold, and at the fold itself.
std::vector<ExactTurn> ExactTurnsBetween(const MechanismState& s, const Real& a, const Real& b,
                                         bool psi) {
  Real beside;
  mpfr_set_ui_2exp(beside.get(), 1, -90, MPFR_RNDN);
  const auto changes = [&](const Real& x, const Real& y) {
    const Real dx = ExactSlope(s, x, psi), dy = ExactSlope(s, y, psi);
    // Links at rest have no sign to change.
    return std::fabs(dx.ToDouble()) >= 1e-30 && std::fabs(dy.ToDouble()) >= 1e-30 &&
           (mpfr_sgn(dx.get()) < 0) != (mpfr_sgn(dy.get()) < 0);
  };
  std::vector<ExactTurn> turns;
  const bool foldAtA = mpfr_sgn(FoldSide(s, a).get()) < 0;
  if (psi || foldAtA == (mpfr_sgn(FoldSide(s, b).get()) < 0)) {
    if (changes(a, b)) turns.push_back(ExactTurnBetween(s, a, b, psi));
    return turns;
  }
  Real lo = a, hi = b;
  for (int i = 0; i < 110; ++i) {
    const Real m = (lo + hi) / Real(2);
    ((mpfr_sgn(FoldSide(s, m).get()) < 0) == foldAtA ? lo : hi) = m;
  }
  const Real left = lo - beside, right = hi + beside;
  if (changes(a, left)) turns.push_back(ExactTurnBetween(s, a, left, psi));
  if (changes(left, right)) turns.push_back(ExactTurnBetween(s, lo, hi, psi));
  if (changes(right, b)) turns.push_back(ExactTurnBetween(s, right, b, psi));
  return turns;
}

struct ExactJump {
  bool found = false;
  double before = 0.0, after = 0.0;  // the values either side, Psi unwrapped from anchor
};

// A jump of Psi or Lt between two steps (the closed form's branch changing): a change their
// exact slopes cannot account for, halved towards the half that changes more down to two
// neighbouring doubles, where it keeps at least half the size it had 2^20 ulps wide (beside
// a cusp it shrinks as a root of the width).
ExactJump ExactJumpBetween(const MechanismState& s, double a, double b, bool psi, double anchor) {
  const auto value = [&](double fi, double near, double other) {
    const trimbol::testing_mpfr::ExactValues v = SolveExactly(s, fi);
    if (!psi) return v.Lt.ToDouble();
    const double turn = 2 * trimbol::kPi, raw = v.Psi.ToDouble();
    const double x = raw + turn * std::round((near - raw) / turn);
    const double y = raw + turn * std::round((other - raw) / turn);
    return std::fabs(x - near) <= std::fabs(y - other) ? x : y;
  };
  double lo = a, hi = b;
  double atLo = value(a, anchor, anchor);
  double atHi = value(b, atLo, atLo);
  const double minimum = 1e-9 * std::fmax(1.0, std::fabs(atLo));
  const double slopes = std::fmax(std::fabs(ExactSlope(s, a, psi).ToDouble()),
                                  std::fabs(ExactSlope(s, b, psi).ToDouble()));
  if (!(std::fabs(atHi - atLo) > minimum)) return {};
  if (std::isfinite(slopes) && std::fabs(atHi - atLo) <= 4 * slopes * (b - a)) return {};
  double wider = NAN;
  for (int i = 0; i < 80; ++i) {
    const double m = 0.5 * (lo + hi);
    if (!(m > lo && m < hi)) break;
    const double at = value(m, atLo, atHi);
    if (!std::isfinite(at)) {
      // A single crank angle without a solution (0/0 where L1 = -L2, at pi): the jump is
      // there, between the doubles either side.
      const double l = std::nextafter(m, lo), h = std::nextafter(m, hi);
      atLo = value(l, atLo, atHi);
      atHi = value(h, atHi, atLo);
      if (!std::isfinite(atLo) || !std::isfinite(atHi)) return {};
      if (std::isnan(wider)) wider = std::fabs(atHi - atLo);
      break;
    }
    (std::fabs(at - atLo) >= std::fabs(atHi - at) ? hi : lo) = m;
    (hi == m ? atHi : atLo) = at;
    if (std::isnan(wider) && hi - lo <= 0x1p20 * (std::nextafter(hi, INFINITY) - hi)) {
      wider = std::fabs(atHi - atLo);
    }
  }
  const double jump = std::fabs(atHi - atLo);
  if (!(jump > minimum) || !(jump >= 0.5 * wider)) return {};
  return {true, atLo, atHi};
}

// Whether the exact solution assembles the part at fi.
bool ExactlyAssembled(const MechanismState& s, const Real& fi, bool rocker) {
  const trimbol::testing_mpfr::ExactValues v = SolveExactly(s, fi);
  return !v.Psi.IsNan() && (rocker || !v.Lt.IsNan());
}

// Where the exact solution stops assembling the part between outside, where it does not, and
// inside, where it does: to 2^-110 of their distance by bisection, on the inside.
Real ExactEnd(const MechanismState& s, double outside, double inside, bool rocker) {
  Real lo = outside, hi = inside;
  for (int i = 0; i < 110; ++i) {
    const Real m = (lo + hi) / Real(2);
    (ExactlyAssembled(s, m, rocker) ? hi : lo) = m;
  }
  return hi;
}

// Within `absolute` as crank angles: 2 pi and 0 are one crank position.
::testing::AssertionResult SameCrankAngle(double got, double exact, double absolute) {
  return Near(std::remainder(got - exact, 2 * trimbol::kPi), 0.0, absolute);
}

// A range's ends are where the exact solution stops assembling its part, the values there
// count for its extremes, and the figures are the exact solution's to 1e-12: over the steps,
// the ends and the exact turns and jumps between them.
void ExpectTheExactSummary(const MechanismState& s) {
  const double step = trimbol::kCrankPi / trimbol::kDegreesPerHalfTurn;
  const double turn = 2 * trimbol::kPi;
  for (const bool rocker : {true, false}) {
    const auto ranges = trimbol::SummarizeRevolution(
        s, 1.0, rocker ? trimbol::MechanismPart::Rocker : trimbol::MechanismPart::Slider);
    for (const trimbol::RangeSummary& r : ranges) {
      SCOPED_TRACE(std::string(rocker ? "rocker" : "slider") + " range from " +
                   std::to_string(r.fiFrom));
      // The range's steps in order of crank angle, a turn on where it crosses the start.
      std::vector<double> steps;
      if (r.holdsSteps) {
        const int first = static_cast<int>(std::lround(r.fiFirst / step));
        const int count = r.wholeRevolution ? trimbol::kStepsPerRevolution + 1
                                            : (static_cast<int>(std::lround(r.fiLast / step)) -
                                               first + trimbol::kStepsPerRevolution) %
                                                      trimbol::kStepsPerRevolution +
                                                  1;
        for (int i = 0; i < count; ++i) {
          const int n = (first - 1 + i) % trimbol::kStepsPerRevolution + 1;
          steps.push_back(trimbol::CrankAngleOfStep(n) + (first - 1 + i >= 360 ? turn : 0));
        }
      }
      // The crank angles looked at, as exact numbers: the ends, located here independently
      // from the steps outside, and the steps.
      std::vector<Real> points;
      std::size_t firstStep = 0;
      if (!r.wholeRevolution) {
        // The first point inside, and the steps either side of the range.
        double inside = r.holdsSteps ? steps.front() : r.fiFrom;
        if (!r.holdsSteps) {
          const double to = r.fiTo < r.fiFrom ? r.fiTo + turn : r.fiTo;
          inside = 0.5 * (r.fiFrom + to);
          ASSERT_TRUE(ExactlyAssembled(s, inside, rocker)) << "inside a range between steps";
        }
        const double below = step * std::floor(inside / step - 1e-9);
        const double last = r.holdsSteps ? steps.back() : inside;
        const double above = step * std::ceil(last / step + 1e-9);
        ASSERT_FALSE(ExactlyAssembled(s, below, rocker) && ExactlyAssembled(s, above, rocker));
        const Real from = ExactEnd(s, below, inside, rocker);
        const Real to = ExactEnd(s, above, last, rocker);
        EXPECT_TRUE(SameCrankAngle(r.fiFrom, from.ToDouble(), 1e-9)) << "start";
        EXPECT_TRUE(SameCrankAngle(r.fiTo, to.ToDouble(), 1e-9)) << "end";
        points.push_back(from);
        firstStep = 1;
        for (const double fi : steps) points.push_back(fi);
        points.push_back(to);
      } else {
        for (const double fi : steps) points.push_back(fi);
      }
      // The exact extremes: over the points and the exact turns between them, Psi unwrapped.
      double psiMin = INFINITY, psiMax = -INFINITY, ltMin = INFINITY, ltMax = -INFINITY;
      double previousPsi = NAN;
      const auto take = [&](double psi, double lt) {
        if (!std::isnan(previousPsi)) {
          psi += turn * std::round((previousPsi - psi) / turn);
        }
        psiMin = std::fmin(psiMin, psi);
        psiMax = std::fmax(psiMax, psi);
        ltMin = std::fmin(ltMin, lt);
        ltMax = std::fmax(ltMax, lt);
        return psi;
      };
      // Slopes beside an end, where they have no bound, are taken a little inside.
      Real inward;
      mpfr_set_ui_2exp(inward.get(), 1, -90, MPFR_RNDN);
      const auto slopeAt = [&](std::size_t i) {
        if (r.wholeRevolution || (i > 0 && i + 1 < points.size())) return points[i];
        return i == 0 ? points[i] + inward : points[i] - inward;
      };
      std::vector<double> ltTurns;
      std::size_t jumps = 0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const trimbol::testing_mpfr::ExactValues v = SolveExactly(s, points[i]);
        // The part's own value: the rocker's ranges may hold steps where Lt is missing.
        if (v.Psi.IsNan() || (!rocker && v.Lt.IsNan())) continue;
        previousPsi = take(v.Psi.ToDouble(), rocker ? NAN : v.Lt.ToDouble());
        if (i + 1 == points.size()) break;
        for (const ExactTurn& t : ExactTurnsBetween(s, slopeAt(i), slopeAt(i + 1), rocker)) {
          take(t.psi, rocker ? NAN : t.lt);
          // A turn within 1e-12 rad of a range's end is the end's own limit position.
          const bool atEnd =
              !r.wholeRevolution && (SameCrankAngle(t.fi, points.front().ToDouble(), 1e-12) ||
                                     SameCrankAngle(t.fi, points.back().ToDouble(), 1e-12));
          if (!rocker && !atEnd) ltTurns.push_back(t.fi);
        }
        // Beside a jump the motion approaches the values either side (between steps: beside
        // an end the values move as a root, which no jump search tells from a jump).
        if (i < firstStep || i + 1 >= firstStep + steps.size()) continue;
        const ExactJump jump = ExactJumpBetween(s, steps[i - firstStep], steps[i + 1 - firstStep],
                                                rocker, previousPsi);
        if (jump.found) {
          ++jumps;
          for (const double side : {jump.before, jump.after}) {
            if (rocker) {
              psiMin = std::fmin(psiMin, side);
              psiMax = std::fmax(psiMax, side);
            } else {
              ltMin = std::fmin(ltMin, side);
              ltMax = std::fmax(ltMax, side);
            }
          }
        }
      }
      EXPECT_EQ((rocker ? r.psiJumps : r.ltJumps).size(), jumps) << "jumps";
      // The ends are limit positions; the other turns are the motion's own.
      std::vector<trimbol::Turn> turns;
      std::size_t ends = 0;
      for (const trimbol::Turn& t : rocker ? r.psiTurns : r.ltTurns) {
        if (t.kind == trimbol::TurnKind::RangeEnd) {
          ++ends;
        } else {
          turns.push_back(t);
        }
      }
      EXPECT_EQ(ends, r.wholeRevolution ? 0u : 2u) << "ends";
      if (rocker) {
        EXPECT_TRUE(Near(r.psiMin.value, psiMin, 1e-12)) << "Psi min";
        EXPECT_TRUE(Near(r.psiMax.value, psiMax, 1e-12)) << "Psi max";
        EXPECT_TRUE(Near(r.psiMax.value - r.psiMin.value, psiMax - psiMin, 1e-12)) << "swing";
        continue;
      }
      EXPECT_TRUE(Near(r.ltMin.value, ltMin, 1e-12)) << "Lt min";
      EXPECT_TRUE(Near(r.ltMax.value, ltMax, 1e-12)) << "Lt max";
      EXPECT_TRUE(Near(r.ltMax.value - r.ltMin.value, ltMax - ltMin, 1e-12)) << "stroke";
      // Every exact turn of Lt outside a rest is found, at its crank angle.
      if (r.ltRests.empty()) {
        ASSERT_EQ(turns.size(), ltTurns.size());
        for (std::size_t i = 0; i < ltTurns.size(); ++i) {
          EXPECT_TRUE(SameCrankAngle(turns[i].fi, ltTurns[i], 1e-12))
              << "Lt turn " << i << " at " << turns[i].fi << ", exact " << ltTurns[i];
        }
      }
    }
  }
}

TEST_P(ExactSolutionTest, SummaryFiguresAreTheExactSolutionsTo1e12) {
  ExpectTheExactSummary(GetParam().s);
}

INSTANTIATE_TEST_SUITE_P(Sets, ExactSolutionTest, ::testing::ValuesIn(Sets()),
                         [](const ::testing::TestParamInfo<Set>& row) { return row.param.name; });

// Sets of whole numbers in [-10, 10], the part of the search each test process takes: the
// environment's TRIMBOL_EXACT_SEARCH_SETS widens it (3,000 for a search before a release).
constexpr int kSearchSlices = 8;
int SearchSetsPerSlice() {
  constexpr int kDefaultSets = 48;
  const char* wanted = std::getenv("TRIMBOL_EXACT_SEARCH_SETS");
  const int sets = wanted != nullptr ? std::atoi(wanted) : kDefaultSets;
  return (std::max(sets, kSearchSlices) + kSearchSlices - 1) / kSearchSlices;
}

class ExactSearchTest : public ::testing::TestWithParam<int> {};

TEST_P(ExactSearchTest, RandomSetsAreTheExactSolutions) {
  std::mt19937 g(20270104 + GetParam());
  std::uniform_int_distribution<int> whole(-10, 10);
  for (int i = 0; i < SearchSetsPerSlice(); ++i) {
    std::array<double, 8> p{};
    for (double& x : p) x = whole(g);
    char name[200];
    std::snprintf(name, sizeof name, "L1 %g L2 %g L3 %g L4 %g a1 %g b1 %g a2 %g b2 %g", p[0], p[1],
                  p[2], p[3], p[4], p[5], p[6], p[7]);
    SCOPED_TRACE(name);
    ExpectTheExactSummary(
        trimbol::testing_state::WithParameters(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]));
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, ExactSearchTest, ::testing::Range(0, kSearchSlices));

// Every rhombus |L1| = |L2| = |L3| <= 10, each way round, on random pivots and L4: the coupler
// stays folded over half a turn, the rocker rests over the other, and Psi jumps at 0 or pi.
class ExactRhombusTest : public ::testing::TestWithParam<int> {};

TEST_P(ExactRhombusTest, EveryRhombusIsTheExactSolution) {
  const double length = GetParam();
  std::mt19937 g(20270104 + GetParam());
  std::uniform_int_distribution<int> whole(-10, 10);
  for (const double l2 : {length, -length}) {
    for (const double l3 : {length, -length}) {
      for (const double l1 : {length, -length}) {
        std::array<double, 5> p{};
        for (double& x : p) x = whole(g);
        char name[200];
        std::snprintf(name, sizeof name, "L1 %g L2 %g L3 %g L4 %g a1 %g b1 %g a2 %g b2 %g", l1, l2,
                      l3, p[0], p[1], p[2], p[3], p[4]);
        SCOPED_TRACE(name);
        ExpectTheExactSummary(
            trimbol::testing_state::WithParameters(l1, l2, l3, p[0], p[1], p[2], p[3], p[4]));
      }
    }
  }
}

constexpr int kLongestRhombus = 10;
INSTANTIATE_TEST_SUITE_P(Lengths, ExactRhombusTest, ::testing::Range(1, kLongestRhombus + 1));

// ---- The double-double functions ---------------------------------------------------------

// hi + lo of a double-double, exactly.
Real Exactly(trimbol::DoubleDoubleReal x) {
  return Real(x.hi) + Real(x.lo);
}

TEST(DoubleDoubleMathTest, FunctionsKeepAbout106Bits) {
  using trimbol::DoubleDoubleMath;
  using trimbol::DoubleDoubleReal;
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // Relative 2^-100, or absolute 2^-125 for results near zero.
  const auto check = [](const char* name, DoubleDoubleReal x, DoubleDoubleReal got,
                        const Real& want) {
    const double error = std::fabs((Exactly(got) - want).ToDouble());
    const double bound = 0x1p-100 * std::fabs(want.ToDouble()) + 0x1p-125;
    EXPECT_LE(error, bound) << name << "(" << x.hi << " + " << x.lo << ")";
  };
  for (int i = 0; i < 4000; ++i) {
    const double hi = std::ldexp(unit(g), static_cast<int>(g() % 12) - 8);
    const DoubleDoubleReal x(hi, hi * 0x1p-54 * unit(g));
    const trimbol::DoubleDoubleSineCosine sc = DoubleDoubleMath::SinCos(x);
    check("sin", x, sc.sin, Sin(Exactly(x)));
    check("cos", x, sc.cos, Cos(Exactly(x)));
    check("atan", x, DoubleDoubleMath::Atan(x), Atan(Exactly(x)));
    const DoubleDoubleReal magnitude = x.hi < 0.0 ? -x : x;
    check("sqrt", magnitude, DoubleDoubleMath::Sqrt(magnitude), Sqrt(Exactly(magnitude)));
    // Arguments in [-1, 1], near +-1 too, where the slope has no bound.
    const double near = 1.0 - std::ldexp(std::fabs(unit(g)), -static_cast<int>(g() % 52));
    for (const DoubleDoubleReal a : {DoubleDoubleReal(unit(g), 0.0), DoubleDoubleReal(near, 0.0),
                                     DoubleDoubleReal(-near, 0x1p-56 * unit(g))}) {
      if (std::fabs(a.hi) > 1.0 || (std::fabs(a.hi) == 1.0 && a.lo * a.hi > 0.0)) continue;
      check("asin", a, DoubleDoubleMath::Asin(a), Asin(Exactly(a)));
    }
  }
  EXPECT_TRUE(std::isnan(DoubleDoubleMath::Asin(DoubleDoubleReal(1.0, 0x1p-60)).hi));
  EXPECT_TRUE(std::isnan(DoubleDoubleMath::Sqrt(DoubleDoubleReal(-0x1p-1000)).hi));
}

// ---- The cases by name ------------------------------------------------------------------

TEST(SingularPositionsTest, AStepWhoseRadicandRoundsToZeroHasFiniteDerivatives) {
  const auto d = trimbol::SolveStepDerivatives(
      trimbol::testing_state::WithParameters(6, 4, 2, 1, 3, -4, 2, 2), 360, trimbol::kPsiStar);
  EXPECT_NEAR(d.Psi.d, 1.2679491924311228, 1e-12);
  EXPECT_NEAR(d.Ksi.d, -0.46410161513775458, 1e-12);
  EXPECT_NEAR(d.Tetta.d / 13925.2492583, 1.0, 1e-10);
  EXPECT_NEAR(d.Lt.d / -13925.2489799, 1.0, 1e-10);
}

TEST(SingularPositionsTest, TheCouplerFoldingOverIsALimitPositionWithTheExactExtreme) {
  const auto ranges =
      trimbol::SummarizeRevolution(trimbol::testing_state::WithParameters(6, 6, 5, 4, 4, -1, 0, 0),
                                   1.0, trimbol::MechanismPart::Slider);
  ASSERT_EQ(ranges.size(), 3u);
  const trimbol::RangeSummary& r = ranges[2];
  EXPECT_EQ(r.ltMin.value, -1.0);
  EXPECT_NEAR(r.ltMin.fi, 4.7958190669953041, 1e-15);
  EXPECT_NEAR(r.ltMax.value - r.ltMin.value, 0.87689437438233945, 1e-15);
  // Between the range's ends, where the rocker stops assembling.
  ASSERT_EQ(r.ltTurns.size(), 4u);
  EXPECT_EQ(r.ltTurns[0].kind, trimbol::TurnKind::RangeEnd);
  EXPECT_EQ(r.ltTurns[1].kind, trimbol::TurnKind::LimitPosition);
  EXPECT_EQ(r.ltTurns[2].kind, trimbol::TurnKind::DeadCentre);
  EXPECT_EQ(r.ltTurns[3].kind, trimbol::TurnKind::RangeEnd);
}

TEST(SingularPositionsTest, ARestIsOneStretchNotManyDeadCentres) {
  // L2 = L1 + L3: the rocker stands still while the crank turns from 0 to pi, and the
  // slider turns at the ends of that stretch without a smooth dead centre.
  const trimbol::MechanismState s = trimbol::testing_state::WithParameters(4, 8, 4, 4, 3, 1, 0, -1);
  const auto ranges = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Rocker);
  ASSERT_EQ(ranges.size(), 1u);
  trimbol::RangeSummary r = ranges[0];
  const auto slider = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Slider);
  ASSERT_EQ(slider.size(), 1u);
  r.ltTurns = slider[0].ltTurns;
  EXPECT_TRUE(r.wholeRevolution);
  ASSERT_EQ(r.psiRests.size(), 1u);
  EXPECT_EQ(r.psiRests[0].fiFrom, 0.0);
  EXPECT_NEAR(r.psiRests[0].fiTo, trimbol::kPi, 1e-12);
  ASSERT_EQ(r.psiTurns.size(), 1u);
  EXPECT_EQ(r.psiTurns[0].kind, trimbol::TurnKind::DeadCentre);
  ASSERT_EQ(r.ltTurns.size(), 4u);
  int limits = 0;
  for (const trimbol::Turn& t : r.ltTurns) limits += t.kind == trimbol::TurnKind::LimitPosition;
  EXPECT_EQ(limits, 2);
  // L1 = L2 = L3: each rests for half a turn.
  const auto halves =
      trimbol::SummarizeRevolution(trimbol::testing_state::WithParameters(1, 1, 1, 6, 4, -4, 2, -1),
                                   1.0, trimbol::MechanismPart::Rocker);
  ASSERT_EQ(halves.size(), 1u);
  EXPECT_EQ(halves[0].psiRests.size(), 1u);
  EXPECT_TRUE(halves[0].psiTurns.empty());
}

}  // namespace
