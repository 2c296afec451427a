#include "cli/pictures.h"

#include "mechanism/value_text.h"

namespace trimbol {

PictureRun RunPictureTicks(const ParameterTexts& parameters, std::string_view scaleText,
                           long long ticks, bool withTrace) {
  PictureRun run;
  run.state.ViewScale = ReadFieldInteger(scaleText);
  TextTickIo io(parameters);
  run.poses.reserve(static_cast<std::size_t>(ticks));
  for (long long t = 0; t < ticks; ++t) {
    run.poses.push_back(AnimationTick(run.state, io, kCliSeparator));
  }
  // The first tick from a fresh start draws the reference the state starts with (all zero),
  // not a point of the motion: joined to the second tick it would be a chord across the
  // picture. The paths start at the second tick.
  if (withTrace && run.poses.size() > 1) {
    run.trace = BuildTrace(run.state, std::span(run.poses).subspan(1));
  }
  return run;
}

std::vector<SceneCommand> PictureFrame(const PictureRun& run, std::size_t tick) {
  return BuildTracedFrame(run.state, run.poses[tick], run.trace);
}

bool DrawGifFrames(OffscreenSurface& surface, const PictureRun& run, GifWriter& gif,
                   const std::function<void(long long)>& frameDone) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.Width()) *
                                    static_cast<std::size_t>(surface.Height()));
  for (std::size_t tick = 0; tick < run.poses.size(); ++tick) {
    surface.Draw(PictureFrame(run, tick));
    surface.ReadPixels(pixels);
    if (!gif.AddFrame(pixels)) return false;
    frameDone(static_cast<long long>(tick) + 1);
  }
  return true;
}

}  // namespace trimbol
