#include "render/picture_labels.h"

#include <algorithm>
#include <cmath>

#include "mechanism/parameters.h"

namespace trimbol {
namespace {

constexpr double kPanelLabelPixels = 14.0;
// A name sits this part of the text's size to the right of its point and above it.
constexpr double kNameOffset = 0.45;
// The values' lines, from the corner, in text sizes.
constexpr double kCornerMargin = 0.6;
constexpr double kLineSpacing = 1.3;

}  // namespace

double LabelPixels(int width, int height) {
  const double scale = std::min(static_cast<double>(width) / kPanelWidth,
                                static_cast<double>(height) / kPanelHeight);
  return std::max(kPanelLabelPixels, std::round(kPanelLabelPixels * scale));
}

std::vector<PictureLabel> PictureLabels(const PictureRun& run, std::size_t tick, int width,
                                        int height, PanelViewport view) {
  const double size = LabelPixels(width, height);
  const DrawnPose& pose = run.poses[tick];
  const MechanismState& state = run.state;
  const struct {
    const char* name;
    Vec2 point;
  } points[] = {{"O", {0.0, 0.0}}, {"A", pose.A},      {"B", pose.B},
                {"C", pose.C},     {"P1", state.P1()}, {"P2", state.P2()}};
  std::vector<PictureLabel> labels;
  for (const auto& [name, point] : points) {
    const Vec2 v = ToView(state, point);
    const double x = view.x + (v.x + 1.0) / 2.0 * view.width;
    const double y = view.y + (1.0 - v.y) / 2.0 * view.height;
    if (!(x >= 0 && x < width && y >= 0 && y < height)) continue;
    labels.push_back({x + kNameOffset * size, y - kNameOffset * size, name});
  }
  for (std::size_t i = 0; i < kValueCount; ++i) {
    labels.push_back({kCornerMargin * size,
                      (kCornerMargin + kLineSpacing * static_cast<double>(i + 1)) * size,
                      std::string(Value(kValueLabels[i]).name) + " = " + run.values[tick][i]});
  }
  return labels;
}

}  // namespace trimbol
