// The names and values a picture for a slide carries: each point's name beside it and the
// tick's values in the top left corner, in the picture's pixels, for any writer to draw.
#pragma once

#include <string>
#include <vector>

#include "render/picture_run.h"
#include "render/picture_style.h"
#include "render/scene.h"

namespace trimbol {

// A text whose baseline starts at (x, y), in picture pixels (origin top left, y down).
struct PictureLabel {
  double x;
  double y;
  std::string text;
  friend bool operator==(const PictureLabel&, const PictureLabel&) = default;
};

// A rectangle in picture pixels.
struct LabelBox {
  double left, top, right, bottom;
  bool Overlaps(const LabelBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// The labels' size in pixels: on the panel's look 14 at the panel's size, larger with the
// picture; on a slide's a share of the height that reads from the back of a room.
double LabelPixels(int width, int height, PictureLook look);

// The room a label's text takes at this size, a little more than its glyphs (names and
// numbers only, no descenders), so that boxes apart are texts apart in any of the fonts the
// pictures name.
LabelBox TextBox(const PictureLabel& label, double size);

// The width of the halo around every label, in the ground's colour, at this size.
double HaloPixels(double size);

// O, A, B, C, P1 and P2 beside the points drawn inside the view at a shown tick (a point
// outside it, or not drawn, has none), then "Fi = ..." to "Lt = ..." as the labels show them.
// Each name takes the first place around its point, nearest first, that keeps it in the view
// and clear of the other labels and of every link and pivot; when none is clear of the lines,
// the first clear of the labels. The run must hold its values.
std::vector<PictureLabel> PictureLabels(const PictureRun& run, std::size_t tick, int width,
                                        int height, PanelViewport view, PictureLook look);

}  // namespace trimbol
