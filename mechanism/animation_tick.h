// One animation tick: read the fields, advance the crank, solve, pose, capture, write texts.
#pragma once

#include <string_view>

#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"
#include "mechanism/solve_step.h"
#include "mechanism/vec2.h"

namespace trimbol {

// What a tick needs from the window: the fields' current texts and the labels to write.
class TickIo {
 public:
  virtual ~TickIo() = default;
  // UTF-8 text of the field; it must stay valid until the tick returns.
  virtual std::string_view FieldText(ParameterField field) const = 0;
  virtual void SetLabelText(ValueLabel label, std::string_view text) = 0;
};

// The points one frame draws [model units].
struct DrawnPose {
  Vec2 A;               // crank end
  Vec2 B;               // rocker end
  Vec2 C;               // slider point, centre of the slider block
  Vec2 S1, S2, S3, S4;  // corners of the slider block
};

// The reference pose turned about the pivots to this step's angles, with the slider block.
DrawnPose ComputeDrawnPose(const MechanismState& state, const StepResult& step);

// At the first step of a revolution, stores this step's true points as the reference pose.
void CaptureReference(MechanismState& state, const StepResult& step);

// Runs one tick and returns the pose its frame draws. The drawn pose comes from the
// reference in force before this tick's capture. separator is the decimal separator.
DrawnPose AnimationTick(MechanismState& state, TickIo& io, std::string_view separator);

// Runs n ticks with the fields unchanged and returns the last one's pose (`last` when n is
// 0). Once a revolution has captured its reference pose, every tick repeats the one a
// revolution before, bit for bit: whole revolutions past the second are left out, so any n
// takes at most three revolutions' time.
DrawnPose AnimationTicks(MechanismState& state, TickIo& io, std::string_view separator, long long n,
                         DrawnPose last = {});

}  // namespace trimbol
