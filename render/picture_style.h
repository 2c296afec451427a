// How a picture looks: the panel's own (a black ground, white links, a dark grid, lines one
// pixel wide), or a slide's, for a projector and for print: the panel's greys the other way
// round (a white ground, dark links, a light grid), its lines as wide as asked. Either in the
// panel's proportions or in true ones.
#pragma once

#include <span>
#include <vector>

#include "render/scene.h"

namespace trimbol {

enum class PictureLook { Panel, Slide };

struct PictureStyle {
  PictureLook look = PictureLook::Panel;
  int lineWidth = 1;  // pixels
  // The grid's and the axes' lines, never wider than the look's own lines: wide links over a
  // light grid.
  int gridWidth = 1;
  PictureAspect aspect = PictureAspect::Panel;
  friend bool operator==(const PictureStyle&, const PictureStyle&) = default;
};

// The widest line a picture takes, in pixels.
inline constexpr int kMaxLineWidth = 64;

// A slide's lines when no width is asked for: wider with the picture, so that a 1920x1080
// slide is not hair-thin (2 pixels at the panel's size, 3 at 1920x1080).
int SlideLineWidth(int width, int height);

// The style's widths for a width x height picture: its lines `asked` pixels wide (0: the
// look's own, a pixel on the panel, SlideLineWidth on a slide), its grid the narrower of the
// two.
void SetLineWidths(PictureStyle& style, int asked, int width, int height);

// The ground's grey, 0 to 1.
double GroundGrey(const PictureStyle& style);

// The commands in the style's colours: the panel's as they are; a slide's with every grey g
// drawn as 1 - g (the orange paths stay orange). When the grid is narrower than the lines,
// each primitive is preceded by its width: the grid's for a primitive begun in a grey other than
// the links' white.
std::vector<SceneCommand> InStyle(std::span<const SceneCommand> commands,
                                  const PictureStyle& style);

}  // namespace trimbol
