// A revolution's summary: the rocker's extremes where crank and coupler lie in line (closed
// form), the start values against their steps, ranges where the mechanism can be assembled
// over part of the revolution or nowhere, and the time units.
#include "mechanism/summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/detail/solve_step_with.h"
#include "mechanism/solve_step.h"
#include "mechanism/summary_text.h"
#include "tests/mechanism/parameters_fixture.h"

namespace {

using trimbol::RangeSummary;
using trimbol::testing_state::WithParameters;

// The closure is a four-bar: crank O-A (L1), coupler A-B' (L3), rocker G-B' (L2) on the ground
// pivot G = (L2, 0), with B' = G - L2 (cos Psi, sin Psi). The rocker stands still where crank
// and coupler lie in line, |O B'| = L3 + L1 or L3 - L1: an isosceles triangle O G B' gives
// the angle at G, which is |Psi|.
double RockerAngleInLine(double L1, double L2, double L3, double sign) {
  const double d = L3 + sign * L1;
  return std::acos((2.0 * L2 * L2 - d * d) / (2.0 * L2 * L2));
}

double DistanceOfRockerEnd(const trimbol::MechanismState& s, double fi) {
  const double psi = trimbol::DerivativesAtCrankAngle(s, fi, trimbol::kPsiStar).Psi.v;
  return std::hypot(s.L2 - s.L2 * std::cos(psi), -s.L2 * std::sin(psi));
}

TEST(SummaryTest, RockerExtremesAreWhereCrankAndCouplerLieInLine) {
  for (const double L1 : {1.0, 1.5, 2.0}) {
    const trimbol::MechanismState s = WithParameters(L1, 4, 4, 2, 3, 0, 2, 0);
    const auto ranges = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Rocker);
    ASSERT_EQ(ranges.size(), 1u) << L1;
    const RangeSummary& r = ranges[0];
    ASSERT_TRUE(r.wholeRevolution);
    EXPECT_NEAR(r.psiMin.value, RockerAngleInLine(L1, 4, 4, -1.0), 1e-9) << L1;
    EXPECT_NEAR(r.psiMax.value, RockerAngleInLine(L1, 4, 4, +1.0), 1e-9) << L1;
    EXPECT_NEAR(r.psiMax.value - r.psiMin.value,
                RockerAngleInLine(L1, 4, 4, 1.0) - RockerAngleInLine(L1, 4, 4, -1.0), 1e-9);
    ASSERT_EQ(r.psiTurns.size(), 2u) << L1;
    // At each dead centre the links are in line: B' lies at L3 +- L1 from O.
    const double folded = std::fabs(DistanceOfRockerEnd(s, r.psiTurns[0].fi) - (4 - L1));
    const double extended = std::fabs(DistanceOfRockerEnd(s, r.psiTurns[1].fi) - (4 + L1));
    const double swapped = std::fabs(DistanceOfRockerEnd(s, r.psiTurns[0].fi) - (4 + L1));
    EXPECT_LT(std::fmin(folded + extended,
                        swapped + std::fabs(DistanceOfRockerEnd(s, r.psiTurns[1].fi) - (4 - L1))),
              1e-9)
        << L1;
  }
}

TEST(SummaryTest, StartValuesAgreeWithTheirSteps) {
  const trimbol::MechanismState s = trimbol::DesignParameters();
  const auto rocker = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Rocker);
  const auto slider = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Slider);
  ASSERT_EQ(rocker.size(), 1u);
  ASSERT_EQ(slider.size(), 1u);
  // Each part's own figures: Psi's from the rocker's, Lt's from the slider's.
  RangeSummary r = slider[0];
  r.psiMin = rocker[0].psiMin;
  r.psiMax = rocker[0].psiMax;
  r.psiTurns = rocker[0].psiTurns;
  EXPECT_TRUE(rocker[0].ltTurns.empty() && slider[0].psiTurns.empty())
      << "a part's turns are its own value's";
  double psiLow = INFINITY, psiHigh = -INFINITY, ltLow = INFINITY, ltHigh = -INFINITY;
  for (int n = 1; n <= trimbol::kStepsPerRevolution; ++n) {
    const trimbol::StepResult v = trimbol::SolveStep(s, n, trimbol::kPsiStar);
    psiLow = std::fmin(psiLow, v.Psi);
    psiHigh = std::fmax(psiHigh, v.Psi);
    ltLow = std::fmin(ltLow, v.Lt);
    ltHigh = std::fmax(ltHigh, v.Lt);
  }
  // The extremes lie just beyond the steps' own, between two of them.
  EXPECT_LE(r.psiMin.value, psiLow);
  EXPECT_GT(r.psiMin.value, psiLow - 1e-3);
  EXPECT_GE(r.psiMax.value, psiHigh);
  EXPECT_LT(r.psiMax.value, psiHigh + 1e-3);
  EXPECT_LE(r.ltMin.value, ltLow);
  EXPECT_GE(r.ltMax.value, ltHigh);
  for (const auto* centres : {&r.psiTurns, &r.ltTurns}) {
    ASSERT_EQ(centres->size(), 2u);
    for (const trimbol::Turn& turn : *centres) {
      EXPECT_EQ(turn.kind, trimbol::TurnKind::DeadCentre);
      const double fi = turn.fi;
      // Between the two steps around it, where the derivative changes sign.
      const int n = static_cast<int>(std::floor(fi / (trimbol::kCrankPi / 180.0)));
      const auto a = trimbol::SolveStepDerivatives(s, n, trimbol::kPsiStar);
      const auto b = trimbol::SolveStepDerivatives(s, n + 1, trimbol::kPsiStar);
      const auto at = trimbol::DerivativesAtCrankAngle(s, fi, trimbol::kPsiStar);
      const bool psi = centres == &r.psiTurns;
      const double da = psi ? a.Psi.d : a.Lt.d;
      const double db = psi ? b.Psi.d : b.Lt.d;
      EXPECT_LT(da * db, 0.0) << fi;
      EXPECT_LT(std::fabs(psi ? at.Psi.d : at.Lt.d), 1e-11) << fi;
    }
  }
  // Lt's two dead centres split the turn into a longer and a shorter stroke.
  ASSERT_TRUE(r.travelSpeedCoefficient.has_value());
  const double a = r.ltTurns[1].fi - r.ltTurns[0].fi;
  EXPECT_NEAR(*r.travelSpeedCoefficient,
              std::fmax(a, 2 * trimbol::kPi - a) / std::fmin(a, 2 * trimbol::kPi - a), 1e-12);
  EXPECT_GT(*r.travelSpeedCoefficient, 1.0);
}

// Two turns inside one crank step: a dead centre and the coupler folding over a few tenths of
// a degree apart, with the slope of one sign at both steps. Each is found, and the extremes
// and the stroke with them (the exact figures, from the exact solution).
TEST(SummaryTest, TwoTurnsInsideOneStepAreBothFound) {
  using trimbol::TurnKind;
  struct Case {
    std::array<double, 8> parameters;  // L1 L2 L3 L4 a1 b1 a2 b2
    std::vector<trimbol::Turn> turns;  // of Lt, those at least
    double ltMin, ltMax;
    std::size_t ranges;  // the last holds the turns
  };
  const Case cases[] = {
      {{5, 9, -1, -1, -9, 6, -10, -9},
       {{4.80471343474862, TurnKind::DeadCentre}, {4.81255640154625, TurnKind::LimitPosition}},
       -15.0,
       -14.033296378372908,
       1},
      // And a range of 0.006 degrees between steps 66 and 67.
      {{2, -7, 1, 1, 1, 5, 0, -3}, {}, -8.0, -8.0 + 0.93774225170145, 2},
  };
  for (const Case& c : cases) {
    const auto& p = c.parameters;
    const auto ranges =
        trimbol::SummarizeRevolution(WithParameters(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]),
                                     1.0, trimbol::MechanismPart::Slider);
    ASSERT_EQ(ranges.size(), c.ranges) << p[0];
    const RangeSummary& r = ranges.back();
    EXPECT_NEAR(r.ltMin.value, c.ltMin, 1e-12) << p[0];
    EXPECT_NEAR(r.ltMax.value, c.ltMax, 1e-12) << p[0];
    EXPECT_NEAR(r.ltMax.value - r.ltMin.value, c.ltMax - c.ltMin, 1e-12) << p[0];
    // The extremes lie at turns the summary names.
    for (const trimbol::AtCrankAngle& extreme : {r.ltMin, r.ltMax}) {
      EXPECT_TRUE(
          std::any_of(r.ltTurns.begin(), r.ltTurns.end(),
                      [&](const trimbol::Turn& t) { return std::fabs(t.fi - extreme.fi) < 1e-12; }))
          << p[0] << " extreme at " << extreme.fi;
    }
    for (const trimbol::Turn& want : c.turns) {
      EXPECT_TRUE(std::any_of(r.ltTurns.begin(), r.ltTurns.end(),
                              [&](const trimbol::Turn& t) {
                                return std::fabs(t.fi - want.fi) < 1e-12 && t.kind == want.kind;
                              }))
          << p[0] << " turn at " << want.fi;
    }
  }
}

// No value between the steps lies beyond the summary's extremes: Lt sampled 32 times a step
// over each range, for the sets above and one whose maximum hid inside a step (found by such
// a search over random sets, one in about a thousand).
TEST(SummaryTest, NothingBetweenTheStepsLiesBeyondTheExtremes) {
  const std::array<double, 8> sets[] = {
      {5, 9, -1, -1, -9, 6, -10, -9}, {2, -7, 1, 1, 1, 5, 0, -3}, {-4, 10, -1, -7, 7, 9, 8, -8}};
  constexpr int kParts = 32;
  for (const auto& p : sets) {
    const trimbol::MechanismState s =
        WithParameters(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    for (const RangeSummary& r :
         trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Slider)) {
      const double step = trimbol::CrankAngleOfStep(1);
      const double span =
          r.wholeRevolution ? 2 * trimbol::kPi
                            : std::fmod(r.fiLast - r.fiFirst + 2 * trimbol::kPi, 2 * trimbol::kPi);
      for (int k = 0; k * step / kParts <= span; ++k) {
        const double lt =
            trimbol::PreciseAtCrankAngle(s, r.fiFirst + k * step / kParts, trimbol::kPsiStar).Lt.v;
        if (!std::isfinite(lt)) continue;
        EXPECT_GE(lt, r.ltMin.value - 1e-12) << p[0] << " at " << r.fiFirst + k * step / kParts;
        EXPECT_LE(lt, r.ltMax.value + 1e-12) << p[0] << " at " << r.fiFirst + k * step / kParts;
      }
    }
  }
}

// Where an extreme is: a turn's crank angle when the turn is where it lies (a step's value may
// round to the turn's; at a limit position the double beside it), else a step's own angle as the
// model makes it (never a step's a turn on and back), for 30 random sets.
TEST(SummaryTest, AnExtremeIsAtItsTurnOrAtItsStepsOwnAngle) {
  std::mt19937 random(20270102);
  std::uniform_int_distribution<int> value(-10, 10);
  int checked = 0;
  for (int set = 0; set < 30; ++set) {
    std::array<double, 8> p{};
    for (double& v : p) v = value(random);
    const trimbol::MechanismState s =
        WithParameters(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    for (const auto part : {trimbol::MechanismPart::Rocker, trimbol::MechanismPart::Slider}) {
      for (const RangeSummary& r : trimbol::SummarizeRevolution(s, 1.0, part)) {
        const bool rocker = part == trimbol::MechanismPart::Rocker;
        const auto& turns = rocker ? r.psiTurns : r.ltTurns;
        const auto& rests = rocker ? r.psiRests : r.ltRests;
        for (const trimbol::AtCrankAngle& e :
             rocker ? std::array{r.psiMin, r.psiMax} : std::array{r.ltMin, r.ltMax}) {
          // At a limit position the double beside it counts too, where it lies further out.
          const bool atTurn = std::any_of(turns.begin(), turns.end(), [&](const trimbol::Turn& t) {
            const bool limit = t.kind == trimbol::TurnKind::LimitPosition;
            return t.fi == e.fi || (limit && (std::nextafter(t.fi, 0.0) == e.fi ||
                                              std::nextafter(t.fi, 7.0) == e.fi));
          });
          bool atStep = false;
          for (int n = 1; n <= trimbol::kStepsPerRevolution; ++n) {
            atStep = atStep || e.fi == trimbol::CrankAngleOfStep(n) ||
                     (n == trimbol::kStepsPerRevolution && e.fi == 0.0);
          }
          const auto& jumps = rocker ? r.psiJumps : r.ltJumps;
          const bool atJump =
              e.approached && std::find(jumps.begin(), jumps.end(), e.fi) != jumps.end();
          EXPECT_TRUE(atTurn || atStep || atJump || !rests.empty())
              << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << " " << p[4] << " " << p[5]
              << " " << p[6] << " " << p[7] << ": an extreme at " << e.fi;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 30);
}

// L1 = L2 = L3 far from the ground pivots: Psi rests at 0 for half a turn and follows the crank
// the other half, up to a half turn, then jumps back to 0 at Fi = 0, and Lt with it (Ksi from
// -pi/2 to pi/2). The largest Psi and Lt are the bounds approached beside the jump, said so;
// the rests' values, reached, are not.
TEST(SummaryTest, AJumpOfTheMotionGivesTheBoundsItApproaches) {
  const trimbol::MechanismState s = WithParameters(1, 1, 1, 6, 4, -4, 2, -1);
  const RangeSummary rocker =
      trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Rocker)[0];
  EXPECT_EQ(rocker.psiJumps, std::vector<double>{0.0});
  EXPECT_NEAR(rocker.psiMax.value, trimbol::kPi, 1e-12);
  EXPECT_TRUE(rocker.psiMax.approached);
  EXPECT_EQ(rocker.psiMax.fi, 0.0);
  EXPECT_NEAR(rocker.psiMin.value, 0.0, 1e-12);
  EXPECT_FALSE(rocker.psiMin.approached);
  const RangeSummary slider =
      trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Slider)[0];
  EXPECT_EQ(slider.ltJumps, std::vector<double>{0.0});
  // Ksi = pi/2 beside the jump: Lt = (sqrt(n^2 - 4 m) - n) / 2 with n = 2 (b1 - b2) = -6 and
  // m = |P1 P2|^2 - L4^2 = -23, 3 + 4 sqrt 2.
  EXPECT_NEAR(slider.ltMax.value, 3.0 + 4.0 * std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(slider.ltMax.approached);
  EXPECT_FALSE(slider.ltMin.approached);
  EXPECT_FALSE(slider.travelSpeedCoefficient.has_value());
  const std::string text = trimbol::SummaryText(s, 0.0);
  for (const char* line :
       {"\nPsi max approached at Fi = 0 rad (0\u00B0)\n",
        "\nPsi min at Fi = ", "\nPsi jump at Fi = 0 rad (0\u00B0)\n",
        "\nLt max = 8.656854249492 model units\nLt max approached at Fi = 0 rad (0\u00B0)\n",
        "\nLt jump at Fi = 0 rad (0\u00B0)\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

TEST(SummaryTest, PartlyAssembledGivesEachRangeAndNowhereGivesNone) {
  const auto part = trimbol::SummarizeRevolution(WithParameters(1, 2, 4, 2, 3, 0, 2, 0), 1.0,
                                                 trimbol::MechanismPart::Slider);
  ASSERT_FALSE(part.empty());
  for (const RangeSummary& r : part) {
    EXPECT_FALSE(r.wholeRevolution);
    EXPECT_FALSE(r.travelSpeedCoefficient.has_value());
    // The range's ends can be assembled, the steps just outside cannot.
    const int first = static_cast<int>(std::lround(r.fiFirst / (trimbol::kCrankPi / 180.0)));
    const auto s = WithParameters(1, 2, 4, 2, 3, 0, 2, 0);
    EXPECT_FALSE(std::isnan(trimbol::SolveStep(s, first, trimbol::kPsiStar).Lt));
    EXPECT_TRUE(
        std::isnan(trimbol::SolveStep(s, first == 1 ? 360 : first - 1, trimbol::kPsiStar).Lt));
    EXPECT_LE(r.psiMin.value, r.psiMax.value);
  }
  for (const auto which : {trimbol::MechanismPart::Rocker, trimbol::MechanismPart::Slider}) {
    EXPECT_TRUE(
        trimbol::SummarizeRevolution(WithParameters(1, 4, 100, 2, 3, 0, 2, 0), 1.0, which).empty());
  }
}

TEST(SummaryTest, EachPartHasItsOwnRanges) {
  // The rocker turns all the way round; the slider's part only from step 16 to 113.
  const trimbol::MechanismState s = WithParameters(2, 5, 6, 2, 7, 0, 2, 0);
  const auto rocker = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Rocker);
  const auto slider = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Slider);
  ASSERT_EQ(rocker.size(), 1u);
  EXPECT_TRUE(rocker[0].wholeRevolution);
  ASSERT_EQ(slider.size(), 1u);
  EXPECT_FALSE(slider[0].wholeRevolution);
  EXPECT_EQ(slider[0].fiFirst, trimbol::CrankAngleOfStep(16));
  EXPECT_EQ(slider[0].fiLast, trimbol::CrankAngleOfStep(113));
  // Psi over all 360 steps: beyond every step's value, at its two dead centres.
  double low = INFINITY, high = -INFINITY;
  for (int n = 1; n <= trimbol::kStepsPerRevolution; ++n) {
    const double psi = trimbol::SolveStep(s, n, trimbol::kPsiStar).Psi;
    low = std::fmin(low, psi);
    high = std::fmax(high, psi);
  }
  EXPECT_LE(rocker[0].psiMin.value, low);
  EXPECT_GE(rocker[0].psiMax.value, high);
  EXPECT_LT(rocker[0].psiMax.value - rocker[0].psiMin.value, high - low + 1e-4);
  EXPECT_EQ(rocker[0].psiTurns.size(), 2u);
  // Its dead centre between the range's ends.
  ASSERT_EQ(slider[0].ltTurns.size(), 3u);
  EXPECT_EQ(slider[0].ltTurns.front().kind, trimbol::TurnKind::RangeEnd);
  EXPECT_EQ(slider[0].ltTurns[1].kind, trimbol::TurnKind::DeadCentre);
  EXPECT_EQ(slider[0].ltTurns.back().kind, trimbol::TurnKind::RangeEnd);
}

TEST(SummaryTest, WhereL1IsMinusL2PsiJumpsByAHalfTurnAtPi) {
  // The rhombus: Psi rests at 0 up to pi, where the crank pin passes over the rocker's pivot
  // and the closure is 0/0, and is -pi + (Fi - pi) just after.
  const auto ranges = trimbol::SummarizeRevolution(WithParameters(1, -1, 1, 2, 3, 0, 2, 0), 1.0,
                                                   trimbol::MechanismPart::Rocker);
  ASSERT_EQ(ranges.size(), 1u);
  const RangeSummary& r = ranges[0];
  ASSERT_EQ(r.psiJumps.size(), 1u);
  EXPECT_NEAR(r.psiJumps[0], trimbol::kPi, 1e-15);
  EXPECT_NEAR(r.psiMin.value, -trimbol::kPi, 1e-15);
  EXPECT_TRUE(r.psiMin.approached);
  EXPECT_NEAR(r.psiMin.fi, trimbol::kPi, 1e-15);
  EXPECT_NEAR(r.psiMax.value - r.psiMin.value, trimbol::kPi, 1e-15);
  ASSERT_EQ(r.psiRests.size(), 1u);
  EXPECT_NEAR(r.psiRests[0].fiTo, trimbol::kPi, 1e-12);
}

// Where the lengths hold a value still exactly, the summary says so once. A rhombus's coupler
// stays folded from 180 to 360 degrees (Ksi = +-pi/2), the slider on its tangency there (its
// radicand zero over the stretch): one range, Lt at rest over that half turn and one dead
// centre before it, at 159.44 degrees; not thousands of the rounding's turns or fragments.
// With no crank nothing moves: every value at rest over the whole revolution.
TEST(SummaryTest, WhatTheLengthsHoldStillRestsOnce) {
  const struct {
    const char* name;
    trimbol::MechanismState s;
    double deadCentre, ltMax;  // the exact solution's
  } cases[] = {
      {"folded on the tangency", WithParameters(1, 1, -1, 3, -5, -3, -2, 5), 2.782821983319,
       11.544003745318},
      {"folded, Lt at rest at 10", WithParameters(10, 10, -10, -6, -1, -1, 5, 9), 2.601173153319,
       17.66190378969},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ranges = trimbol::SummarizeRevolution(c.s, 1.0, trimbol::MechanismPart::Slider);
    ASSERT_EQ(ranges.size(), 1u);
    const RangeSummary& r = ranges[0];
    // The ends' limit positions and the dead centre.
    ASSERT_EQ(r.ltTurns.size(), 3u);
    EXPECT_EQ(r.ltTurns[1].kind, trimbol::TurnKind::DeadCentre);
    EXPECT_NEAR(r.ltTurns[1].fi, c.deadCentre, 1e-12);
    EXPECT_NEAR(r.ltMax.value, c.ltMax, 1e-11);
    ASSERT_EQ(r.ltRests.size(), 1u);
    EXPECT_NEAR(r.ltRests[0].fiFrom, trimbol::kPi, 1e-12);
    EXPECT_EQ(r.ltRests[0].fiTo, 0.0);
    EXPECT_TRUE(r.ltJumps.empty());
  }
  const trimbol::MechanismState noCrank = WithParameters(0, -5, 10, 10, 4, 10, -2, -8);
  for (const auto part : {trimbol::MechanismPart::Rocker, trimbol::MechanismPart::Slider}) {
    const auto ranges = trimbol::SummarizeRevolution(noCrank, 1.0, part);
    ASSERT_EQ(ranges.size(), 1u);
    const RangeSummary& r = ranges[0];
    EXPECT_TRUE(r.wholeRevolution);
    EXPECT_EQ(part == trimbol::MechanismPart::Rocker ? r.psiRests.size() : r.ltRests.size(), 1u);
    // Every derivative 0, at a step.
    for (const trimbol::AtCrankAngle& largest : r.largest) {
      EXPECT_EQ(largest.value, 0.0);
      EXPECT_EQ(largest.fi, trimbol::kCrankPi / trimbol::kDegreesPerHalfTurn);
    }
  }
}

TEST(SummaryTest, TimeUnitsScaleTheLargestDerivativesByOmegaAndItsSquare) {
  const trimbol::MechanismState s = trimbol::DesignParameters();
  const double omega = trimbol::CrankSpeed(120.0);
  const RangeSummary byFi = trimbol::SummarizeRevolution(s, 1.0, trimbol::MechanismPart::Rocker)[0];
  const RangeSummary byTime =
      trimbol::SummarizeRevolution(s, omega, trimbol::MechanismPart::Rocker)[0];
  for (std::size_t j = 0; j < trimbol::kSummedDerivatives; ++j) {
    const double scale = j < std::size(trimbol::kDerivedValues) ? omega : omega * omega;
    EXPECT_NEAR(byTime.largest[j].value, byFi.largest[j].value * scale,
                1e-13 * byFi.largest[j].value * scale)
        << j;
  }
  EXPECT_EQ(byTime.psiMin.value, byFi.psiMin.value);
}

}  // namespace
