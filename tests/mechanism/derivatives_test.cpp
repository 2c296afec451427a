// The derivative pass against central differences of the values computed independently in
// quadruple precision (113 bits): agreement to 1e-9 away from the jumps and the ends of the
// ranges where the mechanism cannot be assembled, continuity across a Psi wrap and a Tetta
// branch change, and the values bit for bit SolveStep's.
#include "mechanism/derivatives.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "mechanism/constants.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/solve_step.h"
#include "tests/mechanism/parameters_fixture.h"

namespace {

using Q = __float128;
using trimbol::MechanismState;

// pi in quadruple precision (quadmath names it with a literal suffix -std=c++20 turns off).
const Q kPiQ = 4 * atanq(Q(1));

struct QuadValues {
  Q Psi, Ksi, Tetta, Lt;
  bool finite;
};

// The closed-form solution again, written from the formulas in quadruple precision, psi* = 0.
QuadValues SolveQuad(const MechanismState& s, Q fi) {
  const Q u = -s.L1 * cosq(fi) - s.L2 * cosq(kPiQ);
  const Q v = -s.L1 * sinq(fi) - s.L2 * sinq(kPiQ);
  const Q k = (u * u + v * v + s.L2 * s.L2 - s.L3 * s.L3) / (2 * s.L2);
  const Q radicand = v * v - k * k + u * u;
  QuadValues r{};
  r.finite = radicand >= 0;
  if (!r.finite) return r;
  const Q t = (v + sqrtq(radicand)) / (u + k);
  r.Psi = 2 * atanq(t);
  r.Ksi = asinq((s.L2 * cosq(r.Psi) - u) / s.L3);
  const Q dx = s.a1 - s.a2;
  const Q dy = s.b1 - s.b2;
  const Q n = 2 * (dx * cosq(r.Ksi) + dy * sinq(r.Ksi));
  const Q m = dx * dx + dy * dy - s.L4 * s.L4;
  const Q slider = n * n - 4 * m;
  r.finite = fabsq((s.L2 * cosq(r.Psi) - u) / s.L3) <= 1 && slider >= 0;
  if (!r.finite) return r;
  r.Lt = (sqrtq(slider) - n) / 2;
  const Q ratio = (r.Lt * sinq(r.Ksi) + dy) / (r.Lt * cosq(r.Ksi) + dx);
  r.Tetta = ratio > 0 ? atanq(ratio) : atanq(ratio) + kPiQ;
  return r;
}

// a - b taken to the nearest multiple of `period` (0 for none): unwrapped differences.
Q Unwrapped(Q a, Q b, Q period) {
  Q d = a - b;
  if (period > 0) d -= period * roundq(d / period);
  return d;
}

struct Estimate {
  double first, second;
  bool usable;
};

// Central differences of one value, unwrapped by its period (2 pi for Psi, pi for Tetta).
template <class Pick>
Estimate CentralDifferences(const MechanismState& s, double fi, Pick pick, Q period) {
  constexpr double kH1 = 1e-9;
  constexpr double kH2 = 1e-7;
  const QuadValues mid = SolveQuad(s, fi);
  const QuadValues a1 = SolveQuad(s, Q(fi) + Q(kH1));
  const QuadValues b1 = SolveQuad(s, Q(fi) - Q(kH1));
  const QuadValues a2 = SolveQuad(s, Q(fi) + Q(kH2));
  const QuadValues b2 = SolveQuad(s, Q(fi) - Q(kH2));
  if (!(mid.finite && a1.finite && b1.finite && a2.finite && b2.finite)) return {0, 0, false};
  const Q first = Unwrapped(pick(a1), pick(b1), period) / (2 * Q(kH1));
  const Q second =
      (Unwrapped(pick(a2), pick(mid), period) + Unwrapped(pick(b2), pick(mid), period)) /
      (Q(kH2) * Q(kH2));
  return {static_cast<double>(first), static_cast<double>(second), true};
}

constexpr auto Parameters = trimbol::testing_state::WithParameters;

struct DerivativeCase {
  const char* name;
  MechanismState state;
  bool hasGaps, psiWraps, tettaChangesBranch;
};

// By name: printed as bytes, the case's padding would be read uninitialised.
void PrintTo(const DerivativeCase& c, std::ostream* out) {
  *out << c.name;
}

class DerivativesTest : public ::testing::TestWithParam<DerivativeCase> {};

// Agreement within 1e-9 of the larger of the estimate and 1 (derivatives pass through zero at
// the dead centres).
bool Agrees(double got, double want) {
  return std::fabs(got - want) <= 1e-9 * std::fmax(std::fabs(want), 1.0);
}

TEST_P(DerivativesTest, AgreeWithCentralDifferencesOfTheQuadrupleValues) {
  const DerivativeCase& c = GetParam();
  int compared = 0, gaps = 0, wraps = 0, branches = 0, besideJumps = 0;
  double previousPsi = NAN, previousTetta = NAN;
  for (int n = 1; n <= trimbol::kStepsPerRevolution; ++n) {
    const trimbol::StepResult values = trimbol::SolveStep(c.state, n, trimbol::kPsiStar);
    const trimbol::StepDerivatives d = trimbol::SolveStepDerivatives(c.state, n, trimbol::kPsiStar);
    // The values are SolveStep's own.
    for (const auto& [got, want] :
         {std::pair{d.Psi.v, values.Psi}, std::pair{d.Ksi.v, values.Ksi},
          std::pair{d.Tetta.v, values.Tetta}, std::pair{d.Lt.v, values.Lt}}) {
      EXPECT_TRUE(std::isnan(want) ? std::isnan(got) : got == want)
          << n << ": " << got << " " << want;
    }
    if (std::isnan(values.Lt)) {
      ++gaps;
      EXPECT_TRUE(std::isnan(d.Lt.d) && std::isnan(d.Lt.dd)) << n;
    }
    const trimbol::StepResult next = trimbol::SolveStep(c.state, n + 1, trimbol::kPsiStar);
    const bool wrapBefore = std::fabs(values.Psi - previousPsi) > trimbol::kPi;
    const bool branchBefore = std::fabs(values.Tetta - previousTetta) > trimbol::kPi / 2;
    // This step is on one side of a jump: its derivatives must be the smooth motion's.
    const bool besideJump = wrapBefore || branchBefore ||
                            std::fabs(next.Psi - values.Psi) > trimbol::kPi ||
                            std::fabs(next.Tetta - values.Tetta) > trimbol::kPi / 2;
    wraps += wrapBefore;
    branches += branchBefore;
    previousPsi = values.Psi;
    previousTetta = values.Tetta;

    // The two steps either side of a gap are the ends of an assemblable range, left out.
    bool nearGap = false;
    for (const int m : {n - 2, n - 1, n + 1, n + 2}) {
      nearGap = nearGap || std::isnan(trimbol::SolveStep(c.state, m, trimbol::kPsiStar).Lt);
    }
    if (nearGap) continue;
    const double fi = values.Fi;
    struct Named {
      const char* name;
      trimbol::Dual2 got;
      Estimate want;
    };
    const Named each[] = {
        {"Psi", d.Psi,
         CentralDifferences(
             c.state, fi, [](const QuadValues& q) { return q.Psi; }, 2 * kPiQ)},
        {"Ksi", d.Ksi,
         CentralDifferences(
             c.state, fi, [](const QuadValues& q) { return q.Ksi; }, 0)},
        {"Tetta", d.Tetta,
         CentralDifferences(
             c.state, fi, [](const QuadValues& q) { return q.Tetta; }, kPiQ)},
        {"Lt", d.Lt,
         CentralDifferences(
             c.state, fi, [](const QuadValues& q) { return q.Lt; }, 0)},
    };
    for (const Named& e : each) {
      if (!e.want.usable) continue;
      EXPECT_TRUE(Agrees(e.got.d, e.want.first))
          << c.name << " step " << n << " d" << e.name << " " << e.got.d << " vs " << e.want.first;
      EXPECT_TRUE(Agrees(e.got.dd, e.want.second)) << c.name << " step " << n << " d2" << e.name
                                                   << " " << e.got.dd << " vs " << e.want.second;
      ++compared;
      besideJumps += besideJump;
    }
  }
  EXPECT_GT(compared, 100);
  if (c.psiWraps || c.tettaChangesBranch) {
    EXPECT_GT(besideJumps, 0);
  }
  EXPECT_EQ(gaps > 0, c.hasGaps) << gaps;
  EXPECT_EQ(wraps > 0, c.psiWraps) << wraps;
  EXPECT_EQ(branches > 0, c.tettaChangesBranch) << branches;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DerivativesTest,
    ::testing::Values(DerivativeCase{"StartValues", trimbol::DesignParameters(), false, false,
                                     false},
                      DerivativeCase{"Gaps", Parameters(1, 2, 4, 2, 3, 0, 2, 0), true, true, false},
                      DerivativeCase{"PsiWrapsAndTettaChangesBranch",
                                     Parameters(2, 2, 3, 2, 2, 0, 2, 0), true, true, true},
                      DerivativeCase{"TettaChangesBranch", Parameters(2, 4, 3, 2, 3, 0, 2, 0),
                                     false, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DerivativeNamesTest, NameTheOrderTheValueAndTheVariable) {
  using trimbol::DerivativeVariable;
  struct Case {
    const char* name;
    const char* unit;
    int order;
    DerivativeVariable by;
    const char* wantName;
    const char* wantUnit;
  };
  const Case cases[] = {
      {"Psi", "rad", 0, DerivativeVariable::Fi, "Psi", "rad"},
      {"Psi", "rad", 1, DerivativeVariable::Fi, "dPsi/dFi", "rad/rad"},
      {"Lt", "model units", 2, DerivativeVariable::Fi, "d2Lt/dFi2", "model units/rad^2"},
      {"Tetta", "rad", 1, DerivativeVariable::Time, "dTetta/dt", "rad/s"},
      {"Lt", "model units", 2, DerivativeVariable::Time, "d2Lt/dt2", "model units/s^2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimbol::DerivativeName(c.name, c.order, c.by), c.wantName);
    EXPECT_EQ(trimbol::DerivativeUnit(c.unit, c.order, c.by), c.wantUnit) << c.wantName;
  }
  EXPECT_EQ(trimbol::DerivativeName("Ksi", 2), "d2Ksi");
  EXPECT_EQ(trimbol::DerivativeName("Ksi", 0), "Ksi");
}

TEST(CrankSpeedTest, IsTwoPiTimesTheRevolutionsASecond) {
  EXPECT_DOUBLE_EQ(trimbol::CrankSpeed(60.0), 2.0 * trimbol::kPi);
  EXPECT_DOUBLE_EQ(trimbol::CrankSpeed(30.0), trimbol::kPi);
}

}  // namespace
