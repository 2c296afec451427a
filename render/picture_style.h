// How a picture looks: the panel's own (a black ground, white links, a dark grid, lines one
// pixel wide), or a slide's, for a projector and for print: the panel's greys the other way
// round (a white ground, dark links, a light grid), its lines as wide as asked.
#pragma once

#include <span>
#include <vector>

#include "render/scene.h"

namespace trimbol {

enum class PictureLook { Panel, Slide };

struct PictureStyle {
  PictureLook look = PictureLook::Panel;
  int lineWidth = 1;  // pixels
  friend bool operator==(const PictureStyle&, const PictureStyle&) = default;
};

// The widest line a picture takes, in pixels.
inline constexpr int kMaxLineWidth = 64;

// A slide's lines when no width is asked for: wider with the picture, so that a 1920x1080
// slide is not hair-thin (2 pixels at the panel's size, 3 at 1920x1080).
int SlideLineWidth(int width, int height);

// The ground's grey, 0 to 1.
double GroundGrey(const PictureStyle& style);

// The commands in the style's colours: the panel's as they are; a slide's with every grey g
// drawn as 1 - g (the orange paths stay orange).
std::vector<SceneCommand> InStyle(std::span<const SceneCommand> commands,
                                  const PictureStyle& style);

}  // namespace trimbol
