/*
 * Brackets a frame's immediate-mode drawing between a begin and an end call, which must be paired
 * to keep the OpenGL matrix stack balanced.
 */
#include "render/gl_frame.h"

#include <GL/gl.h>

#include "render/immediate_gl.h"
#include "render/scene_emit.h"

namespace trimbol {

void BeginGlFrame(float lineWidth, float ground) {
  glClearColor(ground, ground, ground, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLineWidth(lineWidth);
  glPushMatrix();
}

void DrawGlCommands(std::span<const SceneCommand> commands) {
  ImmediateGl gl;
  EmitCommands(commands, gl);
}

void EndGlFrame() {
  glPopMatrix();
}

}  // namespace trimbol
