/*
 * Adapts recorded draw commands to a picture's look. The look must be set before the widths are
 * worked out, because it decides the default width; the finished style then drives a copy of the
 * commands in which greys may be inverted and line widths inserted. The input commands are left
 * unchanged.
 */
#include "render/picture_style.h"

#include <algorithm>
#include <cmath>

namespace trimbol {
namespace {

// A slide's line width grows by a pixel for every this many pixels of its shorter side.
constexpr double kSlidePixelsPerLineWidth = 360.0;
constexpr int kSlideLeastLineWidth = 2;

}  // namespace

int SlideLineWidth(int width, int height) {
  const double side = std::min(width, height);
  return std::clamp(static_cast<int>(std::lround(side / kSlidePixelsPerLineWidth)),
                    kSlideLeastLineWidth, kMaxLineWidth);
}

void SetLineWidths(PictureStyle& style, int asked, int width, int height) {
  const int own = style.look == PictureLook::Slide ? SlideLineWidth(width, height) : 1;
  // An asked width replaces the default for the links but can only thin the grid: on a 1920x1080
  // slide, 5 gives links 5 and grid 3, while 1 gives 1 for both.
  style.lineWidth = asked > 0 ? asked : own;
  style.gridWidth = std::min(style.lineWidth, own);
}

double GroundGrey(const PictureStyle& style) {
  return style.look == PictureLook::Slide ? 1.0 : 0.0;
}

std::vector<SceneCommand> InStyle(std::span<const SceneCommand> commands,
                                  const PictureStyle& style) {
  using Kind = SceneCommand::Kind;
  const bool inverted = style.look == PictureLook::Slide;
  const bool widths = style.gridWidth != style.lineWidth;
  std::vector<SceneCommand> styled;
  styled.reserve(commands.size());
  bool grid = false;  // the colour in force is the grid's (OpenGL starts in white)
  for (SceneCommand c : commands) {
    const bool colour = c.kind == Kind::Color3f || c.kind == Kind::Color3d;
    const bool grey = colour && c.x == c.y && c.y == c.z;
    // Tested before the inversion below, while the links' white is still 1.0. Orange is no grey,
    // so the paths take the links' width.
    if (colour) grid = grey && c.x < 1.0;
    // OpenGL accepts glLineWidth only outside glBegin and glEnd, so the width goes ahead of the
    // primitive. The axes, recoloured inside the grid's primitive, therefore share its width.
    if (widths && (c.kind == Kind::BeginLines || c.kind == Kind::BeginLineLoop)) {
      styled.push_back({Kind::LineWidth,
                        static_cast<double>(grid ? style.gridWidth : style.lineWidth), 0.0, 0.0});
    }
    if (inverted && grey) c.x = c.y = c.z = 1.0 - c.x;
    styled.push_back(c);
  }
  return styled;
}

}  // namespace trimbol
