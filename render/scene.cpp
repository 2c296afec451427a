/*
 * Turns a mechanism state and a drawn pose into an ordered list of OpenGL-style calls, without
 * calling OpenGL. Model coordinates are divided by the state's view scale, then written as line
 * vertices between begin and end commands. Later commands cover earlier ones, so the grid comes
 * first and the links last. Frames go into a fixed-size Scene, while traces use a vector because
 * their length follows the number of poses. The same code also works out which centred rectangle
 * of a picture the view fills.
 */
#include "render/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trimbol {
namespace {

using Kind = SceneCommand::Kind;

// Grid lines at i * step - 1 for i = 1..19 without the middle one, which is an axis.
constexpr int kGridLines = 19;
constexpr int kGridAxisLine = 10;
constexpr double kWhite = 1.0;

// Ground-pivot symbol, view units: five hatch strokes under a ground line, two legs up to
// an octagonal joint centred on the pivot.
constexpr int kHatchStrokes = 5;
constexpr double kHatchStartX = -0.04;
constexpr double kHatchEndX = -0.05;
constexpr double kHatchPitch = 0.02;
constexpr double kHatchBottomY = -0.043;
constexpr double kGroundY = -0.03;
constexpr double kGroundHalfWidth = 0.05;
constexpr double kLegFootX = 0.017;
constexpr double kJointOffset = 0.01;
constexpr double kJointRadius = 0.015;

void Add(Scene& s, Kind kind, double x = 0.0, double y = 0.0, double z = 0.0) {
  s.Add({kind, x, y, z});
}

// Narrowing to float and widening again stores exactly the value glColor3f will receive, so
// comparing commands compares what is drawn.
void Color3f(Scene& s, double grey) {
  const auto g = static_cast<double>(static_cast<float>(grey));
  Add(s, Kind::Color3f, g, g, g);
}
void Color3d(Scene& s, double grey) {
  Add(s, Kind::Color3d, grey, grey, grey);
}

void Vertex2f(Scene& s, double x, double y) {
  Add(s, Kind::Vertex2f, static_cast<float>(x), static_cast<float>(y));
}
void Vertex2d(Scene& s, Vec2 v) {
  Add(s, Kind::Vertex2d, v.x, v.y);
}

// The largest rectangle of shapeWidth : shapeHeight that fits, centred.
PanelViewport FitShape(int width, int height, long long shapeWidth, long long shapeHeight) {
  // Integer arithmetic: a picture of the shape itself takes the whole of it exactly.
  const long long w = width;
  const long long h = height;
  PanelViewport view{0, 0, width, height};
  // Cross-multiplying compares the proportions without division. A picture too wide for the shape
  // keeps its height, and its width is rounded to nearest: for the panel's shape in 1920x1080,
  // 1080 * 737 / 649 = 1226.4 gives 1226, and x = (1920 - 1226) / 2 = 347.
  if (w * shapeHeight > h * shapeWidth) {
    view.width = static_cast<int>((h * shapeWidth * 2 + shapeHeight) / (2 * shapeHeight));
  } else if (w * shapeHeight < h * shapeWidth) {
    view.height = static_cast<int>((w * shapeHeight * 2 + shapeWidth) / (2 * shapeWidth));
  }
  // Keeps the view at least one pixel each way, even for a picture with a zero side.
  view.width = std::max(view.width, 1);
  view.height = std::max(view.height, 1);
  view.x = (width - view.width) / 2;
  view.y = (height - view.height) / 2;
  return view;
}

}  // namespace

PanelViewport FitPanelView(int width, int height) {
  return FitShape(width, height, kPanelWidth, kPanelHeight);
}

PanelViewport FitView(int width, int height, PictureAspect aspect) {
  return aspect == PictureAspect::Equal ? FitShape(width, height, 1, 1)
                                        : FitPanelView(width, height);
}

// At a scale of 10, a model coordinate of 5 lands at 0.5. A zero scale gives a non-finite result,
// which BuildTrace leaves out.
double ToView(const MechanismState& state, double v) {
  return v / static_cast<double>(state.ViewScale);
}

Vec2 ToView(const MechanismState& state, Vec2 v) {
  return {ToView(state, v.x), ToView(state, v.y)};
}

void DrawGrid(Scene& s) {
  Color3f(s, kGridGrey);
  Add(s, Kind::BeginLines);
  for (int i = 1; i <= kGridLines; ++i) {
    if (i == kGridAxisLine) continue;
    const double t = i * kGridStep - 1.0;
    Vertex2f(s, -1.0, t);
    Vertex2f(s, 1.0, t);
    Vertex2f(s, t, -1.0);
    Vertex2f(s, t, 1.0);
  }
  // OpenGL allows a colour change inside a primitive. The axes come after the grid lines so that
  // they stay on top where they cross.
  Color3f(s, kAxisGrey);
  Vertex2f(s, -1.0, 0.0);
  Vertex2f(s, 1.0, 0.0);
  Vertex2f(s, 0.0, -1.0);
  Vertex2f(s, 0.0, 1.0);
  Add(s, Kind::End);
}

void DrawPivot(Scene& s, double x, double y) {
  Color3d(s, kWhite);
  Add(s, Kind::BeginLines);
  for (int k = 0; k < kHatchStrokes; ++k) {
    Vertex2f(s, x + kHatchStartX + kHatchPitch * k, y + kGroundY);
    Vertex2f(s, x + kHatchEndX + kHatchPitch * k, y + kHatchBottomY);
  }
  Vertex2f(s, x - kGroundHalfWidth, y + kGroundY);
  Vertex2f(s, x + kGroundHalfWidth, y + kGroundY);
  Vertex2f(s, x - kLegFootX, y + kGroundY);
  Vertex2f(s, x - kJointOffset, y - kJointOffset);
  Vertex2f(s, x + kLegFootX, y + kGroundY);
  Vertex2f(s, x + kJointOffset, y - kJointOffset);
  Add(s, Kind::End);

  // The joint sets no colour of its own and relies on the white set above still being in force.
  Add(s, Kind::BeginLineLoop);
  Vertex2f(s, x - kJointOffset, y - kJointOffset);
  Vertex2f(s, x - kJointRadius, y);
  Vertex2f(s, x - kJointOffset, y + kJointOffset);
  Vertex2f(s, x, y + kJointRadius);
  Vertex2f(s, x + kJointOffset, y + kJointOffset);
  Vertex2f(s, x + kJointRadius, y);
  Vertex2f(s, x + kJointOffset, y - kJointOffset);
  Vertex2f(s, x, y - kJointRadius);
  Add(s, Kind::End);
}

void DrawSlider(Scene& s, Vec2 s1, Vec2 s2, Vec2 s3, Vec2 s4) {
  Color3d(s, kWhite);
  Add(s, Kind::BeginLines);
  // GL_LINES takes vertices in pairs, so every corner appears twice. The outline runs S4, S3, S1,
  // S2 and back to S4; S1 and S4 are opposite corners.
  for (const Vec2 v : {s4, s3, s3, s1, s1, s2, s2, s4}) Vertex2f(s, v.x, v.y);
  Add(s, Kind::End);
}

void DrawLinks(Scene& s, const MechanismState& state, const DrawnPose& pose) {
  Color3d(s, kWhite);
  Add(s, Kind::BeginLines);
  Add(s, Kind::Vertex2s, 0, 0);  // the crank pivot O, as the integer vertex
  // A ends the crank's pair and starts the next one. The four pairs are O-A, A-B, P1-B and P2-C,
  // so adding or dropping a single vertex would shift every pair after it.
  Vertex2d(s, ToView(state, pose.A));
  Vertex2d(s, ToView(state, pose.A));
  Vertex2d(s, ToView(state, pose.B));
  Vertex2d(s, ToView(state, state.P1()));
  Vertex2d(s, ToView(state, pose.B));
  Vertex2d(s, ToView(state, state.P2()));
  Vertex2d(s, ToView(state, pose.C));
  Add(s, Kind::End);
}

void DrawMechanism(Scene& scene, const MechanismState& state, const DrawnPose& pose) {
  DrawPivot(scene, 0.0, 0.0);
  DrawPivot(scene, ToView(state, state.a1), ToView(state, state.b1));
  DrawPivot(scene, ToView(state, state.a2), ToView(state, state.b2));
  DrawSlider(scene, ToView(state, pose.S1), ToView(state, pose.S2), ToView(state, pose.S3),
             ToView(state, pose.S4));
  DrawLinks(scene, state, pose);
}

Scene BuildScene(const MechanismState& state, const DrawnPose& pose) {
  Scene scene;
  DrawGrid(scene);
  // A frame takes 164 vertices and 25 other calls, 189 in all. Scene::Add relies on its callers to
  // stay within the capacity of 256, so count again when adding shapes.
  DrawMechanism(scene, state, pose);
  return scene;
}

std::vector<SceneCommand> BuildTrace(const MechanismState& state,
                                     std::span<const DrawnPose> poses) {
  std::vector<SceneCommand> trace;
  if (poses.size() < 2) return trace;
  trace.push_back({Kind::Color3d, kTraceRed, kTraceGreen, kTraceBlue});
  trace.push_back({Kind::BeginLines, 0.0, 0.0, 0.0});
  const auto finite = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
  // Follows one point through all poses before the next. Each step adds its own pair of vertices,
  // so n poses give at most 6 * (n - 1).
  for (Vec2 DrawnPose::* point : {&DrawnPose::A, &DrawnPose::B, &DrawnPose::C}) {
    for (std::size_t i = 1; i < poses.size(); ++i) {
      const Vec2 from = ToView(state, poses[i - 1].*point);
      const Vec2 to = ToView(state, poses[i].*point);
      // Dropping both ends together keeps the remaining vertices paired, so a gap never joins its
      // neighbours. The test follows the scaling, so it also catches values the division made
      // non-finite.
      if (!finite(from) || !finite(to)) continue;
      trace.push_back({Kind::Vertex2d, from.x, from.y, 0.0});
      trace.push_back({Kind::Vertex2d, to.x, to.y, 0.0});
    }
  }
  trace.push_back({Kind::End, 0.0, 0.0, 0.0});
  return trace;
}

}  // namespace trimbol
