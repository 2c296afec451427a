#include "mechanism/summary.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/solve_step_with.h"

namespace trimbol {
namespace {

constexpr double kTurn = 2.0 * kPi;
constexpr int kBisections = 64;

bool Assembled(const StepDerivatives& d) {
  for (const Dual2& x : {d.Psi, d.Ksi, d.Tetta, d.Lt}) {
    if (!std::isfinite(x.v) || !std::isfinite(x.d) || !std::isfinite(x.dd)) return false;
  }
  return true;
}

double Normalized(double fi) {
  return fi - kTurn * std::floor(fi / kTurn);
}

// The crank angle in [a, b] where the first derivative picked vanishes, by bisection on its
// sign, to kDeadCentreTolerance.
template <class Pick>
double DeadCentre(const MechanismState& s, double a, double b, Pick pick) {
  double fa = pick(DerivativesAtCrankAngle(s, a, kPsiStar)).d;
  for (int i = 0; i < kBisections && b - a > kDeadCentreTolerance; ++i) {
    const double m = 0.5 * (a + b);
    const double fm = pick(DerivativesAtCrankAngle(s, m, kPsiStar)).d;
    if ((fm < 0.0) == (fa < 0.0) && fm != 0.0) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return 0.5 * (a + b);
}

struct Sample {
  double fi;
  StepDerivatives d;
  double psi;  // unwrapped
};

}  // namespace

std::vector<RangeSummary> SummarizeRevolution(const MechanismState& s, double omega) {
  constexpr int kSteps = kStepsPerRevolution;
  std::array<StepDerivatives, kSteps> steps;
  std::array<bool, kSteps> assembled{};
  int count = 0;
  for (int n = 1; n <= kSteps; ++n) {
    steps[n - 1] = SolveStepDerivatives(s, n, kPsiStar);
    assembled[n - 1] = Assembled(steps[n - 1]);
    count += assembled[n - 1];
  }
  std::vector<RangeSummary> out;
  if (count == 0) return out;

  // Runs of assembled steps; one that ends at the last step and one that starts at the first
  // are one run across the revolution's start.
  const bool whole = count == kSteps;
  int start = 0;
  if (!whole) {
    while (!assembled[start] || assembled[(start + kSteps - 1) % kSteps]) ++start;
  }
  for (int offset = 0; offset < kSteps;) {
    const int first = (start + offset) % kSteps;
    if (!assembled[first]) {
      ++offset;
      continue;
    }
    std::vector<Sample> run;
    // Crank angles go on past 2 pi through the revolution's start, so that they increase.
    for (; offset < kSteps && assembled[(start + offset) % kSteps]; ++offset) {
      const int i = (start + offset) % kSteps;
      const double fi = CrankAngleOfStep(i + 1) + (i < first ? kTurn : 0.0);
      double psi = steps[i].Psi.v;
      if (!run.empty()) psi += kTurn * std::round((run.back().psi - psi) / kTurn);
      run.push_back({fi, steps[i], psi});
    }
    if (whole) {
      // The step after the last is the first again, a turn on.
      const Sample& last = run.back();
      double psi = run.front().psi;
      psi += kTurn * std::round((last.psi - psi) / kTurn);
      run.push_back({run.front().fi + kTurn, run.front().d, psi});
    }

    RangeSummary r;
    r.wholeRevolution = whole;
    r.fiFirst = Normalized(run.front().fi);
    r.fiLast = Normalized(whole ? run[run.size() - 2].fi : run.back().fi);
    r.psiMin = r.psiMax = {run.front().psi, r.fiFirst};
    r.ltMin = r.ltMax = {run.front().d.Lt.v, r.fiFirst};
    auto take = [&](double psi, double lt, double fi) {
      if (psi < r.psiMin.value) r.psiMin = {psi, Normalized(fi)};
      if (psi > r.psiMax.value) r.psiMax = {psi, Normalized(fi)};
      if (lt < r.ltMin.value) r.ltMin = {lt, Normalized(fi)};
      if (lt > r.ltMax.value) r.ltMax = {lt, Normalized(fi)};
    };
    for (std::size_t k = 0; k < run.size(); ++k) {
      const Sample& p = run[k];
      take(p.psi, p.d.Lt.v, p.fi);
      for (int j = 0; j < 4; ++j) {
        const Dual2 value = DerivativesOf(p.d, kDerivedValues[j]);
        const double slope = std::fabs(value.d * omega);
        const double curvature = std::fabs(value.dd * omega * omega);
        if (k == 0 || slope > r.largest[j].value) r.largest[j] = {slope, Normalized(p.fi)};
        if (k == 0 || curvature > r.largest[4 + j].value) {
          r.largest[4 + j] = {curvature, Normalized(p.fi)};
        }
      }
      if (k + 1 == run.size()) break;
      // A sign change of a first derivative between two steps holds a dead centre.
      const Sample& q = run[k + 1];
      const auto psiOf = [](const StepDerivatives& d) { return d.Psi; };
      const auto ltOf = [](const StepDerivatives& d) { return d.Lt; };
      if ((p.d.Psi.d < 0.0) != (q.d.Psi.d < 0.0)) {
        const double fi = DeadCentre(s, p.fi, q.fi, psiOf);
        r.psiDeadCentres.push_back(Normalized(fi));
        const StepDerivatives at = DerivativesAtCrankAngle(s, fi, kPsiStar);
        take(at.Psi.v + kTurn * std::round((p.psi - at.Psi.v) / kTurn), at.Lt.v, fi);
      }
      if ((p.d.Lt.d < 0.0) != (q.d.Lt.d < 0.0)) {
        const double fi = DeadCentre(s, p.fi, q.fi, ltOf);
        r.ltDeadCentres.push_back(Normalized(fi));
        const StepDerivatives at = DerivativesAtCrankAngle(s, fi, kPsiStar);
        take(at.Psi.v + kTurn * std::round((p.psi - at.Psi.v) / kTurn), at.Lt.v, fi);
      }
    }
    if (whole && r.ltDeadCentres.size() == 2) {
      const double a = Normalized(r.ltDeadCentres[1] - r.ltDeadCentres[0]);
      const double b = kTurn - a;
      r.travelSpeedCoefficient = std::fmax(a, b) / std::fmin(a, b);
    }
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace trimbol
