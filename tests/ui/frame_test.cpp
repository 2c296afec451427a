// Real frames rendered by the system's OpenGL into a native window, probed pixel by pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>

#include "qt_test_main.h"
#include "render/scene.h"
#include "ui/panel_surface.h"

namespace trimbol {
namespace {

constexpr int kWidth = 737;
constexpr int kHeight = 649;
constexpr double kChannelMax = 255.0;  // a colour channel of the frame at full

struct Rgb {
  int r, g, b;
};

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    surface_.resize(kWidth, kHeight);
    surface_.show();
    // The window must be on the screen before its OpenGL surface is made. If no context comes of
    // it, the skip here also keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface_));
    surface_.CreateSurface();
    if (!surface_.HasContext()) GTEST_SKIP() << "no OpenGL context can be made here";
    state_.ViewScale = 10;  // pivots P1 and P2 on O
    // Divided by the scale of 10, A, B and C land on (0.5, 0.5), (-0.5, 0.5) and (-0.5, -0.5). The
    // slider's corners form a small rectangle around C.
    pose_.A = {5, 5};
    pose_.B = {-5, 5};
    pose_.C = {-5, -5};
    pose_.S1 = {-4.5, -4.8};
    pose_.S2 = {-4.5, -5.2};
    pose_.S3 = {-5.5, -4.8};
    pose_.S4 = {-5.5, -5.2};
  }

  // A size in logical pixels as the framebuffer holds it.
  QSize DeviceSize(int width, int height) const {
    // At a fractional scale the product is rounded: 737 at 1.5 is 1105.5 and gives 1106.
    const qreal ratio = surface_.devicePixelRatio();
    return {qRound(width * ratio), qRound(height * ratio)};
  }

  // The frame has to be drawn before the grab, which then returns the picture just rendered.
  QImage Render() {
    surface_.RenderFrame(state_, pose_);
    return surface_.GrabFramebuffer();
  }

  // True when some pixel within one pixel of view point (vx, vy) passes the test.
  static bool Near(const QImage& image, double vx, double vy,
                   const std::function<bool(Rgb)>& test) {
    // View x = 0.5 in a width of 737 gives column 552. Rows count downwards, so y is subtracted
    // from 1. The 3 x 3 block around that pixel allows for rounding in how a line is rasterised,
    // and pixels beyond the border are skipped.
    const int cx = static_cast<int>((vx + 1) / 2 * image.width());
    const int cy = static_cast<int>((1 - vy) / 2 * image.height());
    for (int y = cy - 1; y <= cy + 1; ++y) {
      for (int x = cx - 1; x <= cx + 1; ++x) {
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
        const QColor c = image.pixelColor(x, y);
        if (test({c.red(), c.green(), c.blue()})) return true;
      }
    }
    return false;
  }

  static bool Grey(Rgb c, int level) {
    return std::abs(c.r - level) <= 1 && c.r == c.g && c.g == c.b;
  }
  static bool IsBlack(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }
  static bool IsWhite(Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }
  // A grey of the scene as the frame's 8-bit channels hold it.
  static int Level(double grey) { return static_cast<int>(std::lround(grey * kChannelMax)); }
  static bool IsGrid(Rgb c) { return Grey(c, Level(kGridGrey)); }
  static bool IsAxis(Rgb c) { return Grey(c, Level(kAxisGrey)); }

  PanelSurface surface_;
  MechanismState state_;
  DrawnPose pose_;
};

TEST_F(FrameTest, NothingIsDrawnBeforeTheFirstFrame) {
  // Lets pending window events run first, so a frame drawn in answer to them would be noticed.
  QTest::qWait(50);
  EXPECT_TRUE(surface_.GrabFramebuffer().isNull());
}

TEST_F(FrameTest, DrawsGridAxesPivotAndLinksWhereTheyBelong) {
  const QImage image = Render();
  ASSERT_EQ(image.size(), DeviceSize(kWidth, kHeight));
  // True for a pixel that is not black, so a false result from Near means that the whole probed
  // block is black.
  const auto allBlack = [](Rgb c) { return !IsBlack(c); };
  EXPECT_FALSE(Near(image, 0.55, 0.55, allBlack)) << "an empty grid cell is cleared to black";
  EXPECT_TRUE(Near(image, 0.5, -0.75, IsGrid)) << "vertical grid line at x = 0.5";
  EXPECT_TRUE(Near(image, -0.75, 0.3, IsGrid)) << "horizontal grid line at y = 0.3";
  EXPECT_TRUE(Near(image, -0.55, 0.0, IsAxis)) << "x axis";
  EXPECT_TRUE(Near(image, 0.0, -0.55, IsAxis)) << "y axis";
  // This point lies right of x = 0.04, where the last slanted stroke meets the ground line.
  EXPECT_TRUE(Near(image, 0.045, -0.03, IsWhite)) << "ground line of the pivot at O";
  EXPECT_TRUE(Near(image, 0.25, 0.25, IsWhite)) << "crank from O to A' = (0.5, 0.5)";
  EXPECT_FALSE(Near(image, 0.25, -0.25, allBlack)) << "y points up: nothing at the mirror";
  // The coupler lies on the grid line at y = 0.5 and crosses the y axis here, so white also shows
  // that the links are drawn over the grid.
  EXPECT_TRUE(Near(image, 0.0, 0.5, IsWhite)) << "coupler from A' to B' along y = 0.5";
  EXPECT_TRUE(Near(image, -0.25, -0.25, IsWhite)) << "slider link from P2 to C'";
}

TEST_F(FrameTest, ViewportFollowsTheSurfaceSize) {
  surface_.resize(400, 300);
  // Gives the resize event time to arrive before the frame is rendered.
  QTest::qWait(50);
  const QImage image = Render();
  ASSERT_EQ(image.size(), DeviceSize(400, 300));
  EXPECT_TRUE(Near(image, -0.55, 0.0, IsAxis));
  EXPECT_TRUE(Near(image, 0.5, -0.75, IsGrid));
  EXPECT_TRUE(Near(image, 0.25, 0.25, IsWhite));
}

// Run at 100% and again with QT_SCALE_FACTOR=2: a line is one logical pixel wide at any scale.
TEST_F(FrameTest, LinesAreOneLogicalPixelWide) {
  const QImage image = Render();
  const qreal ratio = surface_.devicePixelRatio();
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) << "the scale asked for";
  }
  ASSERT_EQ(image.size(), DeviceSize(kWidth, kHeight));
  // A ratio of 1.5 rounds to 2 device pixels, and a line is never thinner than one.
  const int expected = std::max(1, qRound(ratio));
  // Rows of the x axis and columns of the y axis, counted away from every other line.
  const auto run = [&](int fixed, bool rows) {
    int count = 0;
    const int length = rows ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
      const QColor c = rows ? image.pixelColor(fixed, i) : image.pixelColor(i, fixed);
      if (IsAxis({c.red(), c.green(), c.blue()})) ++count;
    }
    return count;
  };
  // The column at 0.225 of the width is view x = -0.55, midway between two grid lines and left of
  // the coupler's end at -0.5, so the x axis is crossed there with nothing over it.
  EXPECT_EQ(run(static_cast<int>(0.225 * image.width()), true), expected)
      << "x axis, ratio " << ratio;
  // The row at 0.225 of the height is view y = 0.55, just above the coupler.
  EXPECT_EQ(run(static_cast<int>(0.225 * image.height()), false), expected)
      << "y axis, ratio " << ratio;
  // A grid line: grey 64 pixels across the horizontal line at y = 0.5, in an empty column.
  int grid = 0;
  const int column = static_cast<int>(0.225 * image.width());
  // Stays in the upper half, because the slider's left side lies on this same column below the
  // axis, and stops short of the axis itself.
  for (int y = 0; y < image.height() / 2 - 2 * expected; ++y) {
    const QColor c = image.pixelColor(column, y);
    if (IsGrid({c.red(), c.green(), c.blue()})) ++grid;
  }
  EXPECT_EQ(grid, 9 * expected) << "nine grid lines above the x axis, each as wide as the axis";
}

// A and B stay finite, so the crank must still appear although the slider and its link have no
// usable coordinates. The second frame, with a scale of zero, must also be presented.
TEST_F(FrameTest, NonFiniteCoordinatesDrawTheRestAndDoNotStopFrames) {
  pose_.C = {std::nan(""), INFINITY};
  pose_.S1 = pose_.S2 = pose_.S3 = pose_.S4 = {INFINITY, -INFINITY};
  const long long before = surface_.FramesPresented();
  const QImage image = Render();
  EXPECT_TRUE(Near(image, 0.5, -0.75, IsGrid));
  EXPECT_TRUE(Near(image, 0.25, 0.25, IsWhite));
  state_.ViewScale = 0;
  Render();
  EXPECT_GE(surface_.FramesPresented(), before + 2);
}

}  // namespace
}  // namespace trimbol

int main(int argc, char** argv) {
  return RunTestsWithApplication<QGuiApplication>(argc, argv);
}
