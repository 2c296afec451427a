// NaN signs as x86 makes them, on every processor: the rules of the number type, and the
// texts of steps whose values hold NaNs. These run natively, under qemu and in WebAssembly,
// where the hardware's own NaNs differ.
#include "mechanism/detail/x86_nan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "mechanism/constants.h"
#include "mechanism/solve_step.h"
#include "mechanism/value_text.h"
#include "tests/mechanism/parameters_fixture.h"

namespace trimbol {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kPlusNan = std::copysign(std::numeric_limits<double>::quiet_NaN(), 1.0);
const double kMinusNan = std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);

using Math = X86NanMath<CorrectlyRoundedMath>;

// NaN with the sign asked for, or not a NaN at all.
::testing::AssertionResult NanWithSign(double x, bool signSet) {
  if (!std::isnan(x)) return ::testing::AssertionFailure() << x << " is not a NaN";
  if (std::signbit(x) != signSet) {
    return ::testing::AssertionFailure() << "NaN with the sign " << (signSet ? "clear" : "set");
  }
  return ::testing::AssertionSuccess();
}

TEST(X86NanTest, InvalidOperationsGiveTheNanWithTheSignSet) {
  const X86Double zero = 0.0, inf = kInf, minusOne = -1.0, two = 2.0;
  const X86Double made[] = {zero / zero,
                            inf - inf,
                            inf + -inf,
                            zero * inf,
                            inf / inf,
                            Math::Sqrt(minusOne),
                            Math::Asin(two),
                            Math::SinCos(inf).sin,
                            Math::SinCos(-inf).cos};
  for (const X86Double x : made) EXPECT_TRUE(NanWithSign(x.v, true));
  // The functions themselves, without the type.
  for (const double x : {Asin(1.5), Sin(kInf), Cos(-kInf), SinCos(kInf).sin}) {
    EXPECT_TRUE(NanWithSign(x, true));
  }
}

TEST(X86NanTest, ANanOperandIsPassedOnWithItsSign) {
  for (const double nan : {kPlusNan, kMinusNan}) {
    const bool sign = std::signbit(nan);
    const X86Double a = nan, one = 1.0, inf = kInf;
    for (const X86Double x :
         {a + one, one + a, a - one, one - a, a * one, one * a, a / one, one / a, a * inf, inf - a,
          Math::Sqrt(a), Math::Atan(a), Math::Asin(a), Math::SinCos(a).sin, Math::SinCos(a).cos}) {
      EXPECT_TRUE(NanWithSign(x.v, sign));
    }
    // Negation flips it; with two NaN operands the first goes through.
    EXPECT_TRUE(NanWithSign((-a).v, !sign));
    const X86Double other = -nan;
    EXPECT_TRUE(NanWithSign((a + other).v, sign));
    EXPECT_TRUE(NanWithSign((other * a).v, !sign));
    for (const double x : {Atan(nan), Asin(nan), Sin(nan), Cos(nan)}) {
      EXPECT_TRUE(NanWithSign(x, sign));
    }
  }
}

TEST(X86NanTest, NumbersAreThePlainOperationsBitForBit) {
  const double xs[] = {0.1, -3.0, 1e300, -0.0, 5e-324, kInf};
  for (const double a : xs) {
    for (const double b : xs) {
      const double pairs[][2] = {{(X86Double(a) + b).v, a + b},
                                 {(X86Double(a) - b).v, a - b},
                                 {(X86Double(a) * b).v, a * b},
                                 {(X86Double(a) / b).v, a / b}};
      for (const auto& p : pairs) {
        if (std::isnan(p[1])) continue;
        EXPECT_EQ(std::signbit(p[0]), std::signbit(p[1])) << a << ", " << b;
        EXPECT_EQ(p[0], p[1]) << a << ", " << b;
      }
    }
  }
  EXPECT_TRUE(std::signbit(Math::Sqrt(-0.0).v));
  EXPECT_EQ(Math::Atan(kInf).v, Atan(kInf));
}

struct NanStepCase {
  const char* name;
  double L1, L2, L3, L4, a1, b1, a2, b2;
  int step;
  // The texts of Psi, Ksi, Tetta, Lt.
  const char* texts[4];
  friend void PrintTo(const NanStepCase& c, std::ostream* os) { *os << c.name; }
};

class X86NanStepTest : public ::testing::TestWithParam<NanStepCase> {};

TEST_P(X86NanStepTest, LabelTextsAreX86s) {
  const NanStepCase& c = GetParam();
  const StepResult r =
      SolveStep(testing_state::WithParameters(c.L1, c.L2, c.L3, c.L4, c.a1, c.b1, c.a2, c.b2),
                c.step, kPsiStar);
  const double values[] = {r.Psi, r.Ksi, r.Tetta, r.Lt};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::string(FormatValue(values[i], ".")), c.texts[i]) << "value " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X86NanStepTest,
    ::testing::Values(
        // The closure cannot be met: a negative radicand.
        NanStepCase{
            "UnreachableClosure", 2, 5, 1, 3, -3, 3, 3, 3, 1, {"-NAN", "-NAN", "-NAN", "-NAN"}},
        // The slider misses the circle about P2: Lt and Tetta only.
        NanStepCase{"SliderOutOfReach",
                    1,
                    4,
                    4,
                    1,
                    0,
                    10,
                    0,
                    0,
                    1,
                    {"1.18055506283736", "-0.378607048232627", "-NAN", "-NAN"}},
        // L2 = 0: 0/0 in K.
        NanStepCase{"ZeroRocker", 1, 0, 4, 2, 3, 0, 2, 0, 30, {"-NAN", "-NAN", "-NAN", "-NAN"}},
        // L3 = 0: the arcsine's argument is infinite.
        NanStepCase{"ZeroCoupler", 1, 4, 0, 2, 3, 0, 2, 0, 10, {"-NAN", "-NAN", "-NAN", "-NAN"}}),
    [](const ::testing::TestParamInfo<NanStepCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace trimbol
