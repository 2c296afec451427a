// The frame's calls as SVG lines, the trace of the moving points, and the traced frame.
#include "render/svg_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mechanism/mechanism_state.h"
#include "render/scene.h"

namespace trimbol {
namespace {

using Kind = SceneCommand::Kind;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Coordinates left out are zero, which suits commands such as End that have none.
SceneCommand Cmd(Kind kind, double x = 0, double y = 0, double z = 0) {
  return {kind, x, y, z};
}

// A 200 x 100 picture: view x -1..1 is pixels 0..200, view y 1..-1 is pixels 0..100.
std::vector<SvgLine> Lines(const std::vector<SceneCommand>& commands) {
  // A view point maps to pixel ((x + 1) * 100, (1 - y) * 50), so the y axis flips and the view's
  // centre is pixel (100, 50). The expected numbers in the line tests follow from this.
  return SceneLines(commands, 200, 100);
}

// All three vertex kinds are mixed within one batch, since pairing goes by order and not by kind.
// The point (0.5, -0.5) becomes pixel (150, 75).
TEST(SvgLinesTest, LinesTakeVerticesInPairsInPictureCoordinates) {
  const auto lines =
      Lines({Cmd(Kind::Color3d, 1, 1, 1), Cmd(Kind::BeginLines), Cmd(Kind::Vertex2d, -1, 1),
             Cmd(Kind::Vertex2d, 0, 0), Cmd(Kind::Vertex2s, 0, 0), Cmd(Kind::Vertex2f, 0.5, -0.5),
             Cmd(Kind::Vertex2d, 1, 1),  // no partner: OpenGL drops it
             Cmd(Kind::End)});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (SvgLine{0, 0, 100, 50, {255, 255, 255}}));
  EXPECT_EQ(lines[1], (SvgLine{100, 50, 150, 75, {255, 255, 255}}));
}

// Three vertices give three lines, the last running from the third vertex back to the first, here
// from (200, 0) to (100, 50). The colour channels are scaled by 255 and rounded to the nearest:
// 63.75 gives 64, 191.25 gives 191 and 127.5 gives 128.
TEST(SvgLinesTest, LineLoopClosesAndColoursRoundAsOpenGLStoresThem) {
  const auto lines = Lines({Cmd(Kind::Color3f, 0.25, 0.75, 0.5), Cmd(Kind::BeginLineLoop),
                            Cmd(Kind::Vertex2d, 0, 0), Cmd(Kind::Vertex2d, 1, 0),
                            Cmd(Kind::Vertex2d, 1, 1), Cmd(Kind::End)});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], (SvgLine{200, 0, 100, 50, {64, 191, 128}}));
}

// Of four pairs one line remains. A pair with one non-finite end is dropped whole, even if its
// other end is inside the picture, and the pair at x = 5 and 6 lies beyond the right edge.
TEST(SvgLinesTest, NonFiniteEndsAreLeftOutAndFarLinesCutToThePicture) {
  const auto lines =
      Lines({Cmd(Kind::BeginLines), Cmd(Kind::Vertex2d, kNan, 0), Cmd(Kind::Vertex2d, 0, 0),
             Cmd(Kind::Vertex2d, 0, 0), Cmd(Kind::Vertex2d, -kInf, 0),
             // from the centre far to the right: cut at one pixel past the edge
             Cmd(Kind::Vertex2d, 0, 0), Cmd(Kind::Vertex2d, 1e300, 0),
             // wholly outside
             Cmd(Kind::Vertex2d, 5, 5), Cmd(Kind::Vertex2d, 6, 5), Cmd(Kind::End)});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 100);
  EXPECT_EQ(lines[0].y1, 50);
  // The far end would be near pixel 1e302 and is brought back to 201, one past the width of 200.
  // Computing the cut may round, hence the tolerance, while the end that was inside keeps its
  // exact value.
  EXPECT_NEAR(lines[0].x2, 201, 1e-9);
  EXPECT_EQ(lines[0].y2, 50);
}

// The checks look for fragments, so they fix the size, the background and the paths but not the
// rest of the text. Coordinates are written without trailing zeros, and 64 comes out as
// hexadecimal 40.
TEST(SvgPictureTest, OneFrameIsPathsOverBlack) {
  const std::string svg = SvgPicture(std::vector<SvgLine>{{0, 0, 100, 50.5, {255, 255, 255}},
                                                          {1, 2, 3, 4, {255, 255, 255}},
                                                          {5, 6, 7, 8.125, {64, 64, 64}}},
                                     200, 100);
  EXPECT_NE(svg.find("width=\"200\" height=\"100\" viewBox=\"0 0 200 100\""), std::string::npos);
  EXPECT_NE(svg.find("<rect width=\"200\" height=\"100\" fill=\"#000000\"/>"), std::string::npos);
  // One path per run of one colour.
  EXPECT_NE(svg.find("<path stroke=\"#ffffff\" d=\"M0 0L100 50.5 M1 2L3 4\"/>"), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<path stroke=\"#404040\" d=\"M5 6L7 8.125\"/>"), std::string::npos) << svg;
}

// The animation of whole frames, gathered into one text.
std::string AnimatedSvgPicture(std::span<const std::vector<SvgLine>> frames, int width, int height,
                               int frameMs) {
  std::string out;
  // The background is empty, so a line shared by the frames has to be found by comparing the
  // frames themselves. The view covers the whole picture, and the sink returns true to ask for
  // more text.
  WriteAnimatedSvg(
      {}, frames.size(), [&](std::size_t k) { return frames[k]; }, width, height,
      PanelViewport{0, 0, width, height}, frameMs,
      [&](std::string_view text) {
        out += text;
        return true;
      });
  return out;
}

TEST(SvgPictureTest, AnimationWritesWhatEveryFrameSharesOnceAndEachFrameInItsTime) {
  const SvgLine grid{0, 0, 10, 0, {64, 64, 64}};
  const std::vector<std::vector<SvgLine>> frames = {
      {grid, {1, 1, 2, 2, {255, 255, 255}}},
      {grid, {3, 3, 4, 4, {255, 255, 255}}},
      {grid, {5, 5, 6, 6, {255, 255, 255}}},
      {grid, {7, 7, 8, 8, {255, 255, 255}}},
  };
  // Four frames of 16 ms make a cycle of 64 ms, so each frame is visible for a quarter of it.
  const std::string svg = AnimatedSvgPicture(frames, 20, 10, 16);
  std::size_t grids = 0;
  // Each search starts one character past the last hit, so a second copy of the shared line would
  // be counted.
  for (auto at = svg.find("M0 0L10 0"); at != std::string::npos; at = svg.find("M0 0L10 0", at + 1))
    ++grids;
  EXPECT_EQ(grids, 1u);
  // Frame k is visible from k/4 to (k + 1)/4. The first frame starts visible and the last one ends
  // visible, so they need one change less than the frames between them.
  const char* const expected[] = {
      "dur=\"64ms\" repeatCount=\"indefinite\" values=\"visible;hidden\" keyTimes=\"0;0.25\"",
      "values=\"hidden;visible;hidden\" keyTimes=\"0;0.25;0.5\"",
      "values=\"hidden;visible;hidden\" keyTimes=\"0;0.5;0.75\"",
      "values=\"hidden;visible\" keyTimes=\"0;0.75\"",
  };
  std::size_t from = 0;
  for (const char* frame : expected) {
    // Searching on from the previous hit also requires the frames to appear in playing order.
    from = svg.find(frame, from);
    ASSERT_NE(from, std::string::npos) << frame << "\n" << svg;
  }
  EXPECT_NE(svg.find("M7 7L8 8"), std::string::npos);
}

TEST(SvgPictureTest, StreamedAnimationIsTheWholeDocumentAndStopsWhenTheSinkFails) {
  const SvgLine grid{0, 0, 10, 0, {64, 64, 64}};
  const SvgLine pivot{2, 2, 3, 3, {255, 255, 255}};
  std::vector<std::vector<SvgLine>> frames;
  // The end at 5 + k makes the third line different in each frame, and 2000 frames give enough
  // text for the writer to hand it on in more than one piece.
  for (int k = 0; k < 2000; ++k)
    frames.push_back({grid, pivot, {4, 4, 5.0 + k, 5, {255, 255, 255}}});
  // Leaves out the grid, which is passed separately as the background. The pivot stays in each
  // frame's lines, so the writer must still recognise it as shared.
  const auto own = [&](std::size_t k) {
    return std::vector<SvgLine>(frames[k].begin() + 1, frames[k].end());
  };
  std::string streamed;
  int pieces = 0;
  const SvgLine background[] = {grid};
  ASSERT_TRUE(WriteAnimatedSvg(background, frames.size(), own, 20, 10, PanelViewport{0, 0, 20, 10},
                               16, [&](std::string_view text) {
                                 streamed += text;
                                 ++pieces;
                                 return true;
                               }));
  // The background and what all frames share (the pivot) are written once, as one path.
  EXPECT_EQ(streamed, AnimatedSvgPicture(frames, 20, 10, 16));
  // The sink is called more than once for a text of this length, so memory need not hold the whole
  // document.
  EXPECT_GT(pieces, 1) << "handed on in pieces, not held whole";
  int calls = 0;
  EXPECT_FALSE(WriteAnimatedSvg(background, frames.size(), own, 20, 10, PanelViewport{0, 0, 20, 10},
                                16, [&](std::string_view) {
                                  ++calls;
                                  return false;
                                }));
  // After the sink's first false no further text is offered, and the writer passes the failure on
  // as its own result.
  EXPECT_EQ(calls, 1);
}

// The picture is twice as wide as the panel's shape, so 737 pixels are left over and half of that,
// 368.5, is cut to an offset of 368. The lines keep the panel's own coordinates inside a nested
// svg element, which does the placing.
TEST(SvgPictureTest, AViewSmallerThanThePictureIsPlacedAndCutAtItsEdges) {
  const std::vector<SvgLine> lines = {{0, 0, 737, 649, {255, 255, 255}}};
  const std::string svg = SvgPicture(lines, 1474, 649, FitPanelView(1474, 649));
  EXPECT_NE(svg.find("<rect width=\"1474\" height=\"649\" fill=\"#000000\"/>\n<svg x=\"368\" "
                     "y=\"0\" width=\"737\" height=\"649\" viewBox=\"0 0 737 649\">"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("</g>\n</svg>\n</svg>\n"), std::string::npos);
  // When the view fills the picture there is no nested element.
  EXPECT_EQ(SvgPicture(lines, 737, 649).find("<svg x="), std::string::npos);
}

// The view takes the largest size with the 737 to 649 ratio, and half the leftover space, rounded
// down, goes in front. For 1600 x 400 the width is 400 * 737 / 649, about 454, and the offset is
// (1600 - 454) / 2 = 573. In tiny pictures neither side falls to 0.
TEST(FitPanelViewTest, ThePanelsShapeFitsCentredInAnySize) {
  const std::pair<std::pair<int, int>, PanelViewport> cases[] = {
      {{737, 649}, {0, 0, 737, 649}},    {{1474, 1298}, {0, 0, 1474, 1298}},
      {{1474, 649}, {368, 0, 737, 649}}, {{737, 1300}, {0, 325, 737, 649}},
      {{1600, 400}, {573, 0, 454, 400}}, {{1, 1}, {0, 0, 1, 1}},
      {{8192, 1}, {4095, 0, 1, 1}},      {{1, 8192}, {0, 4095, 1, 1}},
  };
  for (const auto& [size, view] : cases) {
    EXPECT_EQ(FitPanelView(size.first, size.second), view) << size.first << "x" << size.second;
  }
}

// A scale of 10 turns whole mechanism units into tenths of the view, which keeps the expected
// trace points easy to read.
MechanismState ViewState() {
  MechanismState state = DesignParameters();
  state.ViewScale = 10;
  return state;
}

TEST(TraceTest, JoinsEachTicksPointsToTheNextAndLeavesGapsAtNonFinitePoints) {
  const MechanismState state = ViewState();
  // A moves along x, B along y and C along the diagonal, one unit per tick, so a vertex shows
  // which point and tick it came from.
  std::vector<DrawnPose> poses(4);
  for (int i = 0; i < 4; ++i) {
    poses[static_cast<std::size_t>(i)].A = {double(i), 0};
    poses[static_cast<std::size_t>(i)].B = {0, double(i)};
    poses[static_cast<std::size_t>(i)].C = {double(i), double(i)};
  }
  poses[2].B = {kNan, 1};  // B's steps 1-2 and 2-3 are a gap
  const std::vector<SceneCommand> trace = BuildTrace(state, poses);
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace[0], Cmd(Kind::Color3d, kTraceRed, kTraceGreen, kTraceBlue));
  EXPECT_EQ(trace[1], Cmd(Kind::BeginLines));
  EXPECT_EQ(trace.back(), Cmd(Kind::End));
  // A: 3 segments, B: 1, C: 3; two vertices each.
  EXPECT_EQ(trace.size(), 3u + 2 * 7);
  // After the colour and the begin command, A's three segments take indexes 2 to 7, B's single
  // segment 8 and 9, and C's three 10 to 15, with End at 16. Each point is finished before the
  // next begins.
  EXPECT_EQ(trace[2], Cmd(Kind::Vertex2d, 0, 0));
  EXPECT_EQ(trace[3], Cmd(Kind::Vertex2d, 0.1, 0));
  EXPECT_EQ(trace[8], Cmd(Kind::Vertex2d, 0, 0));  // B from tick 0 to 1
  EXPECT_EQ(trace[9], Cmd(Kind::Vertex2d, 0, 0.1));
  EXPECT_EQ(trace[10], Cmd(Kind::Vertex2d, 0, 0));  // then C
  // Without a second tick there is no segment, and the result is then fully empty, without even
  // the colour, begin and end commands.
  EXPECT_TRUE(BuildTrace(state, std::span(poses).first(1)).empty()) << "one tick has no path";
}

}  // namespace
}  // namespace trimbol
