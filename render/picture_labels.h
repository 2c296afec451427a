// The names and values a picture for a slide carries: each point's name beside it and the
// tick's values in the top left corner, in the picture's pixels, for any writer to draw.
#pragma once

#include <string>
#include <vector>

#include "render/picture_run.h"
#include "render/scene.h"

namespace trimbol {

// A text whose baseline starts at (x, y), in picture pixels (origin top left, y down).
struct PictureLabel {
  double x;
  double y;
  std::string text;
  friend bool operator==(const PictureLabel&, const PictureLabel&) = default;
};

// The labels' size in pixels: 14 at the panel's size, larger with the picture.
double LabelPixels(int width, int height);

// O, A, B, C, P1 and P2 beside the points drawn at a shown tick (those drawn outside the
// picture, or not drawn, left out), then "Fi = ..." to "Lt = ..." as the labels show them.
// The run must hold its values.
std::vector<PictureLabel> PictureLabels(const PictureRun& run, std::size_t tick, int width,
                                        int height, PanelViewport view);

}  // namespace trimbol
