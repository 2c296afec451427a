#include "render/picture_run.h"

#include <cmath>

#include "mechanism/constants.h"
#include "mechanism/field_text.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {
namespace {

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool Assembled(const MechanismState& state, const DrawnPose& pose) {
  return Finite(ToView(state, pose.A)) && Finite(ToView(state, pose.B)) &&
         Finite(ToView(state, pose.C));
}

}  // namespace

PictureRun RunPictureTicks(const ParameterTexts& parameters, std::string_view scaleText,
                           long long ticks, bool withTrace, PictureTicks which, bool withValues) {
  PictureRun run;
  FreshStart ticker(parameters, ReadFieldInteger(scaleText));
  const bool looping = which == PictureTicks::Looping;
  const long long skipped = looping ? kStepsPerRevolution : 0;
  // A looping trace also takes the step on to the tick after the last.
  const long long kept = ticks + (looping && withTrace ? 1 : 0);
  run.poses.reserve(static_cast<std::size_t>(kept));
  for (long long t = 0; t < skipped; ++t) ticker.Tick();
  for (long long t = 0; t < kept; ++t) {
    run.poses.push_back(ticker.Tick());
    if (!withValues) continue;
    std::array<std::string, kValueCount>& texts = run.values.emplace_back();
    for (std::size_t i = 0; i < kValueCount; ++i) texts[i] = ticker.Io().Label(kValueLabels[i]);
  }
  run.state = ticker.State();
  Scene grid;
  DrawGrid(grid);
  run.background.assign(grid.Commands().begin(), grid.Commands().end());
  // From a fresh start the first tick's pose is the zero reference, not a point of the
  // motion: joined to the second tick it would be a chord across the picture.
  const std::size_t traceFrom = looping ? 0 : 1;
  if (withTrace && run.poses.size() > traceFrom + 1) {
    const std::vector<SceneCommand> trace =
        BuildTrace(run.state, std::span(run.poses).subspan(traceFrom));
    run.background.insert(run.background.end(), trace.begin(), trace.end());
  }
  if (looping && withTrace) {
    run.poses.pop_back();
    if (withValues) run.values.pop_back();
  }
  for (const DrawnPose& pose : run.poses) {
    if (Assembled(run.state, pose)) {
      run.anyAssembled = true;
      break;
    }
  }
  return run;
}

Scene PictureMechanism(const PictureRun& run, std::size_t tick) {
  Scene mechanism;
  DrawMechanism(mechanism, run.state, run.poses[tick]);
  return mechanism;
}

std::vector<SceneCommand> PictureFrame(const PictureRun& run, std::size_t tick) {
  std::vector<SceneCommand> frame = run.background;
  const Scene mechanism = PictureMechanism(run, tick);
  frame.insert(frame.end(), mechanism.Commands().begin(), mechanism.Commands().end());
  return frame;
}

}  // namespace trimbol
