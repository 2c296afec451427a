// The scene's calls as the vertices of separate lines, for a graphics interface that draws
// lines or triangles from arrays (WebGL): x, y in view units, then the colour as OpenGL
// stores it. Held in storage taken once, when made: a frame allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "render/scene.h"

namespace trimbol {

class LineVertices {
 public:
  // A vertex is its position (x, y), then its colour (red, green, blue).
  static constexpr std::size_t kPositionFloats = 2;
  static constexpr std::size_t kColourFloats = 3;
  static constexpr std::size_t kFloatsPerVertex = kPositionFloats + kColourFloats;
  // A wide line is two triangles.
  static constexpr std::size_t kWideVerticesPerLine = 6;
  // Room for a frame of the window's scene, or for the lines of maxCommands commands (a
  // picture's traced paths): a line loop of n vertices gives n lines, so twice the commands
  // bounds the vertices.
  explicit LineVertices(std::size_t maxCommands = Scene::kCapacity);

  void BeginLines() { Begin(false); }
  void BeginLineLoop() { Begin(true); }
  void End();
  void Color3f(float r, float g, float b);
  void Color3d(double r, double g, double b);
  void Vertex2f(float x, float y) { Vertex(x, y); }
  void Vertex2d(double x, double y) { Vertex(static_cast<float>(x), static_cast<float>(y)); }
  void Vertex2s(short x, short y) { Vertex(x, y); }
  // One width for all: WideLines takes it.
  void LineWidth(float) {}

  // Pairs of vertices, one pair a line; a line with a non-finite end is left out, as OpenGL
  // leaves it out.
  std::span<const float> Lines() const { return {floats_.data(), count_ * kFloatsPerVertex}; }
  std::size_t LineVertexCount() const { return count_; }

  // The same lines as two triangles each, widened as OpenGL widens a line of this width in
  // pixels (across its minor axis) on a viewport of width x height pixels.
  std::span<const float> WideLines(float width, int viewportWidth, int viewportHeight);

  void Clear() { count_ = 0; }

 private:
  struct Point {
    float x, y;
    std::array<float, 3> rgb;
  };
  void Begin(bool loop);
  void Vertex(float x, float y);
  void AddLine(const Point& from, const Point& to);

  bool loop_ = false;
  bool inside_ = false;
  std::array<float, 3> colour_{1.0f, 1.0f, 1.0f};  // OpenGL's initial colour
  std::size_t maxVertices_;
  std::vector<Point> primitive_;
  std::size_t primitiveSize_ = 0;
  std::size_t pending_ = 0;  // vertices of a GL_LINES pair waiting for their partner
  std::vector<float> floats_;
  std::size_t count_ = 0;
  std::vector<float> wide_;
  // The commands with the lines beyond the guard band cut, when a frame has such lines.
  std::vector<SceneCommand> cut_;
  friend void EmitLineVertices(std::span<const SceneCommand> commands, LineVertices& out);
};

// The lines of one frame of commands, those beyond the guard band cut at it.
void EmitLineVertices(std::span<const SceneCommand> commands, LineVertices& out);

}  // namespace trimbol
