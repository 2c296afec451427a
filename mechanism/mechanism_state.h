// The one program-wide record of the mechanism: parameters, crank step, scale, reference pose.
#pragma once

#include <cstdint>

#include "mechanism/constants.h"
#include "mechanism/vec2.h"

namespace trimbol {

// Pose stored at the first step of a revolution; every frame turns it about the pivots.
struct ReferencePose {
  Vec2 A0;            // crank end [model units]
  Vec2 B0;            // rocker end [model units]
  Vec2 C0;            // slider point [model units]
  double Ksi0 = 0.0;  // closure angle [rad]
};

struct MechanismState {
  // Parameters as last read from the fields [model units].
  double L1 = 0.0;  // crank O-A
  double L2 = 0.0;  // rocker P1-B
  double L3 = 0.0;  // coupler, in the closure equation
  double L4 = 0.0;  // link P2-C
  double a1 = 0.0;  // pivot P1
  double b1 = 0.0;
  double a2 = 0.0;  // pivot P2
  double b2 = 0.0;

  // Crank step in whole degrees: 0 only between a reset and the next tick, else 1..360.
  std::int32_t StepCounter = 0;
  // Divisor from model units to view units.
  std::int32_t ViewScale = kDesignViewScale;
  ReferencePose Reference;

  Vec2 P1() const { return {a1, b1}; }
  Vec2 P2() const { return {a2, b2}; }

  // An edit of any parameter field starts a new revolution at the next tick.
  void ResetStep() { StepCounter = 0; }

  // 360 wraps to 0 before the increment, so the solver always sees 1..360.
  void AdvanceStep() {
    if (StepCounter == kStepsPerRevolution) {
      StepCounter = 0;
    }
    ++StepCounter;
  }
};

}  // namespace trimbol
