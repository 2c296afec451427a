// The ticks a picture shows and its frames, as trimbol-render and its benchmark make them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/gif_writer.h"
#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"
#include "render/offscreen_surface.h"
#include "render/scene.h"

namespace trimbol {

// GIF delays are whole hundredths of a second, and browsers show 0 and 1 as a tenth of a
// second: 2 is the nearest to the window's 16 ms that plays as written.
inline constexpr int kGifDelayCentiseconds = 2;

// The ticks from a fresh start: the state after the last one, every tick's drawn pose, and
// the paths of the moving points from the second tick on, when asked for.
struct PictureRun {
  MechanismState state;
  std::vector<DrawnPose> poses;
  std::vector<SceneCommand> trace;
};

PictureRun RunPictureTicks(const ParameterTexts& parameters, std::string_view scaleText,
                           long long ticks, bool withTrace);

// The frame of one tick. The parameters and the scale stay as the first tick read them, so
// the last state serves every tick.
std::vector<SceneCommand> PictureFrame(const PictureRun& run, std::size_t tick);

// Draws every tick's frame and hands it to the writer, reporting each frame done. False
// when the writer fails.
bool DrawGifFrames(OffscreenSurface& surface, const PictureRun& run, GifWriter& gif,
                   const std::function<void(long long)>& frameDone);

}  // namespace trimbol
