// One frame of the mechanism as data: the immediate-mode OpenGL calls, in drawing order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"

namespace trimbol {

// One OpenGL 1.1 immediate-mode call. The vertex and colour calls keep the argument type of
// the call they stand for; x, y, z hold the arguments exactly (floats and shorts widened).
struct SceneCommand {
  enum class Kind : std::uint8_t {
    BeginLines,     // glBegin(GL_LINES)
    BeginLineLoop,  // glBegin(GL_LINE_LOOP)
    End,            // glEnd()
    Color3f,        // glColor3f(x, y, z)
    Color3d,        // glColor3d(x, y, z)
    Vertex2f,       // glVertex2f(x, y)
    Vertex2d,       // glVertex2d(x, y)
    Vertex2s,       // glVertex2s(x, y)
  };
  // No default values: a scene fills every command it uses, and aggregate initialisation
  // zeroes the arguments a call leaves out.
  Kind kind;
  double x;
  double y;
  double z;

  friend bool operator==(const SceneCommand&, const SceneCommand&) = default;
};

// Vertices a frame draws: grid and axes 76, three pivots 72, slider block 8, links 8.
inline constexpr std::size_t kSceneVertices = 164;

// The calls of one frame, held without heap allocation.
class Scene {
 public:
  static constexpr std::size_t kCapacity = 256;

  std::span<const SceneCommand> Commands() const { return {commands_.data(), size_}; }
  void Add(SceneCommand command) { commands_[size_++] = command; }

 private:
  std::array<SceneCommand, kCapacity> commands_;
  std::size_t size_ = 0;
};

// Model coordinate to view coordinate: the panel spans -1..1 in view units.
double ToView(const MechanismState& state, double v);
Vec2 ToView(const MechanismState& state, Vec2 v);

// The parts of a frame, in view units; each appends its calls to the scene.
void DrawGrid(Scene& scene);
void DrawPivot(Scene& scene, double x, double y);
void DrawSlider(Scene& scene, Vec2 s1, Vec2 s2, Vec2 s3, Vec2 s4);
void DrawLinks(Scene& scene, const MechanismState& state, const DrawnPose& pose);

// The whole frame: grid, the pivots at O, P1 and P2, the slider block, the links.
Scene BuildScene(const MechanismState& state, const DrawnPose& pose);

}  // namespace trimbol
