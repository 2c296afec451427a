#include "mechanism/animation_tick.h"

#include "elementary/elementary.h"
#include "mechanism/detail/animation_tick_with.h"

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

DrawnPose AnimationTicks(MechanismState& s, TickIo& io, std::string_view separator, long long n,
                         DrawnPose last) {
  // Within the first revolution's ticks a capture happens; from the tick after it on, the
  // state and the pose repeat with the revolution.
  constexpr long long kRepeatingFrom = 2 * kStepsPerRevolution;
  if (n > kRepeatingFrom) n = kRepeatingFrom + (n - kRepeatingFrom) % kStepsPerRevolution;
  for (long long t = 0; t < n; ++t) last = AnimationTick(s, io, separator);
  return last;
}

}  // namespace trimbol
