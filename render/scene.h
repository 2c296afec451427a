// One frame of the mechanism as data: the immediate-mode OpenGL calls, in drawing order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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
    LineWidth,      // glLineWidth(x): a picture's, between primitives; the window never issues it
  };
  // No default values: a scene fills every command it uses, and aggregate initialisation
  // zeroes the arguments a call leaves out.
  Kind kind;
  double x;
  double y;
  double z;

  friend bool operator==(const SceneCommand&, const SceneCommand&) = default;
};

// The panel the frame fills, in pixels at 100%.
inline constexpr int kPanelWidth = 737;
inline constexpr int kPanelHeight = 649;
// The longest side of a picture or chart made from frames, whatever a driver allows.
inline constexpr int kPictureMaxSide = 8192;

// Where the panel's view lands in a picture of another size: the largest rectangle of the
// panel's shape that fits, centred, so the drawing keeps its proportions (a circle stays a
// circle); the rest of the picture is the panel's black.
struct PanelViewport {
  int x;
  int y;
  int width;
  int height;
  friend bool operator==(const PanelViewport&, const PanelViewport&) = default;
};
PanelViewport FitPanelView(int width, int height);

// The shape a picture's view takes. The view spans -1..1 on both axes whatever its shape: the
// panel's stretches a model unit 13.5% longer along x than along y, as the window draws it;
// a square one draws every length true, whatever its direction.
enum class PictureAspect { Panel, Equal };
// The largest rectangle of the aspect's shape that fits, centred (FitPanelView for Panel).
PanelViewport FitView(int width, int height, PictureAspect aspect);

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

// The grid's lines lie this many view units apart: a model unit a cell at the scale of 10.
inline constexpr double kGridStep = 0.1;

// Model coordinate to view coordinate: the panel spans -1..1 in view units.
double ToView(const MechanismState& state, double v);
Vec2 ToView(const MechanismState& state, Vec2 v);

// The parts of a frame, in view units; each appends its calls to the scene.
void DrawGrid(Scene& scene);
void DrawPivot(Scene& scene, double x, double y);
void DrawSlider(Scene& scene, Vec2 s1, Vec2 s2, Vec2 s3, Vec2 s4);
void DrawLinks(Scene& scene, const MechanismState& state, const DrawnPose& pose);
// Everything over the grid: the pivots at O, P1 and P2, the slider block, the links.
void DrawMechanism(Scene& scene, const MechanismState& state, const DrawnPose& pose);

// The whole frame: the grid, then the mechanism.
Scene BuildScene(const MechanismState& state, const DrawnPose& pose);

// The paths that the drawn crank end A, rocker end B and slider point C follow over the given
// poses, one tick to the next, in a colour of their own. A step with a non-finite end is a
// gap. The pictures draw it over the grid and under the mechanism; the window never does.
std::vector<SceneCommand> BuildTrace(const MechanismState& state, std::span<const DrawnPose> poses);

// The grid's and the axes' greys, as glColor3d takes them (the links, pivots and slider are
// white): the frames' tests read them here.
inline constexpr double kGridGrey = 0.25;
inline constexpr double kAxisGrey = 0.75;

// The trace's colour, as glColor3d takes it: orange, apart from the greys and the white.
inline constexpr double kTraceRed = 1.0;
inline constexpr double kTraceGreen = 0.5;
inline constexpr double kTraceBlue = 0.0;

}  // namespace trimbol
