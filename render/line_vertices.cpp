#include "render/line_vertices.h"

#include <cmath>

#include "render/guard_band.h"
#include "render/scene_emit.h"

namespace trimbol {
namespace {

// OpenGL keeps a colour as its 8-bit value in the frame; the shader's float lands there too.
float Clamped(double c) {
  return static_cast<float>(c < 0.0 ? 0.0 : (c > 1.0 ? 1.0 : c));
}

}  // namespace

LineVertices::LineVertices(std::size_t maxCommands)
    : maxVertices_(2 * maxCommands),
      primitive_(maxCommands),
      floats_(maxVertices_ * kFloatsPerVertex),
      wide_(maxVertices_ / 2 * kWideVerticesPerLine * kFloatsPerVertex) {}

void LineVertices::Begin(bool loop) {
  loop_ = loop;
  inside_ = true;
  primitiveSize_ = 0;
  pending_ = 0;
}

void LineVertices::End() {
  if (loop_ && primitiveSize_ >= 2) {
    for (std::size_t i = 0; i < primitiveSize_; ++i) {
      AddLine(primitive_[i], primitive_[(i + 1) % primitiveSize_]);
    }
  }
  inside_ = false;
  primitiveSize_ = 0;
}

void LineVertices::Color3f(float r, float g, float b) {
  colour_ = {Clamped(r), Clamped(g), Clamped(b)};
}

void LineVertices::Color3d(double r, double g, double b) {
  colour_ = {Clamped(r), Clamped(g), Clamped(b)};
}

void LineVertices::Vertex(float x, float y) {
  if (!inside_ || primitiveSize_ == primitive_.size()) return;
  primitive_[primitiveSize_++] = {x, y, colour_};
  if (!loop_ && ++pending_ == 2) {
    AddLine(primitive_[primitiveSize_ - 2], primitive_[primitiveSize_ - 1]);
    pending_ = 0;
  }
}

void LineVertices::AddLine(const Point& from, const Point& to) {
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
      !std::isfinite(to.y) || count_ + 2 > maxVertices_) {
    return;
  }
  // Each end keeps its own colour: OpenGL shades smoothly between them by default.
  for (const Point* p : {&from, &to}) {
    float* v = &floats_[count_++ * kFloatsPerVertex];
    v[0] = p->x;
    v[1] = p->y;
    v[2] = p->rgb[0];
    v[3] = p->rgb[1];
    v[4] = p->rgb[2];
  }
}

std::span<const float> LineVertices::WideLines(float width, int viewportWidth, int viewportHeight) {
  std::size_t out = 0;
  // Half the width in view units along each axis (the view spans 2 units).
  const float halfX = width / static_cast<float>(viewportWidth);
  const float halfY = width / static_cast<float>(viewportHeight);
  for (std::size_t i = 0; i + 1 < count_; i += 2) {
    const float* a = &floats_[i * kFloatsPerVertex];
    const float* b = &floats_[(i + 1) * kFloatsPerVertex];
    const float dx = (b[0] - a[0]) * static_cast<float>(viewportWidth);
    const float dy = (b[1] - a[1]) * static_cast<float>(viewportHeight);
    // An x-major line widens in y, a y-major one in x.
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float ox = xMajor ? 0.0f : halfX;
    const float oy = xMajor ? halfY : 0.0f;
    const float corners[kWideVerticesPerLine][2] = {{a[0] - ox, a[1] - oy}, {a[0] + ox, a[1] + oy},
                                                    {b[0] + ox, b[1] + oy}, {a[0] - ox, a[1] - oy},
                                                    {b[0] + ox, b[1] + oy}, {b[0] - ox, b[1] - oy}};
    // Corners 0, 1 and 3 lie at a's end, the others at b's.
    for (std::size_t k = 0; k < kWideVerticesPerLine; ++k) {
      const float* end = (k == 0 || k == 1 || k == 3) ? a : b;
      float* v = &wide_[out++ * kFloatsPerVertex];
      v[0] = corners[k][0];
      v[1] = corners[k][1];
      v[2] = end[2];
      v[3] = end[3];
      v[4] = end[4];
    }
  }
  return {wide_.data(), out * kFloatsPerVertex};
}

void EmitLineVertices(std::span<const SceneCommand> commands, LineVertices& out) {
  out.Clear();
  EmitCommands(CutToGuardBand(commands, out.cut_), out);
}

}  // namespace trimbol
