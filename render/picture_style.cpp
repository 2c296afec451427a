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

double GroundGrey(const PictureStyle& style) {
  return style.look == PictureLook::Slide ? 1.0 : 0.0;
}

std::vector<SceneCommand> InStyle(std::span<const SceneCommand> commands,
                                  const PictureStyle& style) {
  std::vector<SceneCommand> styled(commands.begin(), commands.end());
  if (style.look == PictureLook::Panel) return styled;
  for (SceneCommand& c : styled) {
    const bool colour =
        c.kind == SceneCommand::Kind::Color3f || c.kind == SceneCommand::Kind::Color3d;
    if (colour && c.x == c.y && c.y == c.z) c.x = c.y = c.z = 1.0 - c.x;
  }
  return styled;
}

}  // namespace trimbol
