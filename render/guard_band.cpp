#include "render/guard_band.h"

#include "render/clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace trimbol {
namespace {

using Kind = SceneCommand::Kind;

bool IsVertex(Kind k) {
  return k == Kind::Vertex2f || k == Kind::Vertex2d || k == Kind::Vertex2s;
}
bool IsColour(Kind k) {
  return k == Kind::Color3f || k == Kind::Color3d;
}
bool IsBegin(Kind k) {
  return k == Kind::BeginLines || k == Kind::BeginLineLoop;
}
// Infinite counts as beyond; NaN does not (a vertex with a NaN and nothing beyond is left to
// the driver, which leaves its lines out).
bool BeyondBand(const SceneCommand& c) {
  return IsVertex(c.kind) && (std::fabs(c.x) > kGuardBand || std::fabs(c.y) > kGuardBand);
}

// A vertex with the colour in force at it.
struct Point {
  double x, y;
  std::array<double, 3> rgb;
};

// A point t of the way from a to b, its colour shaded between theirs; an end as it is.
Point Along(const Point& a, const Point& b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), {}};
  for (std::size_t i = 0; i < 3; ++i) p.rgb[i] = a.rgb[i] + t * (b.rgb[i] - a.rgb[i]);
  return p;
}

// OpenGL's colour from a colour call (a float call's arguments are floats).
std::array<double, 3> ColourOf(const SceneCommand& c) {
  return {c.x, c.y, c.z};
}

}  // namespace

std::span<const SceneCommand> CutToGuardBand(std::span<const SceneCommand> commands,
                                             std::vector<SceneCommand>& scratch) {
  if (std::none_of(commands.begin(), commands.end(), BeyondBand)) return commands;
  scratch.clear();
  std::array<double, 3> colour{1.0, 1.0, 1.0};  // OpenGL's initial colour
  std::vector<Point> points;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const SceneCommand& c = commands[i];
    if (!IsBegin(c.kind)) {
      if (IsColour(c.kind)) colour = ColourOf(c);
      scratch.push_back(c);
      continue;
    }
    const std::size_t end = static_cast<std::size_t>(
        std::find_if(commands.begin() + static_cast<std::ptrdiff_t>(i), commands.end(),
                     [](const SceneCommand& k) { return k.kind == Kind::End; }) -
        commands.begin());
    const auto primitive = commands.subspan(i, std::min(end + 1, commands.size()) - i);
    if (std::none_of(primitive.begin(), primitive.end(), BeyondBand)) {
      for (const SceneCommand& k : primitive) {
        if (IsColour(k.kind)) colour = ColourOf(k);
        scratch.push_back(k);
      }
      i = end;
      continue;
    }
    // Its vertices with their colours, as the driver would take them.
    points.clear();
    const SceneCommand* lastColour = nullptr;
    for (const SceneCommand& k : primitive) {
      if (IsColour(k.kind)) {
        colour = ColourOf(k);
        lastColour = &k;
      } else if (IsVertex(k.kind)) {
        points.push_back({k.x, k.y, colour});
      }
    }
    const bool loop = c.kind == Kind::BeginLineLoop;
    const std::size_t lines = loop ? (points.size() >= 2 ? points.size() : 0) : points.size() / 2;
    scratch.push_back({Kind::BeginLines, 0.0, 0.0, 0.0});
    for (std::size_t n = 0; n < lines; ++n) {
      const Point& a = loop ? points[n] : points[2 * n];
      const Point& b = loop ? points[(n + 1) % points.size()] : points[2 * n + 1];
      double t0 = 0.0;
      double t1 = 1.0;
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
          !std::isfinite(b.y) ||
          !ClipFractions(a.x, a.y, b.x, b.y, -kGuardBand, -kGuardBand, kGuardBand, kGuardBand, t0,
                         t1)) {
        continue;
      }
      for (const Point& p : {Along(a, b, t0), Along(a, b, t1)}) {
        scratch.push_back({Kind::Color3d, p.rgb[0], p.rgb[1], p.rgb[2]});
        scratch.push_back({Kind::Vertex2d, p.x, p.y, 0.0});
      }
    }
    scratch.push_back({Kind::End, 0.0, 0.0, 0.0});
    // The colour the primitive left, by its own call.
    scratch.push_back(lastColour != nullptr
                          ? *lastColour
                          : SceneCommand{Kind::Color3d, colour[0], colour[1], colour[2]});
    i = end;
  }
  return scratch;
}

}  // namespace trimbol
