// A revolution summed up: the ranges of Psi (unwrapped) and Lt, the dead centres where their
// derivatives by Fi vanish (found between steps on the exact derivative), the slider's
// coefficient of travel-speed change, and the largest magnitude of each derivative, for each
// range of crank angle over which the mechanism can be assembled.
#pragma once

#include <optional>
#include <vector>

#include "mechanism/mechanism_state.h"

namespace trimbol {

// Dead centres are located to this in crank angle [rad].
inline constexpr double kDeadCentreTolerance = 1e-12;

// A value and the crank angle where it is taken [rad].
struct AtCrankAngle {
  double value = 0.0;
  double fi = 0.0;
};

// The derivatives, in the order dPsi, dKsi, dTetta, dLt, d2Psi, d2Ksi, d2Tetta, d2Lt.
inline constexpr int kSummedDerivatives = 8;

struct RangeSummary {
  // The crank angles of the range's first and last steps [rad]; the whole revolution when
  // every step can be assembled.
  double fiFirst = 0.0;
  double fiLast = 0.0;
  bool wholeRevolution = false;
  AtCrankAngle psiMin, psiMax, ltMin, ltMax;  // Psi unwrapped from the range's first step
  std::vector<double> psiDeadCentres;         // crank angles in [0, 2 pi) [rad]
  std::vector<double> ltDeadCentres;
  // The longer stroke's crank angle over the shorter's: with exactly two dead centres of Lt
  // in a whole revolution.
  std::optional<double> travelSpeedCoefficient;
  // Largest |derivative| over the range's steps, times omega (first) or omega^2 (second).
  AtCrankAngle largest[kSummedDerivatives];
};

// The ranges in order of crank angle; none when the mechanism cannot be assembled anywhere.
// omega scales the derivatives: 1 for those by Fi, the crank speed [rad/s] for time ones.
std::vector<RangeSummary> SummarizeRevolution(const MechanismState& state, double omega);

}  // namespace trimbol
