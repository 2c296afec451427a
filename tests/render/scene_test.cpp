/*
 * Checks the drawing commands built for a frame against streams written out by hand, and then how
 * such commands are issued as calls. The fixture holds one state and one pose with easily divided
 * numbers; a test may change the state before it builds the scene. The helpers give the expected
 * blocks in drawing order: grid, three pivots, slider outline, links. Later tests use the sizes of
 * those blocks, or a distance from the end of the stream, to find a command, so a change in the
 * order or length of a block moves their indices too. The last test needs no mechanism and replays
 * a short scene into a recorder.
 */
#include "render/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "render/scene_emit.h"

namespace trimbol {
namespace {

using Kind = SceneCommand::Kind;

// Coordinates that a command does not use are zero, which matters because whole commands are
// compared.
SceneCommand Cmd(Kind kind, double x = 0, double y = 0, double z = 0) {
  return {kind, x, y, z};
}
// Rounds through float first, as a float call would, so that exact comparison works: 0.1 rounded
// to float and widened again is not the double 0.1.
SceneCommand F(double x, double y) {
  return Cmd(Kind::Vertex2f, static_cast<float>(x), static_cast<float>(y));
}
// Keeps full double precision, unlike the float vertices.
SceneCommand D(double x, double y) {
  return Cmd(Kind::Vertex2d, x, y);
}

// The pivot symbol at (x, y), written out from its drawing.
std::vector<SceneCommand> Pivot(double x, double y) {
  std::vector<SceneCommand> c = {Cmd(Kind::Color3d, 1, 1, 1), Cmd(Kind::BeginLines)};
  // Five slanted hatch strokes, 0.02 apart. For a pivot at the origin the first runs from (-0.04,
  // -0.03) to (-0.05, -0.043), and the last starts at (0.04, -0.03).
  for (int k = 0; k < 5; ++k) {
    c.push_back(F(x - 0.04 + 0.02 * k, y - 0.03));
    c.push_back(F(x - 0.05 + 0.02 * k, y - 0.043));
  }
  // The base line and two legs finish the pair list, then eight vertices form the ring, whose
  // closing side comes from the loop itself. The whole symbol is 29 commands, 24 of them vertices.
  for (const auto& v :
       {F(x - 0.05, y - 0.03), F(x + 0.05, y - 0.03), F(x - 0.017, y - 0.03), F(x - 0.01, y - 0.01),
        F(x + 0.017, y - 0.03), F(x + 0.01, y - 0.01), Cmd(Kind::End), Cmd(Kind::BeginLineLoop),
        F(x - 0.01, y - 0.01), F(x - 0.015, y), F(x - 0.01, y + 0.01), F(x, y + 0.015),
        F(x + 0.01, y + 0.01), F(x + 0.015, y), F(x + 0.01, y - 0.01), F(x, y - 0.015),
        Cmd(Kind::End)}) {
    c.push_back(v);
  }
  return c;
}

std::vector<SceneCommand> Grid() {
  std::vector<SceneCommand> c = {Cmd(Kind::Color3f, 0.25, 0.25, 0.25), Cmd(Kind::BeginLines)};
  for (int i = 1; i <= 19; ++i) {
    // Position 10 would be t = 0, where the axes go. The others run from -0.9 to 0.9, so no line
    // falls on the view's edge.
    if (i == 10) continue;
    const double t = i * 0.1 - 1;
    for (const auto& v : {F(-1, t), F(1, t), F(t, -1), F(t, 1)}) c.push_back(v);
  }
  const double axisGrey = static_cast<float>(0.75);
  // The axes come last in the same line block, with only a colour change between, so they lie over
  // the grid lines they cross.
  for (const auto& v : {Cmd(Kind::Color3f, axisGrey, axisGrey, axisGrey), F(-1, 0), F(1, 0),
                        F(0, -1), F(0, 1), Cmd(Kind::End)}) {
    c.push_back(v);
  }
  return c;
}

class SceneTest : public testing::Test {
 protected:
  SceneTest() {
    // The pose is set by hand rather than solved, and its points all differ, so a swapped point or
    // coordinate changes the stream.
    state_.a1 = 3;
    state_.b1 = 1;
    state_.a2 = 2;
    state_.b2 = -4;
    state_.ViewScale = 10;
    pose_.A = {1, 2};
    pose_.B = {4, 5};
    pose_.C = {-6, 7};
    pose_.S1 = {1.5, 2.5};
    pose_.S2 = {-3.5, 4.5};
    pose_.S3 = {5.5, -6.5};
    pose_.S4 = {7.5, 8.5};
  }

  // Copies the commands out, because the scene ends with this call.
  std::vector<SceneCommand> Built() const {
    const Scene scene = BuildScene(state_, pose_);
    return {scene.Commands().begin(), scene.Commands().end()};
  }

  MechanismState state_;
  DrawnPose pose_;
};

TEST_F(SceneTest, FrameIsTheExactCallStreamInDrawingOrder) {
  std::vector<SceneCommand> expected = Grid();
  // The pivots stand at the origin, then at (a1, b1) and (a2, b2) divided by the scale: (3, 1) /
  // 10 gives (0.3, 0.1).
  for (const auto& block : {Pivot(0, 0), Pivot(0.3, 0.1), Pivot(0.2, -0.4)}) {
    expected.insert(expected.end(), block.begin(), block.end());
  }
  // The slider outline goes S4, S3, S1, S2 and back to S4, as separate lines, so each corner
  // appears twice. The links follow: origin to A, A to B, P1 to B, P2 to C. Only the origin is a
  // short vertex; the other link ends are doubles.
  for (const auto& v : {Cmd(Kind::Color3d, 1, 1, 1),
                        Cmd(Kind::BeginLines),
                        F(0.75, 0.85),
                        F(0.55, -0.65),
                        F(0.55, -0.65),
                        F(0.15, 0.25),
                        F(0.15, 0.25),
                        F(-0.35, 0.45),
                        F(-0.35, 0.45),
                        F(0.75, 0.85),
                        Cmd(Kind::End),
                        Cmd(Kind::Color3d, 1, 1, 1),
                        Cmd(Kind::BeginLines),
                        Cmd(Kind::Vertex2s, 0, 0),
                        D(0.1, 0.2),
                        D(0.1, 0.2),
                        D(0.4, 0.5),
                        D(0.3, 0.1),
                        D(0.4, 0.5),
                        D(0.2, -0.4),
                        D(-0.6, 0.7),
                        Cmd(Kind::End)}) {
    expected.push_back(v);
  }

  const std::vector<SceneCommand> built = Built();
  ASSERT_EQ(built.size(), expected.size());
  for (std::size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(built[i], expected[i]) << "command " << i;
  }
}

TEST_F(SceneTest, DrawsTheDocumentedNumberOfVertices) {
  int vertices = 0;
  int begins = 0;
  int ends = 0;
  for (const SceneCommand& c : Built()) {
    vertices += c.kind == Kind::Vertex2f || c.kind == Kind::Vertex2d || c.kind == Kind::Vertex2s;
    begins += c.kind == Kind::BeginLines || c.kind == Kind::BeginLineLoop;
    ends += c.kind == Kind::End;
  }
  // The grid has 76 vertices, the pivots 72, and the slider and the links 8 each, 164 together.
  EXPECT_EQ(vertices, static_cast<int>(kSceneVertices));
  EXPECT_EQ(begins, 9);  // grid, two per pivot, slider, links
  EXPECT_EQ(ends, 9);
}

TEST_F(SceneTest, GridHasNoLineAtTheEdgesAndOnlyAxesAtZero) {
  Scene grid;
  DrawGrid(grid);
  bool axisColour = false;
  for (const SceneCommand& c : grid.Commands()) {
    // Remembers whether the colour in force is the axes' 0.75 or the grid's 0.25, so each vertex
    // is judged by the colour it is drawn in.
    if (c.kind == Kind::Color3f) axisColour = c.x > 0.5;
    if (c.kind != Kind::Vertex2f) continue;
    // Each line has one coordinate at +-1 (its ends) and the other at its position.
    const double position = std::fabs(c.x) == 1.0 ? c.y : c.x;
    EXPECT_NE(std::fabs(position), 1.0);
    // Holds both ways: a line at zero has the axis colour, and no other line has it. The
    // comparison with zero is exact.
    EXPECT_EQ(position == 0.0, axisColour);
  }
}

TEST_F(SceneTest, ScaleMovesTheMechanismButNotTheGridOrSymbolSizes) {
  const std::vector<SceneCommand> at10 = Built();
  state_.ViewScale = 20;
  const std::vector<SceneCommand> at20 = Built();
  ASSERT_EQ(at10.size(), at20.size());
  const std::size_t gridSize = Grid().size();
  const std::size_t pivotSize = Pivot(0, 0).size();
  // The grid and the origin's pivot do not depend on the scale, so they must match exactly.
  for (std::size_t i = 0; i < gridSize + pivotSize; ++i) EXPECT_EQ(at10[i], at20[i]);
  // P1's symbol keeps its shape: every vertex moves by the same amount as its centre.
  const double dx = 3.0 / 20 - 3.0 / 10;
  for (std::size_t i = gridSize + pivotSize; i < gridSize + 2 * pivotSize; ++i) {
    if (at10[i].kind != Kind::Vertex2f) continue;
    EXPECT_NEAR(at20[i].x - at10[i].x, dx, 1e-6);
  }
  // The links halve.
  const SceneCommand& crankEnd10 = at10[at10.size() - 8];
  const SceneCommand& crankEnd20 = at20[at20.size() - 8];
  ASSERT_EQ(crankEnd10.kind, Kind::Vertex2d);
  EXPECT_DOUBLE_EQ(crankEnd20.x, crankEnd10.x / 2);
  EXPECT_DOUBLE_EQ(crankEnd20.y, crankEnd10.y / 2);
}

TEST_F(SceneTest, ZeroParametersPutBothPivotsOnTheOrigin) {
  state_.a1 = state_.b1 = state_.a2 = state_.b2 = 0;
  const std::vector<SceneCommand> built = Built();
  const std::size_t start = Grid().size();
  const std::size_t n = Pivot(0, 0).size();
  // The three pivot blocks follow one another directly, so the same offset in each gives the
  // matching command.
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(built[start + n + i], built[start + i]);
    EXPECT_EQ(built[start + 2 * n + i], built[start + i]);
  }
}

TEST_F(SceneTest, ZeroScaleMakesTheMechanismNonFiniteAndKeepsTheGrid) {
  state_.ViewScale = 0;
  const std::vector<SceneCommand> built = Built();
  const std::vector<SceneCommand> grid = Grid();
  for (std::size_t i = 0; i < grid.size(); ++i) EXPECT_EQ(built[i], grid[i]);
  // The crank's end has a model x of 1, and dividing that by a zero scale gives no finite number.
  const SceneCommand& crankEnd = built[built.size() - 8];
  EXPECT_FALSE(std::isfinite(crankEnd.x));
}

// Records calls; the deleted templates make a call with any other argument type fail to build.
struct RecordingGl {
  std::ostringstream calls;
  void BeginLines() { calls << "begin lines;"; }
  void BeginLineLoop() { calls << "begin loop;"; }
  void End() { calls << "end;"; }
  void Color3f(float r, float g, float b) { calls << "c3f " << r << ' ' << g << ' ' << b << ';'; }
  void Color3d(double r, double g, double b) {
    calls << "c3d " << r << ' ' << g << ' ' << b << ';';
  }
  void Vertex2f(float x, float y) { calls << "v2f " << x << ' ' << y << ';'; }
  void Vertex2d(double x, double y) { calls << "v2d " << x << ' ' << y << ';'; }
  void Vertex2s(short x, short y) { calls << "v2s " << x << ' ' << y << ';'; }
  void LineWidth(float pixels) { calls << "width " << pixels << ';'; }
  // An exact float call prefers the plain overload. With doubles the template fits better than a
  // conversion to float, so the deleted one is chosen and the build stops.
  template <typename... T>
  void Color3f(T...) = delete;
  template <typename... T>
  void Color3d(T...) = delete;
  template <typename... T>
  void Vertex2f(T...) = delete;
  template <typename... T>
  void Vertex2d(T...) = delete;
  template <typename... T>
  void Vertex2s(T...) = delete;
};

TEST(EmitSceneTest, IssuesEachCommandAsItsCall) {
  Scene scene;
  for (const SceneCommand& c :
       {Cmd(Kind::Color3f, 0.25, 0.25, 0.25), Cmd(Kind::BeginLines), F(0.5, -1),
        Cmd(Kind::Vertex2s, 0, 0), D(0.125, 2), Cmd(Kind::End), Cmd(Kind::Color3d, 1, 1, 1),
        Cmd(Kind::BeginLineLoop), F(1, 2), Cmd(Kind::End)}) {
    scene.Add(c);
  }
  // The recorder would also note a line width call; the expected text has none, so emitting a
  // scene must leave the width alone.
  RecordingGl gl;
  EmitScene(scene, gl);
  EXPECT_EQ(gl.calls.str(),
            "c3f 0.25 0.25 0.25;begin lines;v2f 0.5 -1;v2s 0 0;v2d 0.125 2;end;c3d 1 1 1;"
            "begin loop;v2f 1 2;end;");
}

}  // namespace
}  // namespace trimbol
