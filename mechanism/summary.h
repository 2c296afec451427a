// A revolution summed up: the ranges of Psi (unwrapped) and Lt, where their motion turns (a
// dead centre, where the derivative by Fi passes through zero, or a limit position, where it
// jumps from one sign to the other as a link folds over), where they rest, the slider's
// coefficient of travel-speed change, and the largest magnitude of each derivative, for each
// range of crank angle over which the mechanism can be assembled. The values at the steps,
// the turns and the rests are those of the exact solution at those crank angles (taken in
// double-double), so that they hold where the doubles lose digits near a limit.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "mechanism/derivatives.h"
#include "mechanism/mechanism_state.h"

namespace trimbol {

// A derivative by Fi below this [rad/rad, model units/rad] at two steps running is a rest.
inline constexpr double kRestSlope = 1e-9;
// A sign change whose derivative keeps this part of its largest size on both sides, however
// near the two sides come, is a jump: a limit position, not a dead centre.
inline constexpr double kJumpFraction = 1e-6;

// Where a value's motion turns: a smooth dead centre or a limit position; or where a range
// ends, the part reaching the limit of its assembly, a limit position of the mechanism.
enum class TurnKind { DeadCentre, LimitPosition, RangeEnd };
struct Turn {
  double fi = 0.0;  // [rad], in [0, 2 pi); to the nearest double
  TurnKind kind = TurnKind::DeadCentre;
};

// A stretch of crank angle over which a value stands still [rad].
struct Rest {
  double fiFrom = 0.0;
  double fiTo = 0.0;
};

// A value and the crank angle where it is taken [rad]. Beside a jump of the motion the value
// is the bound it approaches there, which it may not reach.
struct AtCrankAngle {
  double value = 0.0;
  double fi = 0.0;
  bool approached = false;
};

// The derivatives, order by order, each in the order of kDerivedValues: dPsi, dKsi, dTetta,
// dLt, d2Psi, ... d2Lt.
inline constexpr std::size_t kSummedDerivatives =
    std::size(kDerivativeOrders) * std::size(kDerivedValues);

struct RangeSummary {
  // The crank angles of the range's first and last steps [rad] (NaN where it holds none);
  // the whole revolution when every step can be assembled.
  double fiFirst = 0.0;
  double fiLast = 0.0;
  bool wholeRevolution = false;
  // Where the part stops assembling at either end, to the nearest double inside [rad]; the
  // steps' own in a whole revolution. A range may lie between two steps and hold none.
  double fiFrom = 0.0;
  double fiTo = 0.0;
  bool holdsSteps = true;
  AtCrankAngle psiMin, psiMax, ltMin, ltMax;  // Psi unwrapped from the range's first step
  std::vector<Turn> psiTurns;                 // in order of crank angle
  std::vector<Turn> ltTurns;
  std::vector<Rest> psiRests;
  std::vector<Rest> ltRests;
  // Where the value jumps (the closed form's branch changing), to the nearest double [rad].
  std::vector<double> psiJumps;
  std::vector<double> ltJumps;
  // The longer stroke's crank angle over the shorter's: with exactly two turns of Lt and no
  // rest or jump in a whole revolution.
  std::optional<double> travelSpeedCoefficient;
  // Largest |derivative| over the range's steps, times omega (first) or omega^2 (second);
  // infinite where a step falls on a fold; NaN where the range holds no step.
  AtCrankAngle largest[kSummedDerivatives];
};

// The two parts of the mechanism, each assembled over crank angles of its own: the rocker's
// (the closure of crank, coupler and rocker: Psi and Ksi) and the slider's (Tetta and Lt, on
// the rocker's pose). The slider's part can fail where the rocker's stands.
enum class MechanismPart { Rocker, Slider };

// The ranges over which the part can be assembled, in order of crank angle, each with the
// values at its ends, where the part reaches its limit; none when it cannot be assembled
// anywhere. A range's figures of the other part's values are not its own
// (they may be missing). omega scales the derivatives: 1 for those by Fi, the crank speed
// [rad/s] for time ones.
std::vector<RangeSummary> SummarizeRevolution(const MechanismState& state, double omega,
                                              MechanismPart part);

}  // namespace trimbol
