// The panel's frame in whatever OpenGL context is current: the window's surface and the
// offscreen pictures draw through these same calls.
#pragma once

#include <span>

#include "render/scene.h"

namespace trimbol {

// Clears to the ground's grey (the panel's black unless asked), sets the line width and pushes
// the matrix; the viewport is the caller's.
void BeginGlFrame(float lineWidth, float ground = 0.0f);
// The scene's immediate-mode calls.
void DrawGlCommands(std::span<const SceneCommand> commands);
// Pops the matrix pushed by BeginGlFrame.
void EndGlFrame();

}  // namespace trimbol
