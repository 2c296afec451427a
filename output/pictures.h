// A picture's frames drawn with OpenGL into a GIF, as trimbol-render and its benchmark make it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "output/gif_writer.h"
#include "render/offscreen_surface.h"
#include "render/picture_run.h"
#include "render/picture_style.h"

namespace trimbol {

// Draws every shown tick's frame and hands it to the writer, reporting each frame done. The
// background is drawn once and each frame's mechanism over a copy of it, so a frame costs the
// same however long the paths are. False when the writer fails.
// The frames in the style's colours; the surface's look is the caller's. An overlay, when
// given, draws over each frame's pixels (the shown tick's index, Width() x Height() words)
// before the frame is written.
using FrameOverlay = std::function<void(std::size_t tick, std::span<std::uint32_t> pixels)>;
bool DrawGifFrames(OffscreenSurface& surface, const PictureRun& run, GifWriter& gif,
                   const std::function<void(long long)>& frameDone, const PictureStyle& style = {},
                   const FrameOverlay& overlay = {});

}  // namespace trimbol
