// The scene's calls as vector lines: a second emitter beside OpenGL, for SVG pictures.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/picture_labels.h"
#include "render/picture_style.h"
#include "render/scene.h"

namespace trimbol {

// One line in picture pixels (origin top left, y down) with its colour as OpenGL stores it.
struct SvgLine {
  double x1, y1, x2, y2;
  std::array<std::uint8_t, 3> rgb;
  float width = 0.0f;  // pixels; 0 for the picture's own

  friend bool operator==(const SvgLine&, const SvgLine&) = default;
};

// Takes the calls EmitCommands issues and keeps the lines OpenGL would draw on a
// width x height viewport spanning -1..1. A line with a non-finite end is left out, as
// OpenGL leaves it out; a line is cut to the picture, and left out when nothing of it is in.
class SvgLines {
 public:
  SvgLines(int width, int height) : width_(width), height_(height) {}

  void BeginLines() { Begin(Primitive::Lines); }
  void BeginLineLoop() { Begin(Primitive::LineLoop); }
  void End();
  void Color3f(float r, float g, float b) { SetColour(r, g, b); }
  void Color3d(double r, double g, double b) { SetColour(r, g, b); }
  void Vertex2f(float x, float y) { Vertex(x, y); }
  void Vertex2d(double x, double y) { Vertex(x, y); }
  void Vertex2s(short x, short y) { Vertex(x, y); }
  void LineWidth(float pixels) { lineWidth_ = pixels; }

  const std::vector<SvgLine>& Lines() const { return lines_; }

 private:
  enum class Primitive { None, Lines, LineLoop };
  struct Point {
    double x, y;
  };
  void Begin(Primitive primitive);
  void SetColour(double r, double g, double b);
  void Vertex(double x, double y);
  void AddLine(Point from, Point to);

  int width_;
  int height_;
  Primitive primitive_ = Primitive::None;
  std::array<std::uint8_t, 3> colour_{255, 255, 255};  // OpenGL's initial colour
  float lineWidth_ = 0.0f;
  std::vector<Point> vertices_;
  std::vector<SvgLine> lines_;
};

// The lines of one frame of commands.
std::vector<SvgLine> SceneLines(std::span<const SceneCommand> commands, int width, int height);

// A standalone SVG document of one frame on the panel's black (or the style's ground, its
// lines as wide as the style's). The lines are in the view's pixels (SceneLines at the view's
// size, of commands in the style's colours); a view smaller than the picture is placed at its
// offset and cut to its edges, as OpenGL cuts lines to the viewport.
std::string SvgPicture(std::span<const SvgLine> lines, int width, int height);
// Labels (PictureLabels) are written over the picture as text of their size, in the style's
// ink.
std::string SvgPicture(std::span<const SvgLine> lines, int width, int height, PanelViewport view,
                       const PictureStyle& style = {}, std::span<const PictureLabel> labels = {});

// All frames as one SVG that plays them in a loop, frame k during [k, k + 1) x frameMs,
// streamed: background is what every frame draws first, frameLines(k) gives frame k's own
// lines, and the text goes to sink in pieces as it is made, so memory does not grow with the
// frames. What every frame begins with is written once; each frame's own lines follow it.
// frameLines is called twice per frame (once to find what all frames share, once to write). False
// as soon as sink returns false.
bool WriteAnimatedSvg(std::span<const SvgLine> background, std::size_t frameCount,
                      const std::function<std::vector<SvgLine>(std::size_t)>& frameLines, int width,
                      int height, PanelViewport view, int frameMs,
                      const std::function<bool(std::string_view)>& sink,
                      const PictureStyle& style = {});

}  // namespace trimbol
