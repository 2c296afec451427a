/*
 * One pixel buffer serves the whole run: each tick is drawn, read back into it and handed to the
 * writer before the next overwrites it.
 */
#include "output/pictures.h"

#include <cstdint>
#include <vector>

namespace trimbol {

bool DrawGifFrames(OffscreenSurface& surface, const PictureRun& run, GifWriter& gif,
                   const std::function<void(long long)>& frameDone) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.Width()) *
                                    static_cast<std::size_t>(surface.Height()));
  surface.SetBackground(run.background);
  for (std::size_t tick = 0; tick < run.poses.size(); ++tick) {
    surface.DrawOverBackground(PictureMechanism(run, tick).Commands());
    surface.ReadPixels(pixels);
    if (!gif.AddFrame(pixels)) return false;
    // A count, not an index: tick 0 reports 1, and a failed frame reports nothing.
    frameDone(static_cast<long long>(tick) + 1);
  }
  return true;
}

}  // namespace trimbol
