// The ticks a picture shows, as trimbol-render and the page make them: the state after them,
// each shown tick's pose and what every frame draws under the mechanism. No OpenGL.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"
#include "render/scene.h"

namespace trimbol {

// Which of the window's ticks a picture holds.
enum class PictureTicks {
  // Ticks 1..N from a fresh start: a still picture is the panel after them.
  FromStart,
  // Ticks 361..360 + N, steps 1..N of the second revolution on. The first tick from a fresh
  // start draws the zero reference the state starts with, which the window shows once; a
  // file that loops for ever would show it every turn. From the second revolution on every
  // tick of a step draws the same frame, so a loop of whole revolutions has no seam.
  Looping,
};

// The ticks of a picture: the state after them, every shown tick's drawn pose, and what every
// frame draws under the mechanism (the grid, and the paths of the moving points when asked
// for).
struct PictureRun {
  MechanismState state;
  std::vector<DrawnPose> poses;
  std::vector<SceneCommand> background;
  // Some shown tick drew its crank end, rocker end and slider point all finite.
  bool anyAssembled = false;
  // Each shown tick's label texts (a text per value, with a point), when asked for.
  std::vector<std::array<std::string, kValueCount>> values;
};

// The paths cover the shown ticks (from the second one for FromStart, whose first tick is
// the zero reference) and, for Looping, the step on to the tick that follows the last, so
// that the paths of whole revolutions are closed.
PictureRun RunPictureTicks(const ParameterTexts& parameters, std::string_view scaleText,
                           long long ticks, bool withTrace, PictureTicks which,
                           bool withValues = false);

// The mechanism of one shown tick (index into poses), drawn over the background. The
// parameters and the scale stay as the first tick read them, so the last state serves all.
Scene PictureMechanism(const PictureRun& run, std::size_t tick);
// The whole frame of one shown tick: the background, then the mechanism.
std::vector<SceneCommand> PictureFrame(const PictureRun& run, std::size_t tick);

}  // namespace trimbol
