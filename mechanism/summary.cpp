#include "mechanism/summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "elementary/elementary.h"
#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/detail/solve_step_with.h"
#include "mechanism/solve_step.h"

namespace trimbol {
namespace {

constexpr double kTurn = 2.0 * kPi;
constexpr double kWholeTurnSlack = 1e-14;
// Enough halvings to bring a step's bracket down to two neighbouring doubles.
constexpr int kBisections = 80;
// A turn whose Ksi is this near +-pi/2 is the coupler folding over [rad]; beside it, Ksi
// moves away as the square root of the crank angle's distance.
constexpr double kFoldAngle = 1e-6;

// In [0, 2 pi); within rounding of a whole turn, 0 (a bisection across the revolution's
// start can end a few ulps either side of it).
double Normalized(double fi) {
  const double r = fi - kTurn * std::floor(fi / kTurn);
  return r < kWholeTurnSlack || kTurn - r < kWholeTurnSlack ? 0.0 : r;
}

// The part's values are finite: Psi and Ksi for the rocker's, Tetta and Lt for the slider's.
bool PartFinite(MechanismPart part, double psi, double ksi, double tetta, double lt) {
  return part == MechanismPart::Rocker ? std::isfinite(psi) && std::isfinite(ksi)
                                       : std::isfinite(tetta) && std::isfinite(lt);
}

struct Sample {
  double fi;
  StepDerivatives d;  // the exact solution's values and derivatives at fi
  double psi;         // unwrapped
  double stepFi;      // the step's own crank angle, as printed (fi may be a turn on)
  bool step = true;   // a whole step; else a range's end or a crank angle between steps
};

// Psi or Lt of a sample's derivatives.
using Pick = Dual2 (*)(const StepDerivatives&);
Dual2 PsiOf(const StepDerivatives& d) {
  return d.Psi;
}
Dual2 LtOf(const StepDerivatives& d) {
  return d.Lt;
}

bool AtRest(const Dual2& x) {
  return std::fabs(x.d) <= kRestSlope;
}

// The derivatives at a crank angle between steps: the fast ones, or where the doubles' value
// fails within rounding of a limit, the exact solution's.
StepDerivatives Between(const MechanismState& s, double fi, Pick pick) {
  const StepDerivatives d = DerivativesAtCrankAngle(s, fi, kPsiStar);
  return std::isfinite(pick(d).d) ? d : PreciseAtCrankAngle(s, fi, kPsiStar);
}

// Where pred starts to hold between a, where it does not, and b, where it does (either may
// be the larger): to two neighbouring doubles; gives the one where it holds.
template <class Predicate>
double Boundary(double a, double b, Predicate pred) {
  for (int i = 0; i < kBisections; ++i) {
    const double m = 0.5 * (a + b);
    if (m == a || m == b) break;
    (pred(m) ? b : a) = m;
  }
  return b;
}

// A turn between two neighbouring doubles: the one nearer a zero of the slope, and the
// other (at a fold the exact solution may exist on one side only).
struct Bracketed {
  Turn turn;
  double other;
};

// Where the derivative picked changes sign in [a, b], and which kind of turn it is.
Bracketed TurnBetween(const MechanismState& s, double a, double b, Pick pick, double scale) {
  const auto slope = [&](double fi) {
    const double d = pick(PreciseAtCrankAngle(s, fi, kPsiStar)).d;
    return std::isfinite(d) ? d : pick(Between(s, fi, pick)).d;
  };
  const bool negativeAtA = slope(a) < 0.0;
  double lo = a, hi = b;
  for (int i = 0; i < kBisections; ++i) {
    const double m = 0.5 * (lo + hi);
    if (!(m > lo && m < hi)) break;
    const double f = slope(m);
    if (f == 0.0) {
      lo = hi = m;
      break;
    }
    ((f < 0.0) == negativeAtA ? lo : hi) = m;
  }
  // A smooth zero has shrunk with the bracket; a jump keeps its size on both sides.
  const double jump = kJumpFraction * scale;
  const double atLo = std::fabs(slope(lo)), atHi = std::fabs(slope(hi));
  const bool limit = atLo > jump && atHi > jump;
  const bool nearerLo = atLo <= atHi;
  return {{nearerLo ? lo : hi, limit ? TurnKind::LimitPosition : TurnKind::DeadCentre},
          nearerLo ? hi : lo};
}

// Where the coupler folds over, its component across the rocker's (L2 sin Psi - v) / L3, the
// cosine of the arcsine that gives Ksi, passes through zero: Ksi has a corner there, and Lt
// with it. Its sign at a crank angle; NaN where the rocker is not assembled.
double FoldSide(const MechanismState& s, double fi) {
  const double psi = DerivativesAtCrankAngle(s, fi, kPsiStar).Psi.v;
  const SineCosine crank = SinCos(fi);
  const SineCosine star = SinCos(kPi - kPsiStar);
  const double v = -s.L1 * crank.sin - s.L2 * star.sin;
  return (s.L2 * SinCos(psi).sin - v) / s.L3;
}

// A step whose value changes by more than this many times its larger slope times its length
// (or whose slope is not finite) is looked into for a jump.
constexpr double kJumpSlopes = 4.0;
// A jump keeps its size from a bracket this many ulps wide down to neighbouring doubles (at
// least half of it); beside a cusp the difference shrinks, as a root of the bracket's width.
constexpr double kJumpPersistence = 0x1p20;
// Smaller than this part of the value (or of 1) is no jump: within the figures' rounding.
constexpr double kJumpMinimum = 1e-9;

// A turn this near a range's end [rad] is the end's.
constexpr double kAtEnd = 1e-12;

// Within this part of a value (or of 1), a bound beside a jump is a value reached, rounded.
constexpr double kBesideRounding = 1e-12;

// Sub-samples a step is looked at in, for a turn and a fold both inside it.
constexpr int kStepParts = 8;

// The turns in [a, b], a step or part of one, whatever the slopes at its ends say: the folds
// inside it located and split at (the slope may change sign across one), and each smooth
// piece sampled kStepParts times, where two sample's slopes of one sign with the slope's own
// slope changing sign between them may hide a pair of turns about the slope's extreme.
std::vector<Bracketed> TurnsWithin(const MechanismState& s, double a, double b, Pick pick,
                                   double scale, bool rocker) {
  const auto slope = [&](double fi) { return pick(Between(s, fi, pick)); };
  const auto parts = [&](double lo, double hi) {
    std::array<double, kStepParts + 1> x{};
    for (int i = 0; i <= kStepParts; ++i) x[i] = lo + (hi - lo) * i / kStepParts;
    x[kStepParts] = hi;
    return x;
  };
  const auto changes = [](double p, double q) {
    return std::isfinite(p) && std::isfinite(q) && (p < 0.0) != (q < 0.0);
  };
  // The smooth pieces between the folds, and each fold as the two doubles either side of it.
  std::vector<std::pair<double, double>> pieces;
  std::vector<std::pair<double, double>> folds;
  double start = a;
  const auto x = parts(a, b);
  std::array<double, kStepParts + 1> side{};
  for (int i = 0; !rocker && i <= kStepParts; ++i) side[i] = FoldSide(s, x[i]);
  for (int i = 0; !rocker && i < kStepParts; ++i) {
    const double lo = side[i], hi = side[i + 1];
    if (!changes(lo, hi)) continue;
    const bool negativeAtLo = lo < 0.0;
    const double right = Boundary(x[i], x[i + 1], [&](double fi) {
      const double f = FoldSide(s, fi);
      return std::isfinite(f) && (f < 0.0) != negativeAtLo;
    });
    const double left = std::nextafter(right, x[i]);
    if (left > start) pieces.push_back({start, left});
    folds.push_back({left, right});
    start = right;
  }
  pieces.push_back({start, b});

  std::vector<Bracketed> turns;
  for (const auto& [lo, hi] : pieces) {
    const auto p = parts(lo, hi);
    std::array<Dual2, kStepParts + 1> at{};
    for (int j = 0; j <= kStepParts; ++j) at[j] = slope(p[j]);
    for (int j = 0; j < kStepParts; ++j) {
      const Dual2& l = at[j];
      const Dual2& r = at[j + 1];
      if (changes(l.d, r.d)) {
        turns.push_back(TurnBetween(s, p[j], p[j + 1], pick, scale));
      } else if (changes(l.dd, r.dd)) {
        // The slope's extreme between them: past zero, a turn either side of it.
        const bool falling = l.dd < 0.0;
        const double m = Boundary(p[j], p[j + 1], [&](double fi) {
          const double dd = slope(fi).dd;
          return std::isfinite(dd) && (dd < 0.0) != falling;
        });
        if (changes(l.d, slope(m).d)) {
          turns.push_back(TurnBetween(s, p[j], m, pick, scale));
          turns.push_back(TurnBetween(s, m, p[j + 1], pick, scale));
        }
      }
    }
  }
  // Across a fold the slope changes sign with no zero between: the coupler's limit position.
  // Where the fold is a change point too (the radicand touching zero there), the slope does
  // not exist on it: the doubles beside it tell.
  const auto beside = [&](double fi, double away) {
    const double d = slope(fi).d;
    return std::isnan(d) ? slope(std::nextafter(fi, away)).d : d;
  };
  for (const auto& [left, right] : folds) {
    if (changes(beside(left, a), beside(right, b))) {
      turns.push_back({{left, TurnKind::LimitPosition}, right});
    }
  }
  std::sort(turns.begin(), turns.end(),
            [](const Bracketed& p, const Bracketed& q) { return p.turn.fi < q.turn.fi; });
  return turns;
}

class RangeSummer {
 public:
  RangeSummer(const MechanismState& s, const std::vector<Sample>& run, bool whole, double omega,
              MechanismPart part)
      : s_(s), run_(run), whole_(whole), omega_(omega), part_(part) {}

  RangeSummary Sum() {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    r_.wholeRevolution = whole_;
    const auto firstStep =
        std::find_if(run_.begin(), run_.end(), [](const Sample& p) { return p.step; });
    const auto lastStep =
        std::find_if(run_.rbegin(), run_.rend(), [](const Sample& p) { return p.step; });
    r_.holdsSteps = firstStep != run_.end();
    r_.fiFirst = r_.holdsSteps ? firstStep->stepFi : kNan;
    r_.fiLast = !r_.holdsSteps ? kNan : whole_ ? run_[run_.size() - 2].stepFi : lastStep->stepFi;
    r_.fiFrom = whole_ ? r_.fiFirst : run_.front().stepFi;
    r_.fiTo = whole_ ? r_.fiLast : run_.back().stepFi;
    r_.psiMin = r_.psiMax = {run_.front().psi, run_.front().stepFi};
    r_.ltMin = r_.ltMax = {run_.front().d.Lt.v, run_.front().stepFi};
    for (const Sample& p : run_) Take(p.psi, p.d.Lt.v, p.stepFi, false);
    Largest();
    // Each part's own value: the other's may be missing over the range.
    if (part_ == MechanismPart::Rocker) {
      Motion(PsiOf, r_.psiTurns, r_.psiRests);
      Jumps(PsiOf, r_.psiJumps);
      Ends(r_.psiTurns);
    }
    if (part_ == MechanismPart::Slider) {
      Motion(LtOf, r_.ltTurns, r_.ltRests);
      Jumps(LtOf, r_.ltJumps);
      Ends(r_.ltTurns);
    }
    if (part_ == MechanismPart::Slider && whole_ && r_.ltTurns.size() == 2 && r_.ltRests.empty() &&
        r_.ltJumps.empty()) {
      const double a = Normalized(r_.ltTurns[1].fi - r_.ltTurns[0].fi);
      const double b = kTurn - a;
      r_.travelSpeedCoefficient = std::fmax(a, b) / std::fmin(a, b);
    }
    return r_;
  }

 private:
  // A value that is not finite is never an extreme; one that is replaces an extreme that is not.
  // A turn's value equal to a step's is the extreme at the turn: the step's only rounds to it.
  // The value picked by approached is one beside a jump.
  void Take(double psi, double lt, double fi, bool turn, Pick approached = nullptr) {
    // A bound beside a jump counts where it lies beyond what is reached, not by rounding only
    // (a jump onto a rest would otherwise replace the rest's own value); beside a jump the
    // values may still move by 1e-8 within the last step, which counts.
    const auto margin = [](bool beside, double v) {
      return beside ? kBesideRounding * std::fmax(1.0, std::fabs(v)) : 0.0;
    };
    const auto lower = [turn, &margin](double v, const AtCrankAngle& m, bool beside) {
      return std::isfinite(v) &&
             (v < m.value - margin(beside, v) || (turn && v == m.value) || !std::isfinite(m.value));
    };
    const auto higher = [turn, &margin](double v, const AtCrankAngle& m, bool beside) {
      return std::isfinite(v) &&
             (v > m.value + margin(beside, v) || (turn && v == m.value) || !std::isfinite(m.value));
    };
    const bool psiBeside = approached == PsiOf, ltBeside = approached == LtOf;
    if (lower(psi, r_.psiMin, psiBeside)) r_.psiMin = {psi, Normalized(fi), psiBeside};
    if (higher(psi, r_.psiMax, psiBeside)) r_.psiMax = {psi, Normalized(fi), psiBeside};
    if (lower(lt, r_.ltMin, ltBeside)) r_.ltMin = {lt, Normalized(fi), ltBeside};
    if (higher(lt, r_.ltMax, ltBeside)) r_.ltMax = {lt, Normalized(fi), ltBeside};
  }

  // The exact values at a crank angle between samples, Psi unwrapped near the sample's; at a
  // turn they win a tie with an extreme found before. Returns whether the coupler folds over
  // there.
  // A value beside a jump is given at the jump's crank angle, where.
  bool TakeAt(double fi, const Sample& near, bool turn = true, Pick approached = nullptr,
              double where = std::numeric_limits<double>::quiet_NaN()) {
    const StepDerivatives at = PreciseAtCrankAngle(s_, fi, kPsiStar);
    double lt = at.Lt.v;
    // Where the coupler folds over, Ksi is +-pi/2 exactly. Lt can have a cusp there (its
    // radicand touching zero too, as the square root of the crank angle's distance or of
    // its square root), so that even the nearest double crank angle is far off in Lt: take
    // it at the fold itself.
    // A coupler held folded over a stretch (a rhombus) has its values there already.
    const bool fold = std::fabs(kPi / 2.0 - std::fabs(at.Ksi.v)) < kFoldAngle && at.Ksi.d != 0.0;
    if (fold) lt = SliderDistance(s_, {0.0, at.Ksi.v < 0.0 ? -1.0 : 1.0});
    // Each value that is there: the other part may not be assembled at fi.
    Take(at.Psi.v + kTurn * std::round((near.psi - at.Psi.v) / kTurn), lt,
         std::isnan(where) ? fi : where, turn, approached);
    return fold;
  }

  // The value picked: Psi unwrapped, or Lt.
  static double ValueOf(Pick pick, const Sample& p) { return pick == PsiOf ? p.psi : p.d.Lt.v; }

  // The exact value picked at fi, Psi unwrapped to whichever of two values it comes nearer.
  double ValueAt(Pick pick, double fi, double near, double other) const {
    const StepDerivatives at = PreciseAtCrankAngle(s_, fi, kPsiStar);
    if (pick != PsiOf) return at.Lt.v;
    const double a = at.Psi.v + kTurn * std::round((near - at.Psi.v) / kTurn);
    const double b = at.Psi.v + kTurn * std::round((other - at.Psi.v) / kTurn);
    return std::fabs(a - near) <= std::fabs(b - other) ? a : b;
  }

  // Where the value jumps, as the closed form's branch changes (Psi by a half turn, Lt with it):
  // a step whose change its slopes cannot account for is halved towards the half that changes
  // more, down to two neighbouring doubles; a jump is a difference that stays there. The values
  // either side are the bounds the motion approaches, and count for the extremes.
  void Jumps(Pick pick, std::vector<double>& jumps) {
    for (std::size_t k = 0; k + 1 < run_.size(); ++k) {
      const Sample& p = run_[k];
      const Sample& q = run_[k + 1];
      double lo = p.fi, hi = q.fi;
      double atLo = ValueOf(pick, p), atHi = ValueOf(pick, q);
      const double change = std::fabs(atHi - atLo);
      if (!(change > kJumpMinimum * std::fmax(1.0, std::fabs(atLo)))) continue;
      const double slopeP = std::fabs(pick(p.d).d), slopeQ = std::fabs(pick(q.d).d);
      if (std::isfinite(slopeP) && std::isfinite(slopeQ) &&
          change <= kJumpSlopes * std::fmax(slopeP, slopeQ) * (hi - lo)) {
        continue;
      }
      double wider = std::numeric_limits<double>::quiet_NaN();
      bool assembled = true;
      for (int i = 0; i < kBisections; ++i) {
        const double m = 0.5 * (lo + hi);
        if (!(m > lo && m < hi)) break;
        const double at = ValueAt(pick, m, atLo, atHi);
        if (!std::isfinite(at)) {
          // A crank angle where the part fails alone is the jump's own (the crank pin over the
          // rocker's pivot, L1 = -L2, at Fi = pi): the values are those either side of it.
          lo = std::nextafter(m, lo);
          hi = std::nextafter(m, hi);
          atLo = ValueAt(pick, lo, atLo, atHi);
          atHi = ValueAt(pick, hi, atHi, atLo);
          assembled = std::isfinite(atLo) && std::isfinite(atHi);
          if (std::isnan(wider)) wider = std::fabs(atHi - atLo);
          break;
        }
        if (std::fabs(at - atLo) >= std::fabs(atHi - at)) {
          hi = m;
          atHi = at;
        } else {
          lo = m;
          atLo = at;
        }
        const double ulp = std::nextafter(hi, std::numeric_limits<double>::infinity()) - hi;
        if (std::isnan(wider) && hi - lo <= kJumpPersistence * ulp) wider = std::fabs(atHi - atLo);
      }
      const double jump = std::fabs(atHi - atLo);
      if (!assembled || !(jump > kJumpMinimum * std::fmax(1.0, std::fabs(atLo))) ||
          !(jump >= 0.5 * wider)) {
        continue;
      }
      jumps.push_back(Normalized(hi));
      TakeAt(lo, p, false, pick, hi);
      TakeAt(hi, q, false, pick);
    }
    std::sort(jumps.begin(), jumps.end());
  }

  // A range's ends are limit positions: the part goes no further.
  void Ends(std::vector<Turn>& turns) const {
    if (whole_) return;
    // A turn found at an end, within the figures' precision, is the end's own limit position.
    const auto atEnd = [](double fi, double end) {
      return std::fabs(std::remainder(fi - end, kTurn)) <= kAtEnd;
    };
    std::erase_if(turns,
                  [&](const Turn& t) { return atEnd(t.fi, r_.fiFrom) || atEnd(t.fi, r_.fiTo); });
    // A turn at a sample between steps is found from both sides of it: one turn.
    turns.erase(std::unique(turns.begin(), turns.end(),
                            [&](const Turn& p, const Turn& q) { return atEnd(p.fi, q.fi); }),
                turns.end());
    turns.insert(turns.begin(), {r_.fiFrom, TurnKind::RangeEnd});
    turns.push_back({r_.fiTo, TurnKind::RangeEnd});
  }

  void Largest() {
    bool first[kSummedDerivatives];
    for (bool& f : first) f = true;
    for (AtCrankAngle& a : r_.largest) {
      a = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }
    constexpr std::size_t kValuesPerOrder = std::size(kDerivedValues);
    for (const Sample& p : run_) {
      if (!p.step) continue;
      for (std::size_t j = 0; j < kValuesPerOrder; ++j) {
        const Dual2 value = DerivativesOf(p.d, kDerivedValues[j]);
        for (std::size_t k = 0; k < std::size(kDerivativeOrders); ++k) {
          const bool second = kDerivativeOrders[k] == 2;
          const double size =
              second ? std::fabs(value.dd * (omega_ * omega_)) : std::fabs(value.d * omega_);
          const std::size_t i = k * kValuesPerOrder + j;
          if (std::isnan(size)) continue;
          if (first[i] || size > r_.largest[i].value) {
            r_.largest[i] = {size, p.stepFi};
            first[i] = false;
          }
        }
      }
    }
  }

  // The turns and rests of one value over the run.
  void Motion(Pick pick, std::vector<Turn>& turns, std::vector<Rest>& rests) {
    const std::size_t n = run_.size();
    double scale = 0.0;
    for (const Sample& p : run_) {
      const double d = std::fabs(pick(p.d).d);
      if (std::isfinite(d)) scale = std::fmax(scale, d);
    }
    // A step at rest is one of two or more running at rest.
    std::vector<bool> rest(n);
    for (std::size_t k = 0; k + 1 < n; ++k) {
      if (AtRest(pick(run_[k].d)) && AtRest(pick(run_[k + 1].d))) rest[k] = rest[k + 1] = true;
    }
    // In a whole revolution the last sample is the first again.
    if (whole_) {
      if (rest[0] && AtRest(pick(run_[n - 2].d))) rest[n - 2] = true;
      rest[n - 1] = rest[0];
    }
    const auto restsAt = [&](double fi) { return AtRest(pick(Between(s_, fi, pick))); };

    for (std::size_t k = 0; k < n;) {
      if (rest[k]) {
        std::size_t end = k;
        while (end + 1 < n && rest[end + 1]) ++end;
        if (k == 0 && end + 1 == n) {
          rests.push_back({r_.fiFirst, r_.fiLast});
          TakeAt(run_[0].stepFi, run_[0]);
          break;
        }
        // A rest across the revolution's start is the last stretch's: it ends at the first.
        if (whole_ && k == 0 && end + 1 < n && rest[n - 1]) {
          k = end + 1;
          continue;
        }
        double to = run_[end].fi;
        if (whole_ && end + 1 == n) {
          std::size_t e = 0;
          while (e + 1 < n && rest[e + 1]) ++e;
          to = run_[e].fi + kTurn;
          if (e + 1 < n) to = Boundary(run_[e + 1].fi + kTurn, to, restsAt);
        } else if (end + 1 < n) {
          to = Boundary(run_[end + 1].fi, to, restsAt);
        }
        const double from = k > 0 ? Boundary(run_[k - 1].fi, run_[k].fi, restsAt) : run_[k].fi;
        rests.push_back({Normalized(from), Normalized(to)});
        TakeAt(run_[k].stepFi, run_[k]);
        k = end + 1;
        continue;
      }
      if (k + 1 < n && !rest[k + 1]) {
        const double a = pick(run_[k].d).d, b = pick(run_[k + 1].d).d;
        // A sign change of the first derivative between two steps holds a turn; more turns
        // than one, or two, may hide inside a step.
        std::vector<Bracketed> within =
            TurnsWithin(s_, run_[k].fi, run_[k + 1].fi, pick, scale, pick == PsiOf);
        const bool one = std::isfinite(a) && std::isfinite(b) && (a < 0.0) != (b < 0.0);
        // One turn as the steps show it is located over the whole step, as ever.
        if (one && within.size() <= 1) {
          within = {TurnBetween(s_, run_[k].fi, run_[k + 1].fi, pick, scale)};
        }
        for (const auto& [t, other] : within) {
          const bool foldHere = TakeAt(t.fi, run_[k]);
          // The double beside it counts only where its value is further out.
          const bool foldBeside = TakeAt(other, run_[k], false);
          const bool fold = foldHere || foldBeside;
          // The coupler folding over turns the motion without a smooth zero of its slope.
          turns.push_back({Normalized(t.fi), fold ? TurnKind::LimitPosition : t.kind});
        }
      }
      ++k;
    }
  }

  const MechanismState& s_;
  const std::vector<Sample>& run_;
  const bool whole_;
  const double omega_;
  const MechanismPart part_;
  RangeSummary r_;
};

}  // namespace

namespace {

constexpr double kStepAngle = kCrankPi / kDegreesPerHalfTurn;

bool AssembledAt(const MechanismState& s, MechanismPart part, double fi) {
  const StepDerivatives d = PreciseAtCrankAngle(s, fi, kPsiStar);
  return PartFinite(part, d.Psi.v, d.Ksi.v, d.Tetta.v, d.Lt.v);
}

// The crank angles where the closure's radicand is largest or smallest: where the crank is
// in line with the rocker's pivot, and where |A B*| makes the radicand's two factors equal
// (U^2 + V^2 = L2^2 + L3^2). Between two of them the radicand is monotone, so that every
// stretch where the rocker assembles holds one of them or a step.
std::vector<double> ClosureExtremes(const MechanismState& s) {
  const double theta = kPi - kPsiStar;
  std::vector<double> out = {theta, theta + kPi};
  const double c = (s.L3 * s.L3 - s.L1 * s.L1) / (2.0 * s.L1 * s.L2);
  if (std::fabs(c) <= 1.0) {
    const double y = kPi / 2.0 - Asin(c);
    out.push_back(theta + y);
    out.push_back(theta - y);
  }
  return out;
}

// Where the slider's reach may be largest or smallest over a stretch on which the rocker is
// assembled: where Ksi turns (its slope through zero, or the coupler folding over), and
// where Ksi points at P2 or across it (the slider's radicand, 4 (L4^2 - (dx sin Ksi - dy
// cos Ksi)^2), then at its largest or smallest in Ksi). Each is a sign change located to
// two neighbouring doubles between kGapParts samples.
// Parts of a stretch between steps looked at for those sign changes: two of one kind within
// half a degree are as rare as the pair of turns TurnsWithin looks for in a step's eighth.
constexpr int kGapParts = 2;

void ReachExtremes(const MechanismState& s, double a, double b, std::vector<double>& out) {
  const double dx = s.a1 - s.a2, dy = s.b1 - s.b2;
  constexpr int kSigns = 4;
  const SineCosine star = SinCos(kPi - kPsiStar);
  const auto signs = [&](double fi) {
    const StepDerivatives d = DerivativesAtCrankAngle(s, fi, kPsiStar);
    const SineCosine k = SinCos(d.Ksi.v);
    const double v = -s.L1 * SinCos(fi).sin - s.L2 * star.sin;
    const double fold = (s.L2 * SinCos(d.Psi.v).sin - v) / s.L3;
    return std::array<double, kSigns>{d.Ksi.d, fold, dx * k.sin - dy * k.cos,
                                      dx * k.cos + dy * k.sin};
  };
  std::array<double, kGapParts + 1> x{};
  std::array<std::array<double, kSigns>, kGapParts + 1> at{};
  for (int i = 0; i <= kGapParts; ++i) {
    x[i] = i == kGapParts ? b : a + (b - a) * i / kGapParts;
    at[i] = signs(x[i]);
    out.push_back(x[i]);
  }
  for (int i = 0; i < kGapParts; ++i) {
    for (int k = 0; k < kSigns; ++k) {
      const double p = at[i][k], q = at[i + 1][k];
      if (!std::isfinite(p) || !std::isfinite(q) || (p < 0.0) == (q < 0.0)) continue;
      const bool negativeAtP = p < 0.0;
      out.push_back(Boundary(x[i], x[i + 1], [&](double fi) {
        const double f = signs(fi)[k];
        return std::isfinite(f) && (f < 0.0) != negativeAtP;
      }));
    }
  }
}

// The step at or below fi, for fi in [step 1, step 1 + 2 pi): 1..360.
int StepBelow(double fi) {
  int n = std::clamp(static_cast<int>(std::floor(fi / kStepAngle)), 1, kStepsPerRevolution);
  while (n < kStepsPerRevolution && CrankAngleOfStep(n + 1) <= fi) ++n;
  while (n > 1 && CrankAngleOfStep(n) > fi) --n;
  return n;
}

// In [step 1, step 1 + 2 pi): the steps in order, then what lies between step 360 and 1.
double FromFirstStep(double fi) {
  const double first = CrankAngleOfStep(1);
  double r = fi - kTurn * std::floor((fi - first) / kTurn);
  if (r < first) r += kTurn;
  return r;
}

// Crank angles between two steps at neither of which the part assembles, where it may:
// every stretch of its assembly that holds no step holds one of them.
std::vector<double> BetweenSteps(const MechanismState& s, MechanismPart part,
                                 const std::array<bool, kStepsPerRevolution>& assembled) {
  const auto gap = [&](int below) {
    return !assembled[below - 1] && !assembled[below % kStepsPerRevolution];
  };
  const auto stepAt = [](int n) {
    return n > kStepsPerRevolution ? CrankAngleOfStep(1) + kTurn : CrankAngleOfStep(n);
  };
  std::vector<double> closure;
  for (const double fi : ClosureExtremes(s)) closure.push_back(FromFirstStep(fi));
  std::vector<double> out;
  if (part == MechanismPart::Rocker) {
    for (const double fi : closure) {
      if (gap(StepBelow(fi))) out.push_back(fi);
    }
    return out;
  }
  const auto rocker = [&](double fi) { return AssembledAt(s, MechanismPart::Rocker, fi); };
  for (int n = 1; n <= kStepsPerRevolution; ++n) {
    if (!gap(n)) continue;
    // The stretches of the gap where the rocker assembles, its ends located.
    std::vector<double> x = {stepAt(n), stepAt(n + 1)};
    for (const double fi : closure) {
      if (fi > x[0] && fi < stepAt(n + 1)) x.push_back(fi);
    }
    std::sort(x.begin(), x.end());
    std::vector<bool> on(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) on[i] = rocker(x[i]);
    double open = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (!on[i]) continue;
      if (std::isnan(open)) open = i == 0 ? x[i] : Boundary(x[i - 1], x[i], rocker);
      if (i + 1 == x.size() || !on[i + 1]) {
        const double close = i + 1 == x.size() ? x[i] : Boundary(x[i + 1], x[i], rocker);
        ReachExtremes(s, open, close, out);
        open = std::numeric_limits<double>::quiet_NaN();
      }
    }
  }
  return out;
}

// A range between steps narrower than this is a radicand touching zero within its rounding
// [rad].
constexpr double kTouchWidth = 1e-12;

// A point of the revolution looked at: a step, or a crank angle between steps.
struct Point {
  double fi;  // in [step 1, step 1 + 2 pi)
  int step;   // 1..360, or 0 between steps
  bool assembled;
};

// How near a range's end its values lie to the limit's, as a part of their size: the
// square root of a few ulps is some 1e-8.
constexpr double kLimitNearness = 1e-6;

// A range's end, within rounding of the limit on the side where the part assembles; beyond
// is the double on the other side. Its values become the limit's own, where they exist.
void AtLimit(const MechanismState& s, MechanismPart part, double beyond, Sample& end) {
  const StepDerivatives there = PreciseAtCrankAngle(s, beyond, kPsiStar);
  std::optional<AssemblyLimit> limit;
  if (!std::isfinite(there.Psi.v)) {
    limit = AssemblyLimit::Closure;
  } else if (part == MechanismPart::Slider && !std::isfinite(there.Lt.v)) {
    limit = AssemblyLimit::Reach;
  }
  if (!limit) return;
  const StepDerivatives at = PreciseAtLimit(s, Normalized(end.fi), kPsiStar, *limit);
  if (!PartFinite(part, at.Psi.v, at.Ksi.v, at.Tetta.v, at.Lt.v)) return;
  // Beside its limit a value lies within a root of a few ulps' distance of the limit's; a
  // part failing for another reason (0/0 where L1 = -L2, at pi) has no such limit.
  const auto near = [](double limitValue, double value) {
    return std::fabs(limitValue - value) <= kLimitNearness * std::fmax(1.0, std::fabs(value));
  };
  if (!near(at.Psi.v, end.d.Psi.v) ||
      (part == MechanismPart::Slider && !near(at.Lt.v, end.d.Lt.v))) {
    return;
  }
  end.d.Psi.v = at.Psi.v;
  end.d.Ksi.v = at.Ksi.v;
  end.d.Tetta.v = at.Tetta.v;
  end.d.Lt.v = at.Lt.v;
  end.psi = at.Psi.v;
}

Sample EndSample(const MechanismState& s, MechanismPart part, double fi, double beyond) {
  const StepDerivatives d = PreciseAtCrankAngle(s, fi, kPsiStar);
  Sample end{fi, d, d.Psi.v, Normalized(fi), false};
  AtLimit(s, part, beyond, end);
  return end;
}

}  // namespace

std::vector<RangeSummary> SummarizeRevolution(const MechanismState& s, double omega,
                                              MechanismPart part) {
  constexpr int kSteps = kStepsPerRevolution;
  // A step can be assembled where the exact solution's values are finite, or the doubles'
  // (where the table shows them): within rounding of a limit one may fail and not the other.
  std::array<StepDerivatives, kSteps> exact;
  std::array<bool, kSteps> assembled{};
  int count = 0;
  for (int n = 1; n <= kSteps; ++n) {
    const double fi = CrankAngleOfStep(n);
    exact[n - 1] = PreciseAtCrankAngle(s, fi, kPsiStar);
    const StepDerivatives& e = exact[n - 1];
    const bool exactFinite = PartFinite(part, e.Psi.v, e.Ksi.v, e.Tetta.v, e.Lt.v);
    // Where the exact solution just fails to assemble, the doubles' values stand.
    if (!exactFinite) exact[n - 1] = DerivativesAtCrankAngle(s, fi, kPsiStar);
    const StepResult doubles = SolveStep(s, n, kPsiStar);
    // Where the lengths hold Ksi still (a rhombus's coupler folded), the doubles' rounding
    // decides nothing: a slider on its tangency there assembles or not by the exact one alone.
    const bool heldStill = std::isfinite(e.Ksi.v) && e.Ksi.d == 0.0 && e.Ksi.dd == 0.0;
    assembled[n - 1] = exactFinite || (!heldStill && PartFinite(part, doubles.Psi, doubles.Ksi,
                                                                doubles.Tetta, doubles.Lt));
    count += assembled[n - 1];
  }
  const bool whole = count == kSteps;
  std::vector<Point> points;
  for (int n = 1; n <= kSteps; ++n) points.push_back({CrankAngleOfStep(n), n, assembled[n - 1]});
  if (!whole) {
    for (const double fi : BetweenSteps(s, part, assembled)) {
      points.push_back({fi, 0, AssembledAt(s, part, fi)});
    }
    std::sort(points.begin(), points.end(),
              [](const Point& p, const Point& q) { return p.fi < q.fi; });
  }
  const std::size_t size = points.size();
  if (std::none_of(points.begin(), points.end(), [](const Point& p) { return p.assembled; })) {
    return {};
  }
  const auto partAt = [&](double fi) { return AssembledAt(s, part, fi); };

  // Runs of assembled points; one that ends at the last and one that starts at the first are
  // one run across the revolution's start.
  std::size_t start = 0;
  if (!whole) {
    while (!points[start].assembled || points[(start + size - 1) % size].assembled) ++start;
  }
  std::vector<RangeSummary> out;
  for (std::size_t offset = 0; offset < size;) {
    const std::size_t first = start + offset;
    if (!points[first % size].assembled) {
      ++offset;
      continue;
    }
    // Crank angles go on past a turn through the revolution's start, so that they increase.
    const auto fiOf = [&](std::size_t k) {
      return points[k % size].fi + (k >= size ? kTurn : 0.0);
    };
    std::vector<Sample> run;
    const auto push = [&](Sample sample) {
      if (!run.empty()) sample.psi += kTurn * std::round((run.back().psi - sample.psi) / kTurn);
      run.push_back(sample);
    };
    // Each end is located between the last point in and the first out: a sample of its own,
    // or that point within rounding of it.
    double before = std::numeric_limits<double>::quiet_NaN();
    if (!whole) {
      before = fiOf(first + size - 1) - kTurn;
      const double end = Boundary(before, fiOf(first), partAt);
      if (end != fiOf(first)) push(EndSample(s, part, end, std::nextafter(end, before)));
    }
    std::size_t k = first;
    for (; k < start + size && points[k % size].assembled; ++k) {
      const Point& p = points[k % size];
      const double fi = fiOf(k);
      if (p.step == 0) {
        const StepDerivatives d = PreciseAtCrankAngle(s, p.fi, kPsiStar);
        push({fi, d, d.Psi.v, Normalized(fi), false});
      } else {
        const StepDerivatives& d = exact[p.step - 1];
        push({fi, d, d.Psi.v, Normalized(p.fi), true});
      }
    }
    offset = k - start;
    if (!whole) {
      const double after = fiOf(k);
      const double last = fiOf(k - 1);
      const double end = Boundary(after, last, partAt);
      if (end != last) {
        push(EndSample(s, part, end, std::nextafter(end, after)));
      } else {
        AtLimit(s, part, std::nextafter(end, after), run.back());
        if (run.size() > 1) {
          run.back().psi += kTurn * std::round((run[run.size() - 2].psi - run.back().psi) / kTurn);
        }
      }
      if (run.front().fi == fiOf(first) && run.size() > 0) {
        AtLimit(s, part, std::nextafter(run.front().fi, before), run.front());
        if (run.size() > 1) {
          run.front().psi += kTurn * std::round((run[1].psi - run.front().psi) / kTurn);
        }
      }
    }
    if (whole) {
      // The step after the last is the first again, a turn on.
      Sample again = run.front();
      again.fi += kTurn;
      push(again);
    }
    // A radicand that only touches zero between steps (L4 = 0: the slider's guide through
    // P2 at one crank angle) assembles the part over no stretch: no range.
    const bool stepless =
        std::none_of(run.begin(), run.end(), [](const Sample& p) { return p.step; });
    if (stepless && run.back().fi - run.front().fi < kTouchWidth) continue;
    out.push_back(RangeSummer(s, run, whole, omega, part).Sum());
  }
  return out;
}

}  // namespace trimbol
