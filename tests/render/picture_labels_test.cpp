// Where a picture's labels go: each name beside its point, in the view, apart from the other
// labels and from the links wherever there is room.
#include "render/picture_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mechanism/parameters.h"
#include "render/clip.h"
#include "render/picture_run.h"
#include "render/scene.h"

namespace trimbol {
namespace {

// At this size the slide look gives 48-pixel text, which sets the scale of the gap limits checked
// below.
constexpr int kSlideWidth = 1920;
constexpr int kSlideHeight = 1080;
constexpr long long kSampledTicks = 240;
constexpr std::size_t kNames = 6;

struct Field {
  ParameterField field;
  const char* text;
};

// Starts from the design's texts and replaces just the listed fields, so an empty list yields the
// design itself. If a field is listed twice the later text stands.
ParameterTexts Texts(std::initializer_list<Field> fields) {
  ParameterTexts texts = DesignParameterTexts();
  for (const Field& f : fields) texts[static_cast<std::size_t>(f.field)] = f.text;
  return texts;
}

using enum ParameterField;

// Five sets: coincident O and P2, a rocker end that leaves the view, the window's start
// values, a longer crank, and a mechanism that is assembled over part of the turn only.
const ParameterTexts kSets[] = {
    Texts(
        {{L1, "6"}, {L2, "6"}, {L3, "5"}, {L4, "4"}, {A1, "4"}, {B1, "-1"}, {A2, "0"}, {B2, "0"}}),
    Texts({{L2, "9"}, {A1, "6"}}),
    Texts({}),
    Texts({{L1, "2"}}),
    Texts({{L1, "2"}, {L2, "5"}, {L3, "6"}, {A1, "7"}, {B1, "0"}}),
};

struct Pixel {
  double x, y;
};

// Maps view coordinates, -1 to 1 with y up, onto the viewport's pixels with y down. In a viewport
// 1920 wide starting at x = 0, a view x of 0 lands on pixel 960, and a view y of 1 lands on the
// top edge. A non-finite coordinate stays non-finite.
Pixel InPicture(const MechanismState& state, PanelViewport view, Vec2 model) {
  const Vec2 v = ToView(state, model);
  return {view.x + (v.x + 1.0) / 2.0 * view.width, view.y + (1.0 - v.y) / 2.0 * view.height};
}

// The right and bottom edges are outside. A NaN coordinate fails the comparisons, so a point with
// no position counts as out of view and must have no label.
bool InView(Pixel p, PanelViewport view) {
  return p.x >= view.x && p.x < view.x + view.width && p.y >= view.y && p.y < view.y + view.height;
}

// Zero when the point is inside the box, else the distance to the nearest edge or corner. For a
// box from 10 to 20 both ways, the point (7, 6) has dx = 3 and dy = 4, so the distance is 5.
double Distance(Pixel p, const LabelBox& box) {
  const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
  const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
  return std::hypot(dx, dy);
}

TEST(PictureLabelsTest, NamesNeverMeetEachOtherAndStayInTheViewBesideTheirPoints) {
  std::size_t frames = 0;
  std::size_t names = 0;
  std::size_t crossed = 0;
  for (const PictureAspect aspect : {PictureAspect::Panel, PictureAspect::Equal}) {
    const PanelViewport view = FitView(kSlideWidth, kSlideHeight, aspect);
    const LabelBox viewBox{static_cast<double>(view.x), static_cast<double>(view.y),
                           static_cast<double>(view.x + view.width),
                           static_cast<double>(view.y + view.height)};
    for (const ParameterTexts& set : kSets) {
      const PictureRun run =
          RunPictureTicks(set, "10", kSampledTicks, false, PictureTicks::FromStart, true);
      ASSERT_EQ(run.poses.size(), static_cast<std::size_t>(kSampledTicks));
      for (std::size_t tick = 0; tick < run.poses.size(); ++tick) {
        SCOPED_TRACE(ParameterSummary(set) + " tick " + std::to_string(tick + 1));
        ++frames;
        const double size = LabelPixels(kSlideWidth, kSlideHeight, PictureLook::Slide);
        const std::vector<PictureLabel> labels =
            PictureLabels(run, tick, kSlideWidth, kSlideHeight, view, PictureLook::Slide);
        const DrawnPose& pose = run.poses[tick];
        const struct {
          const char* name;
          Vec2 at;
        } points[kNames] = {{"O", {0, 0}}, {"A", pose.A},          {"B", pose.B},
                            {"C", pose.C}, {"P1", run.state.P1()}, {"P2", run.state.P2()}};
        std::size_t expected = 0;
        for (const auto& point : points) {
          const char* name = point.name;
          const Pixel p = InPicture(run.state, view, point.at);
          // Names are found by their exact text, so the labels' order does not matter here, though
          // it does for the link check further down.
          const auto label = std::find_if(labels.begin(), labels.end(),
                                          [&](const PictureLabel& l) { return l.text == name; });
          // Checked both ways: a point in view must have its name, and a point out of view must
          // not.
          ASSERT_EQ(label != labels.end(), InView(p, view)) << name << " at " << p.x << "," << p.y;
          if (label == labels.end()) continue;
          ++expected;
          const LabelBox box = TextBox(*label, size);
          EXPECT_TRUE(box.left >= viewBox.left && box.right <= viewBox.right &&
                      box.top >= viewBox.top && box.bottom <= viewBox.bottom)
              << name;
          // At 48 pixels the gap must lie between 19.2 and 110.4 pixels: clear of the point, yet
          // near enough to be read as its name.
          const double gap = Distance(p, box);
          EXPECT_GE(gap, 0.4 * size) << name;
          EXPECT_LE(gap, 2.3 * size) << name;
        }
        // The value labels are there whatever the pose, so the total is the visible names plus
        // those. This must hold before the link check, which takes the first labels as the names.
        ASSERT_EQ(labels.size(), expected + kValueCount);
        names += expected;
        // Each pair is compared once, the value labels included.
        for (std::size_t i = 0; i < labels.size(); ++i) {
          for (std::size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_FALSE(TextBox(labels[i], size).Overlaps(TextBox(labels[j], size)))
                << labels[i].text << " and " << labels[j].text;
          }
        }
        // The links the names may not cross where there is room.
        const Vec2 ends[][2] = {
            {{0, 0}, pose.A}, {pose.A, pose.B}, {run.state.P1(), pose.B}, {run.state.P2(), pose.C}};
        // Relies on the names standing before the values in the list; the values are not held to
        // the links.
        for (std::size_t i = 0; i < expected; ++i) {
          const LabelBox box = TextBox(labels[i], size);
          for (const auto& [from, to] : ends) {
            const Pixel a = InPicture(run.state, view, from);
            const Pixel b = InPicture(run.state, view, to);
            double t0 = 0.0;
            double t1 = 1.0;
            // One sum tests all four coordinates, since a NaN or an infinity in any of them leaves
            // it non-finite. Such a link is skipped.
            if (std::isfinite(a.x + a.y + b.x + b.y) &&
                ClipFractions(a.x, a.y, b.x, b.y, box.left, box.top, box.right, box.bottom, t0,
                              t1)) {
              ++crossed;
              // A name that meets several links is counted once, so the count can be compared with
              // the number of names.
              break;
            }
          }
        }
      }
    }
  }
  // Two aspects, five sets and 240 ticks make 2400 frames.
  EXPECT_EQ(frames, 2 * std::size(kSets) * static_cast<std::size_t>(kSampledTicks));
  // More than 9600 names in all, over four a frame on average, so the one per cent limit below
  // rests on a large sample.
  EXPECT_GT(names, frames * 4);
  // A name crosses a link only where every place around its point meets one.
  EXPECT_LT(crossed, names / 100) << crossed << " of " << names;
}

TEST(PictureLabelsTest, ASlidesTextReadsFromTheBackOfTheRoom) {
  // Picture size and look, with the text size expected in pixels. The 100 by 100 slide still
  // expects 14, the same as the panel's look at its own size.
  struct Case {
    int width, height;
    PictureLook look;
    double size;
  } cases[] = {{kPanelWidth, kPanelHeight, PictureLook::Panel, 14},
               {kSlideWidth, kSlideHeight, PictureLook::Panel, 23},
               {kSlideWidth, kSlideHeight, PictureLook::Slide, 48},
               {kPanelWidth, kPanelHeight, PictureLook::Slide, 29},
               {100, 100, PictureLook::Slide, 14}};
  for (const Case& c : cases) {
    // Compared exactly, so the sizes must come out as whole numbers.
    EXPECT_EQ(LabelPixels(c.width, c.height, c.look), c.size) << c.width << "x" << c.height;
  }
  // The halo covers the lines that pass the letters, not the letters' neighbours.
  EXPECT_GE(HaloPixels(48), 8.0);
  EXPECT_LE(HaloPixels(48), 10.0);
}

}  // namespace
}  // namespace trimbol
