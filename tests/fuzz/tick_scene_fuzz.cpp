// Ticks and frames on arbitrary field texts, step counts, resets and scales; the sanitizers
// catch undefined behaviour, the checks catch a tick or a frame that breaks its rules.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/field_text.h"
#include "mechanism/text_tick_io.h"
#include "mechanism/value_text.h"
#include "render/scene.h"

namespace {

using namespace trimbol;

// Aborts instead of returning a result, so the fuzzer takes the input as a crash and keeps it.
void Check(bool ok, const char* what) {
  if (!ok) {
    __builtin_printf("broken: %s\n", what);
    std::abort();
  }
}

// Walks the commands with one flag for an open batch, so a begin within a batch, a stray end and a
// vertex outside a batch each fail at the command that causes them.
void CheckScene(const Scene& scene) {
  using Kind = SceneCommand::Kind;
  std::size_t vertices = 0;
  bool open = false;
  for (const SceneCommand& c : scene.Commands()) {
    switch (c.kind) {
      case Kind::BeginLines:
      case Kind::BeginLineLoop:
        Check(!open, "nested glBegin");
        open = true;
        break;
      case Kind::End:
        Check(open, "glEnd without glBegin");
        open = false;
        break;
      case Kind::Vertex2f:
      case Kind::Vertex2d:
      case Kind::Vertex2s:
        Check(open, "vertex outside glBegin");
        ++vertices;
        break;
      // Other kinds of command pass unchecked, inside a batch or out.
      default:
        break;
    }
  }
  // A batch left open at the end shows only here, since no later command would trip over it.
  Check(!open && vertices == kSceneVertices, "164 vertices in closed batches");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  TextTickIo form;
  for (const ParameterField field : kParameterFields) {
    form.SetField(field, in.ConsumeRandomLengthString(24));
  }
  MechanismState state;
  state.ViewScale = ReadFieldInteger(in.ConsumeRandomLengthString(12));
  // 0 is the state before a first tick; 360 makes the next tick wrap to 1.
  state.StepCounter = in.ConsumeIntegralInRange<std::int32_t>(0, kStepsPerRevolution);
  const int ticks = in.ConsumeIntegralInRange(0, 400);

  for (int t = 0; t < ticks; ++t) {
    if (in.ConsumeBool()) state.ResetStep();
    if (in.ConsumeProbability<double>() < 0.05) {
      const int field =
          in.ConsumeIntegralInRange(0, static_cast<int>(std::size(kParameterFields)) - 1);
      // The drawn index is cast straight to the enumerator, so the values of ParameterField must
      // run from 0 without gaps.
      form.SetField(static_cast<ParameterField>(field), in.ConsumeRandomLengthString(24));
    }
    const DrawnPose pose = AnimationTick(state, form, ".");
    Check(state.StepCounter >= 1 && state.StepCounter <= kStepsPerRevolution, "step in 1..360");
    Check(state.L2 == ReadFieldInteger(form.FieldText(ParameterField::L2)),
          "fields read as integers");
    // The tick has left its lengths and step in the state, so solving again gives the numbers
    // behind the labels.
    const StepResult r = SolveStep(state, state.StepCounter, kPsiStar);
    Check(form.Label(ValueLabel::Fi) == FormatValue(r.Fi, ".").View(), "Fi label");
    Check(form.Label(ValueLabel::Lt) == FormatValue(r.Lt, ".").View(), "Lt label");
    CheckScene(BuildScene(state, pose));
  }
  // The solver alone takes any step number.
  const StepResult any = SolveStep(state, in.ConsumeIntegral<std::int32_t>(), kPsiStar);
  // Only a NaN differs from itself; an infinite Fi would pass.
  Check(any.Fi == any.Fi, "Fi of a whole step number is a number");
  return 0;
}
