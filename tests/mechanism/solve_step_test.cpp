#include "mechanism/solve_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "mechanism/constants.h"
#include "mechanism/value_text.h"
#include "tests/mechanism/parameters_fixture.h"

namespace trimbol {
namespace {

constexpr auto Make = testing_state::WithParameters;

std::string Text(double v) {
  return std::string(FormatValue(v, "."));
}

TEST(SolveStepTest, CrankAngleUsesTheEightDecimalPi) {
  const MechanismState s = DesignParameters();
  EXPECT_EQ(Text(SolveStep(s, 1, kPsiStar).Fi), "0.0174532925");
  EXPECT_EQ(Text(SolveStep(s, 360, kPsiStar).Fi), "6.2831853");
  EXPECT_NE(SolveStep(s, 360, kPsiStar).Fi, 2.0 * kPi);
}

// What each step's numbers mean geometrically, checked without the solver's formulas.
TEST(SolveStepTest, DesignValuesMeetTheClosureAndTheSliderOverARevolution) {
  const MechanismState s = DesignParameters();
  constexpr double kTol = 1e-9;
  for (int n = 1; n <= kStepsPerRevolution; ++n) {
    SCOPED_TRACE(n);
    const StepResult r = SolveStep(s, n, kPsiStar);
    ASSERT_TRUE(std::isfinite(r.Psi) && std::isfinite(r.Ksi) && std::isfinite(r.Lt));
    EXPECT_NEAR(std::hypot(r.A.x, r.A.y), s.L1, kTol);
    EXPECT_NEAR(std::atan2(r.A.y, r.A.x), std::remainder(r.Fi, 2 * kPi), kTol);

    // (U, V) lies at distance L3 from L2 * (cos Psi, sin Psi).
    const double u = -s.L1 * std::cos(r.Fi) + s.L2;
    const double v = -s.L1 * std::sin(r.Fi);
    EXPECT_NEAR(std::hypot(s.L2 * std::cos(r.Psi) - u, s.L2 * std::sin(r.Psi) - v), s.L3, kTol);
    EXPECT_NEAR(s.L3 * std::sin(r.Ksi), s.L2 * std::cos(r.Psi) - u, kTol);
    EXPECT_NEAR(std::hypot(r.B.x - s.a1, r.B.y - s.b1), s.L2, kTol);

    // The point at Lt along Ksi from P1 is at distance L4 from P2, and Lt is the larger root.
    const double px = s.a1 + r.Lt * std::cos(r.Ksi);
    const double py = s.b1 + r.Lt * std::sin(r.Ksi);
    EXPECT_NEAR(std::hypot(px - s.a2, py - s.b2), s.L4, kTol);
    const double otherRoot = -2.0 * ((s.a1 - s.a2) * std::cos(r.Ksi)) - r.Lt;
    EXPECT_GE(r.Lt, otherRoot);

    // Tetta is the direction of P2 -> that point, folded into (0, pi].
    EXPECT_GT(r.Tetta, 0.0);
    EXPECT_LE(r.Tetta, kPi);
    EXPECT_NEAR(std::sin(r.Tetta) * (px - s.a2), std::cos(r.Tetta) * (py - s.b2), kTol);

    // C is placed along Psi, not along Ksi.
    EXPECT_NEAR(r.C.x, s.a1 + r.Lt * std::cos(r.Psi), kTol);
    EXPECT_NEAR(r.C.y, s.b1 + r.Lt * std::sin(r.Psi), kTol);
  }
}

TEST(SolveStepTest, MotionIsSmoothFromOneDegreeToTheNext) {
  const MechanismState s = DesignParameters();
  StepResult previous = SolveStep(s, 1, kPsiStar);
  for (int n = 2; n <= kStepsPerRevolution; ++n) {
    const StepResult r = SolveStep(s, n, kPsiStar);
    EXPECT_LT(std::fabs(r.Psi - previous.Psi), 0.1) << n;
    EXPECT_LT(std::fabs(r.Ksi - previous.Ksi), 0.1) << n;
    previous = r;
  }
}

TEST(SolveStepTest, SliderOnTheAxisGivesLtOneAndTettaPi) {
  const MechanismState s = Make(0, 0, 0, 2, 3, 0, 2, 0);
  EXPECT_EQ(SliderDistance(s, Rotation::By(0.0)), 1.0);
  EXPECT_EQ(LinkAngle(s, 1.0, Rotation::By(0.0)), kPi);
}

struct LinkAngleCase {
  const char* name;
  double a1, b1, a2, b2, lt, ksi;
  double expected;
};

void PrintTo(const LinkAngleCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkAngleTest : public testing::TestWithParam<LinkAngleCase> {};

TEST_P(LinkAngleTest, FoldsTheArcTangentIntoZeroToPi) {
  const LinkAngleCase& c = GetParam();
  const double tetta =
      LinkAngle(Make(0, 0, 0, 0, c.a1, c.b1, c.a2, c.b2), c.lt, Rotation::By(c.ksi));
  if (std::isnan(c.expected)) {
    EXPECT_TRUE(std::isnan(tetta));
  } else {
    EXPECT_DOUBLE_EQ(tetta, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkAngleTest,
    testing::Values(
        LinkAngleCase{"PositiveR", 0, 1, 0, 0, 1, 0, std::atan(1.0)},
        LinkAngleCase{"NegativeR", 0, -1, 0, 0, 1, 0, std::atan(-1.0) + kPi},
        LinkAngleCase{"ZeroR", 3, 0, 2, 0, 1, 0, kPi},
        // A zero denominator gives an infinite R; the arc tangent makes it finite again.
        LinkAngleCase{"PlusInfiniteR", 0, 1, 1, 0, 1, 0, kPi / 2},
        LinkAngleCase{"MinusInfiniteR", 0, -1, 1, 0, 1, 0, kPi / 2},
        LinkAngleCase{"ZeroOverZero", 0, 0, 1, 0, 1, 0, std::nan("")},
        LinkAngleCase{"NanLt", 0, 1, 0, 0, std::nan(""), 0, std::nan("")}),
    [](const testing::TestParamInfo<LinkAngleCase>& row) { return std::string(row.param.name); });

TEST(SolveStepTest, ZeroRockerLengthMakesEverythingAfterTheCrankNan) {
  const MechanismState s = Make(1, 0, 4, 2, 3, 0, 2, 0);
  const StepResult r = SolveStep(s, 30, kPsiStar);
  EXPECT_TRUE(std::isfinite(r.Fi));
  EXPECT_TRUE(std::isfinite(r.A.x) && std::isfinite(r.A.y));
  for (const double v : {r.Psi, r.Ksi, r.Lt, r.Tetta, r.B.x, r.B.y, r.C.x, r.C.y}) {
    EXPECT_TRUE(std::isnan(v));
  }
}

TEST(SolveStepTest, UnreachableClosureMakesPsiAndEverythingFromItNan) {
  const MechanismState s = Make(1, 1, 10, 2, 3, 0, 2, 0);
  const StepResult r = SolveStep(s, 45, kPsiStar);
  for (const double v : {r.Psi, r.Ksi, r.Lt, r.Tetta, r.B.x, r.B.y, r.C.x, r.C.y}) {
    EXPECT_TRUE(std::isnan(v));
  }
  // x86's NaN, on every processor.
  EXPECT_EQ(Text(r.Psi), "-NAN");
}

TEST(SolveStepTest, SliderOutOfReachMakesOnlyLtTettaAndCNan) {
  // P2 ten units below P1 with L4 = 1: the slider line misses the circle about P2.
  const MechanismState s = Make(1, 4, 4, 1, 0, 10, 0, 0);
  const StepResult r = SolveStep(s, 1, kPsiStar);
  for (const double v : {r.Psi, r.Ksi, r.B.x, r.B.y}) {
    EXPECT_TRUE(std::isfinite(v));
  }
  for (const double v : {r.Lt, r.Tetta, r.C.x, r.C.y}) {
    EXPECT_TRUE(std::isnan(v));
  }
}

TEST(SolveStepTest, InfiniteHalfAngleTangentGivesPsiMinusPi) {
  // L1 = 0, L2 = 1, L3 = 2: U + K is exactly zero while V is not.
  const MechanismState s = Make(0, 1, 2, 2, 3, 0, 2, 0);
  const StepResult r = SolveStep(s, 90, kPsiStar);
  EXPECT_EQ(r.Psi, -kPi);
  EXPECT_TRUE(std::isfinite(r.Ksi));
  EXPECT_TRUE(std::isfinite(r.B.x) && std::isfinite(r.B.y));
}

TEST(SolveStepTest, ZeroCouplerLengthDoesNotStopTheStep) {
  const StepResult r = SolveStep(Make(1, 4, 0, 2, 3, 0, 2, 0), 10, kPsiStar);
  EXPECT_FALSE(std::isfinite(r.Ksi));
}

}  // namespace
}  // namespace trimbol
