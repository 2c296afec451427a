// Lines far outside the view, cut before a driver sees them: rasterizers differ on lines
// whose ends lie millions of pixels away (one draws them clipped, another leaves them out), so
// the pictures hand every driver the same segments.
#pragma once

#include <span>
#include <vector>

#include "render/scene.h"

namespace trimbol {

// How far from the centre, in view units, a vertex may lie and reach the driver as it is
// (the view spans -1..1: 16 units are 65,536 pixels from the centre of an 8192-pixel picture,
// well inside every rasterizer's exact range).
inline constexpr double kGuardBand = 16.0;

// The commands as they are when no vertex lies beyond the guard band (the frames of every
// usual mechanism: the same calls, not a copy). Otherwise `scratch` holds them with each
// primitive that has a vertex beyond the band (an infinite one too) turned into its lines cut
// at the band
// (separate lines, each end with its colour there, as OpenGL shades it); a line with a
// non-finite end is left out, as OpenGL leaves it out. The colour after a primitive is the
// one it left.
std::span<const SceneCommand> CutToGuardBand(std::span<const SceneCommand> commands,
                                             std::vector<SceneCommand>& scratch);

}  // namespace trimbol
