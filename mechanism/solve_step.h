// Closed-form solution of the linkage for one crank step.
#pragma once

#include <cstdint>

#include "mechanism/mechanism_state.h"
#include "mechanism/vec2.h"

namespace trimbol {

struct StepResult {
  double Fi = 0.0;     // crank angle [rad]
  double Psi = 0.0;    // rocker angle [rad]
  double Ksi = 0.0;    // closure angle, direction along which Lt is measured [rad]
  double Lt = 0.0;     // distance from P1 to the slider point along Ksi [model units]
  double Tetta = 0.0;  // direction of the line through P2, in (0, pi] or NaN [rad]
  Vec2 A;              // true crank end [model units]
  Vec2 B;              // true rocker end [model units]
  Vec2 C;              // true slider point [model units]
};

// Solves step n (1..360) with the given rocker angle in the closure coefficients.
// Nothing is rejected: non-finite values come out as IEEE arithmetic makes them.
StepResult SolveStep(const MechanismState& state, std::int32_t n, double psiStar);

// The two stages after the closure, exposed so that their edge cases can be reached directly;
// ksi is the direction from P1, given by its cosine and sine.
// Larger root Lt of Lt^2 + N*Lt + M = 0: the point at distance L4 from P2 along ksi from P1.
double SliderDistance(const MechanismState& state, Rotation ksi);
// Direction of the line through P2 and the point at distance lt from P1 along ksi.
double LinkAngle(const MechanismState& state, double lt, Rotation ksi);

}  // namespace trimbol
