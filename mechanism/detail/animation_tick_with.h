// The tick written over its elementary functions, as the solution is: the model instantiates
// it with the correctly rounded ones; the benchmarks also with the C library's.
#pragma once

#include <string_view>

#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/detail/solve_step_with.h"
#include "mechanism/field_text.h"
#include "mechanism/value_text.h"

namespace trimbol {

namespace tick_detail {

inline double& ParameterOf(MechanismState& s, ParameterField field) {
  return s.*Parameter(field).member;
}

inline double ValueOf(const StepResult& r, ValueLabel label) {
  switch (label) {
    case ValueLabel::Fi:
      return r.Fi;
    case ValueLabel::Psi:
      return r.Psi;
    case ValueLabel::Ksi:
      return r.Ksi;
    case ValueLabel::Tetta:
      return r.Tetta;
    case ValueLabel::Lt:
      return r.Lt;
  }
  return r.Lt;  // unreachable: every enumerator is handled above
}

}  // namespace tick_detail

template <class Math>
DrawnPose ComputeDrawnPoseWith(const MechanismState& s, const StepResult& r) {
  const ReferencePose& ref = s.Reference;
  const Vec2 p1 = s.P1();
  const Rotation turn = Rotation::Of(Math::SinCos(r.Ksi - ref.Ksi0));

  DrawnPose pose;
  // The whole crank angle, not the angle since the capture: the drawn crank runs one step
  // ahead of Fi after a capture at step 1 (A' is at 3 degrees on the second tick).
  pose.A = Rotation::Of(Math::SinCos(r.Fi))(ref.A0);
  pose.B = p1 + turn(ref.B0 - p1);
  pose.C = p1 + (r.Lt / s.L4) * turn(ref.C0 - p1);

  const Rotation block = Rotation::Of(Math::SinCos(r.Ksi - kSliderTurnOffset));
  pose.S1 = pose.C + block({kSliderHalfLength, kSliderHalfWidth});
  pose.S2 = pose.C + block({kSliderHalfLength, -kSliderHalfWidth});
  pose.S3 = pose.C + block({-kSliderHalfLength, kSliderHalfWidth});
  pose.S4 = pose.C + block({-kSliderHalfLength, -kSliderHalfWidth});
  return pose;
}

template <class Math>
DrawnPose AnimationTickWith(MechanismState& s, TickIo& io, std::string_view separator) {
  for (const ParameterField field : kParameterFields) {
    tick_detail::ParameterOf(s, field) = static_cast<double>(ReadFieldInteger(io.FieldText(field)));
  }
  s.AdvanceStep();
  const StepResult step = SolveStepWith<Math>(s, s.StepCounter, kPsiStar);
  const DrawnPose pose = ComputeDrawnPoseWith<Math>(s, step);
  CaptureReference(s, step);
  for (const ValueLabel label : kValueLabels) {
    io.SetLabelText(label, FormatValue(tick_detail::ValueOf(step, label), separator));
  }
  return pose;
}

}  // namespace trimbol
