// The WebGL emitter's lines are the lines OpenGL draws: the same as the SVG emitter's, in the
// same order and colours; widened lines cover their line across the minor axis.
#include "render/line_vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"
#include "render/scene.h"
#include "render/svg_scene.h"

namespace {

using trimbol::LineVertices;

constexpr int kWidth = trimbol::kPanelWidth;
constexpr int kHeight = trimbol::kPanelHeight;

TEST(LineVerticesTest, AreTheSvgEmittersLinesOverARevolution) {
  trimbol::MechanismState s = trimbol::DesignParameters();
  LineVertices out;
  for (int n = 1; n <= trimbol::kStepsPerRevolution; n += 7) {
    s.StepCounter = n;
    const trimbol::StepResult r = trimbol::SolveStep(s, n, trimbol::kPsiStar);
    const trimbol::Scene scene = trimbol::BuildScene(s, trimbol::ComputeDrawnPose(s, r));
    trimbol::EmitLineVertices(scene.Commands(), out);
    const auto svg = trimbol::SceneLines(scene.Commands(), kWidth, kHeight);
    ASSERT_EQ(out.LineVertexCount(), 2 * svg.size()) << "step " << n;
    const auto v = out.Lines();
    for (std::size_t i = 0; i < svg.size(); ++i) {
      const float* a = &v[2 * i * LineVertices::kFloatsPerVertex];
      const float* b = a + LineVertices::kFloatsPerVertex;
      // View units to picture pixels, y down.
      EXPECT_NEAR((a[0] + 1.0) / 2.0 * kWidth, svg[i].x1, 1e-3) << i;
      EXPECT_NEAR((1.0 - a[1]) / 2.0 * kHeight, svg[i].y1, 1e-3) << i;
      EXPECT_NEAR((b[0] + 1.0) / 2.0 * kWidth, svg[i].x2, 1e-3) << i;
      EXPECT_NEAR((1.0 - b[1]) / 2.0 * kHeight, svg[i].y2, 1e-3) << i;
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(std::lround(b[2 + c] * 255.0f), svg[i].rgb[static_cast<std::size_t>(c)]) << i;
      }
    }
  }
}

TEST(LineVerticesTest, LeavesOutLinesWithANonFiniteEndAndClosesLoops) {
  LineVertices out;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  out.BeginLines();
  out.Vertex2f(0.0f, 0.0f);
  out.Vertex2f(nan, 0.5f);
  out.Vertex2f(0.1f, 0.1f);
  out.Vertex2f(0.2f, 0.2f);
  out.End();
  out.BeginLineLoop();
  out.Vertex2s(0, 0);
  out.Vertex2s(1, 0);
  out.Vertex2s(1, 1);
  out.End();
  EXPECT_EQ(out.LineVertexCount(), 2u + 6u);  // one line of the pair list, three of the loop
}

TEST(LineVerticesTest, WideLinesWidenAcrossTheMinorAxis) {
  LineVertices out;
  out.BeginLines();
  out.Vertex2f(-0.5f, 0.0f);  // x-major
  out.Vertex2f(0.5f, 0.1f);
  out.Vertex2f(0.0f, -0.5f);  // y-major
  out.Vertex2f(0.1f, 0.5f);
  out.End();
  const auto wide = out.WideLines(2.0f, 200, 100);
  ASSERT_EQ(wide.size(), 12 * LineVertices::kFloatsPerVertex);
  // Two pixels wide: one pixel either side, 2/100 view units in y, 2/200 in x.
  EXPECT_FLOAT_EQ(wide[1 * LineVertices::kFloatsPerVertex + 1] - wide[0 * 5 + 1], 0.04f);
  EXPECT_FLOAT_EQ(wide[1 * LineVertices::kFloatsPerVertex + 0], wide[0]);
  EXPECT_FLOAT_EQ(wide[7 * LineVertices::kFloatsPerVertex + 0] - wide[6 * 5 + 0], 0.02f);
}

}  // namespace
