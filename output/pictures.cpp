/*
 * Renders a run tick by tick through one reused pixel buffer into the GIF writer, stopping at the
 * first frame the writer refuses; calling Finish() is left to the caller.
 */
#include "output/pictures.h"

#include <cstdint>
#include <vector>

namespace trimbol {

bool DrawGifFrames(OffscreenSurface& surface, const PictureRun& run, GifWriter& gif,
                   const std::function<void(long long)>& frameDone, const PictureStyle& style,
                   const FrameOverlay& overlay) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.Width()) *
                                    static_cast<std::size_t>(surface.Height()));
  surface.SetBackground(InStyle(run.background, style));
  for (std::size_t tick = 0; tick < run.poses.size(); ++tick) {
    surface.DrawOverBackground(InStyle(PictureMechanism(run, tick).Commands(), style));
    surface.ReadPixels(pixels);
    if (overlay) overlay(tick, pixels);
    if (!gif.AddFrame(pixels)) return false;
    // Reports a count, not an index: tick 0 reports 1, and a refused frame is not reported.
    frameDone(static_cast<long long>(tick) + 1);
  }
  return true;
}

}  // namespace trimbol
