// Lines beyond the guard band reach every driver cut at it, the same segments everywhere; a
// usual frame reaches it as its own calls.
#include "render/guard_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"
#include "render/line_vertices.h"
#include "render/scene.h"

namespace {

using trimbol::kGuardBand;
using trimbol::SceneCommand;
using Kind = SceneCommand::Kind;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(GuardBandTest, AUsualRevolutionReachesTheDriverAsItsOwnCalls) {
  trimbol::MechanismState s = trimbol::DesignParameters();
  std::vector<SceneCommand> scratch;
  for (int n = 1; n <= trimbol::kStepsPerRevolution; ++n) {
    s.StepCounter = n;
    const trimbol::StepResult r = trimbol::SolveStep(s, n, trimbol::kPsiStar);
    const trimbol::Scene scene = trimbol::BuildScene(s, trimbol::ComputeDrawnPose(s, r));
    const auto cut = trimbol::CutToGuardBand(scene.Commands(), scratch);
    ASSERT_EQ(cut.data(), scene.Commands().data()) << "step " << n;
    ASSERT_EQ(cut.size(), scene.Commands().size());
  }
}

// One red-to-blue line from a to b beside a line that stays inside, and what reaches the
// driver of it: its ends and their colours (none where nothing of it is left).
struct CutCase {
  const char* name;
  double ax, ay, bx, by;
  std::vector<double> ends;  // x, y, red, blue of each end kept
};

TEST(GuardBandTest, ALineBeyondTheBandIsCutAtItWithTheColoursThere) {
  const double b = kGuardBand;
  const CutCase cases[] = {
      {"inside", 0.5, 0.5, -0.5, 0.25, {0.5, 0.5, 1, 0, -0.5, 0.25, 0, 1}},
      {"one end out", 0, 0, 2 * b, 0, {0, 0, 1, 0, b, 0, 0.5, 0.5}},
      {"both ends out", -2 * b, 0, 2 * b, 0, {-b, 0, 0.75, 0.25, b, 0, 0.25, 0.75}},
      {"out at a corner", 0, 0, 4 * b, 2 * b, {0, 0, 1, 0, b, b / 2, 0.75, 0.25}},
      {"wholly outside", b + 1, b + 1, 4 * b, 0, {}},
      {"a non-finite end", 0, 0, kNan, 4 * b, {}},
      // The crank of L1 = 2^31 - 1 at the design's scale, a tick past 0.
      {"a crank of 2^31 - 1",
       0,
       0,
       2147483647.0 / 10 * std::cos(0.0174533),
       2147483647.0 / 10 * std::sin(0.0174533),
       {0, 0, 1, 0, b, b * std::tan(0.0174533), 1 - b / (2147483647.0 / 10 * std::cos(0.0174533)),
        b / (2147483647.0 / 10 * std::cos(0.0174533))}},
  };
  for (const CutCase& c : cases) {
    const std::vector<SceneCommand> commands = {{Kind::BeginLines, 0, 0, 0},
                                                {Kind::Color3f, 1, 0, 0},
                                                {Kind::Vertex2d, c.ax, c.ay, 0},
                                                {Kind::Color3f, 0, 0, 1},
                                                {Kind::Vertex2d, c.bx, c.by, 0},
                                                {Kind::End, 0, 0, 0},
                                                {Kind::BeginLines, 0, 0, 0},
                                                {Kind::Vertex2f, 0.25, 0.25, 0},
                                                {Kind::Vertex2f, 0.5, 0.5, 0},
                                                {Kind::End, 0, 0, 0},
                                                {Kind::Color3d, 0, 1, 0},
                                                {Kind::BeginLines, 0, 0, 0},
                                                {Kind::Vertex2d, 3 * b, 0, 0},
                                                {Kind::Vertex2d, 0.75, 0, 0},
                                                {Kind::End, 0, 0, 0}};
    std::vector<SceneCommand> scratch;
    const auto cut = trimbol::CutToGuardBand(commands, scratch);
    trimbol::LineVertices lines;
    trimbol::EmitLineVertices(commands, lines);
    SCOPED_TRACE(c.name);
    // Every vertex that reaches the driver is within the band.
    for (const SceneCommand& k : cut) {
      if (k.kind == Kind::Vertex2d || k.kind == Kind::Vertex2f) {
        EXPECT_LE(std::fabs(k.x), b);
        EXPECT_LE(std::fabs(k.y), b);
      }
    }
    // The WebGL lines: this line's kept ends, the inside line as it was, the last line cut
    // and green (the colour the first primitive left was blue; green is set after it).
    const auto v = lines.Lines();
    const std::size_t kept = c.ends.size() / 8;  // lines
    ASSERT_EQ(lines.LineVertexCount(), 2 * kept + 4);
    for (std::size_t e = 0; e < 2 * kept; ++e) {
      const float* p = &v[e * trimbol::LineVertices::kFloatsPerVertex];
      EXPECT_NEAR(p[0], c.ends[4 * e], 1e-5 * b) << "end " << e;
      EXPECT_NEAR(p[1], c.ends[4 * e + 1], 1e-5 * b) << "end " << e;
      EXPECT_NEAR(p[2], c.ends[4 * e + 2], 1e-6) << "end " << e;
      EXPECT_NEAR(p[4], c.ends[4 * e + 3], 1e-6) << "end " << e;
    }
    const float* inside = &v[2 * kept * trimbol::LineVertices::kFloatsPerVertex];
    EXPECT_EQ(inside[0], 0.25f);
    EXPECT_EQ(inside[2], 0.0f);  // blue, as the first line left it
    EXPECT_EQ(inside[4], 1.0f);
    const float* last = &v[(2 * kept + 2) * trimbol::LineVertices::kFloatsPerVertex];
    EXPECT_EQ(last[0], static_cast<float>(b));
    EXPECT_EQ(last[3], 1.0f);  // green
  }
}

TEST(GuardBandTest, ALoopWithAVertexBeyondTheBandBecomesItsLinesAndLeavesItsColour) {
  const double b = kGuardBand;
  const std::vector<SceneCommand> commands = {
      {Kind::BeginLineLoop, 0, 0, 0}, {Kind::Color3d, 1, 0, 0},    {Kind::Vertex2s, 0, 0, 0},
      {Kind::Vertex2s, 1, 0, 0},      {Kind::Color3f, 0, 0, 1},    {Kind::Vertex2d, 0, 4 * b, 0},
      {Kind::End, 0, 0, 0},           {Kind::BeginLines, 0, 0, 0}, {Kind::Vertex2f, 0.5, 0.5, 0},
      {Kind::Vertex2f, 0.25, 0.5, 0}, {Kind::End, 0, 0, 0}};
  std::vector<SceneCommand> scratch;
  const auto cut = trimbol::CutToGuardBand(commands, scratch);
  ASSERT_NE(cut.data(), commands.data());
  // Three lines; the two to the far vertex cut at y = b, a quarter of the way, shaded there.
  trimbol::LineVertices lines;
  trimbol::EmitLineVertices(commands, lines);
  ASSERT_EQ(lines.LineVertexCount(), 2u * 3 + 2);
  const auto v = lines.Lines();
  const auto at = [&](std::size_t e) { return &v[e * trimbol::LineVertices::kFloatsPerVertex]; };
  EXPECT_EQ(at(1)[0], 1.0f);
  EXPECT_NEAR(at(3)[1], b, 1e-5);
  EXPECT_NEAR(at(3)[0], 0.75, 1e-6);
  EXPECT_NEAR(at(3)[2], 0.75, 1e-6);  // red to blue, a quarter of the way
  EXPECT_NEAR(at(4)[1], b, 1e-5);
  EXPECT_EQ(at(5)[1], 0.0f);
  // The next primitive is drawn in the loop's last colour, blue, by the loop's own call.
  EXPECT_EQ(at(6)[2], 0.0f);
  EXPECT_EQ(at(6)[4], 1.0f);
  const auto end = std::find_if(cut.begin(), cut.end(),
                                [](const SceneCommand& k) { return k.kind == Kind::End; });
  ASSERT_NE(end + 1, cut.end());
  EXPECT_EQ(*(end + 1), commands[4]);
}

}  // namespace
