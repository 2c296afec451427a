// Issues a scene's calls through an OpenGL-like interface: the real one draws, a test's records.
#pragma once

#include <span>

#include "render/scene.h"

namespace trimbol {

// Gl provides BeginLines, BeginLineLoop, End, Color3f, Color3d, Vertex2f, Vertex2d, Vertex2s
// with the argument types of the OpenGL calls of the same names, and LineWidth(float).
template <typename Gl>
void EmitCommands(std::span<const SceneCommand> commands, Gl& gl) {
  using Kind = SceneCommand::Kind;
  for (const SceneCommand& c : commands) {
    switch (c.kind) {
      case Kind::BeginLines:
        gl.BeginLines();
        break;
      case Kind::BeginLineLoop:
        gl.BeginLineLoop();
        break;
      case Kind::End:
        gl.End();
        break;
      case Kind::Color3f:
        gl.Color3f(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
        break;
      case Kind::Color3d:
        gl.Color3d(c.x, c.y, c.z);
        break;
      case Kind::Vertex2f:
        gl.Vertex2f(static_cast<float>(c.x), static_cast<float>(c.y));
        break;
      case Kind::Vertex2d:
        gl.Vertex2d(c.x, c.y);
        break;
      case Kind::Vertex2s:
        gl.Vertex2s(static_cast<short>(c.x), static_cast<short>(c.y));
        break;
      case Kind::LineWidth:
        gl.LineWidth(static_cast<float>(c.x));
        break;
    }
  }
}

template <typename Gl>
void EmitScene(const Scene& scene, Gl& gl) {
  EmitCommands(scene.Commands(), gl);
}

}  // namespace trimbol
