#include "mechanism/animation_tick.h"

#include "mechanism/animation_tick_with.h"
#include "elementary/elementary.h"

namespace trimbol {

DrawnPose ComputeDrawnPose(const MechanismState& s, const StepResult& r) {
  return ComputeDrawnPoseWith<CorrectlyRoundedMath>(s, r);
}

void CaptureReference(MechanismState& s, const StepResult& r) {
  if (s.StepCounter != kCaptureStep) return;
  s.Reference = {r.A, r.B, r.C, r.Ksi};
}

DrawnPose AnimationTick(MechanismState& s, TickIo& io, std::string_view separator) {
  return AnimationTickWith<CorrectlyRoundedMath>(s, io, separator);
}

}  // namespace trimbol
