#include "render/picture_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "mechanism/parameters.h"
#include "render/clip.h"

namespace trimbol {
namespace {

constexpr double kPanelLabelPixels = 14.0;
// A slide's text: the common advice of 24 points on a slide 7.5 inches (540 points) high.
constexpr double kSlideLabelShare = 24.0 / 540.0;
// A name's nearest places leave this part of the text's size between it and its point; the
// next ring of places, farther out, this much more.
constexpr double kNameOffset = 0.45;
constexpr double kFarRing = 1.6;
// The values' lines, from the corner, in text sizes.
constexpr double kCornerMargin = 0.6;
constexpr double kLineSpacing = 1.3;
// The glyphs' extent in text sizes, from the baseline: a little above the capitals and digits
// of DejaVu Sans, Liberation Sans and Arial (0.73 at most), a comma's tail below; a capital's
// advance (0.79 at most: O) and any other character's (0.64 at most, "=" 0.84 counted too).
constexpr double kAscent = 0.78;
constexpr double kDescent = 0.16;
constexpr double kCapitalAdvance = 0.8;
constexpr double kOtherAdvance = 0.66;
constexpr double kEqualsAdvance = 0.84;
constexpr double kHaloShare = 0.18;
// Hinting moves a glyph's edges out by up to a pixel at small sizes.
constexpr double kHintingPixels = 1.0;
// The pivot symbol around its joint, in view units (its hatch hangs below the joint).
constexpr double kPivotHalfWidth = 0.05;
constexpr double kPivotAbove = 0.015;
constexpr double kPivotBelow = 0.043;

// Points closer than this share a place: either's label may stand nearer the other.
constexpr double kSamePlacePixels = 1.0;

// Squared distances: only compared.
double SquaredDistance(Vec2 p, const LabelBox& box) {
  const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
  const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
  return dx * dx + dy * dy;
}

double Advance(char c) {
  if (c >= 'A' && c <= 'Z') return kCapitalAdvance;
  return c == '=' ? kEqualsAdvance : kOtherAdvance;
}

struct Segment {
  Vec2 from, to;
};

bool Crosses(const Segment& s, const LabelBox& box) {
  if (!std::isfinite(s.from.x) || !std::isfinite(s.from.y) || !std::isfinite(s.to.x) ||
      !std::isfinite(s.to.y)) {
    return false;
  }
  double t0 = 0.0;
  double t1 = 1.0;
  return ClipFractions(s.from.x, s.from.y, s.to.x, s.to.y, box.left, box.top, box.right, box.bottom,
                       t0, t1);
}

// The places tried around a point, nearest first: the ring's corners up right, up left, down
// right, down left, then right, left, up and down, for the near ring and then the far one.
constexpr std::array<std::array<int, 2>, 8> kDirections{
    {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}}};

}  // namespace

double LabelPixels(int width, int height, PictureLook look) {
  const double scale = std::min(static_cast<double>(width) / kPanelWidth,
                                static_cast<double>(height) / kPanelHeight);
  const double panel = std::max(kPanelLabelPixels, std::round(kPanelLabelPixels * scale));
  if (look == PictureLook::Panel) return panel;
  return std::max(panel, std::round(kSlideLabelShare * height));
}

double HaloPixels(double size) {
  return std::round(kHaloShare * size * 2.0) / 2.0;
}

LabelBox TextBox(const PictureLabel& label, double size) {
  double advance = 0.0;
  for (const char c : label.text) advance += Advance(c);
  const double pad = HaloPixels(size) / 2.0 + kHintingPixels;
  return {label.x - pad, label.y - kAscent * size - pad, label.x + advance * size + pad,
          label.y + kDescent * size + pad};
}

std::vector<PictureLabel> PictureLabels(const PictureRun& run, std::size_t tick, int width,
                                        int height, PanelViewport view, PictureLook look) {
  const double size = LabelPixels(width, height, look);
  const DrawnPose& pose = run.poses[tick];
  const MechanismState& state = run.state;
  const auto pixel = [&](Vec2 model) {
    const Vec2 v = ToView(state, model);
    return Vec2{view.x + (v.x + 1.0) / 2.0 * view.width, view.y + (1.0 - v.y) / 2.0 * view.height};
  };

  std::vector<PictureLabel> values;
  for (std::size_t i = 0; i < kValueCount; ++i) {
    values.push_back({kCornerMargin * size,
                      (kCornerMargin + kLineSpacing * static_cast<double>(i + 1)) * size,
                      std::string(Value(kValueLabels[i]).name) + " = " + run.values[tick][i]});
  }
  std::vector<LabelBox> taken;
  for (const PictureLabel& v : values) taken.push_back(TextBox(v, size));

  const Vec2 o = pixel({0.0, 0.0});
  const Vec2 p1 = pixel(state.P1());
  const Vec2 p2 = pixel(state.P2());
  const Vec2 a = pixel(pose.A);
  const Vec2 b = pixel(pose.B);
  const Vec2 c = pixel(pose.C);
  const Vec2 s1 = pixel(pose.S1);
  const Vec2 s2 = pixel(pose.S2);
  const Vec2 s3 = pixel(pose.S3);
  const Vec2 s4 = pixel(pose.S4);
  const Segment lines[] = {{o, a},   {a, b},   {p1, b},  {p2, c},
                           {s4, s3}, {s3, s1}, {s1, s2}, {s2, s4}};
  std::vector<LabelBox> pivots;
  for (const Vec2 p : {o, p1, p2}) {
    const double half = kPivotHalfWidth * view.width / 2.0;
    pivots.push_back({p.x - half, p.y - kPivotAbove * view.height / 2.0, p.x + half,
                      p.y + kPivotBelow * view.height / 2.0});
  }

  const struct {
    const char* name;
    Vec2 at;
  } points[] = {{"O", o}, {"A", a}, {"B", b}, {"C", c}, {"P1", p1}, {"P2", p2}};
  const LabelBox inView{static_cast<double>(view.x), static_cast<double>(view.y),
                        static_cast<double>(view.x + view.width),
                        static_cast<double>(view.y + view.height)};
  std::vector<PictureLabel> labels;
  for (const auto& point : points) {
    const char* name = point.name;
    const Vec2 at = point.at;
    if (!(at.x >= inView.left && at.x < inView.right && at.y >= inView.top &&
          at.y < inView.bottom)) {
      continue;
    }
    const LabelBox origin = TextBox({0.0, 0.0, std::string(name)}, size);
    const double w = origin.right - origin.left;
    const double h = origin.bottom - origin.top;
    // The best place so far and how many labels and lines it meets.
    std::optional<PictureLabel> best;
    std::size_t bestLabels = 0;
    std::size_t bestLines = 0;
    for (const double gap : {kNameOffset * size, kFarRing * size}) {
      for (const auto& [dx, dy] : kDirections) {
        const double left = dx > 0 ? at.x + gap : dx < 0 ? at.x - gap - w : at.x - w / 2.0;
        const double top = dy > 0 ? at.y + gap : dy < 0 ? at.y - gap - h : at.y - h / 2.0;
        const LabelBox box{left, top, left + w, top + h};
        if (box.left < inView.left || box.right > inView.right || box.top < inView.top ||
            box.bottom > inView.bottom) {
          continue;
        }
        const std::size_t meetsLabels = static_cast<std::size_t>(std::count_if(
            taken.begin(), taken.end(), [&](const LabelBox& t) { return t.Overlaps(box); }));
        // A place nearer another point than its own would name that one.
        const std::size_t nearerOther = static_cast<std::size_t>(
            std::count_if(std::begin(points), std::end(points), [&](const auto& other) {
              const Vec2 q = other.at;
              const double qx = q.x - at.x;
              const double qy = q.y - at.y;
              return qx * qx + qy * qy > kSamePlacePixels * kSamePlacePixels &&
                     SquaredDistance(q, box) < SquaredDistance(at, box);
            }));
        const std::size_t meetsLines =
            nearerOther +
            static_cast<std::size_t>(
                std::count_if(std::begin(lines), std::end(lines),
                              [&](const Segment& s) { return Crosses(s, box); })) +
            static_cast<std::size_t>(std::count_if(
                pivots.begin(), pivots.end(), [&](const LabelBox& p) { return p.Overlaps(box); }));
        if (!best || meetsLabels < bestLabels ||
            (meetsLabels == bestLabels && meetsLines < bestLines)) {
          best = PictureLabel{left - origin.left, top - origin.top, name};
          bestLabels = meetsLabels;
          bestLines = meetsLines;
        }
        if (bestLabels == 0 && bestLines == 0) break;
      }
      if (best && bestLabels == 0 && bestLines == 0) break;
    }
    if (!best) continue;  // no place in the view at all: a view smaller than the text
    taken.push_back(TextBox(*best, size));
    labels.push_back(*best);
  }
  labels.insert(labels.end(), values.begin(), values.end());
  return labels;
}

}  // namespace trimbol
