// The ticks a picture shows: the same poses as the table program, and the trace's start.
#include "cli/pictures.h"

#include <gtest/gtest.h>

#include "render/scene.h"

namespace trimbol {
namespace {

TEST(PicturesTest, TraceStartsAtTheSecondTickAndFollowsEveryLaterOne) {
  const PictureRun run = RunPictureTicks(DesignParameterTexts(), "10", 5, true);
  ASSERT_EQ(run.poses.size(), 5u);
  // The first tick draws the zero reference: A on the crank pivot O.
  EXPECT_EQ(run.poses[0].A.x, 0.0);
  EXPECT_EQ(run.poses[0].A.y, 0.0);
  // Colour, begin, then A's 3 segments (ticks 2-3, 3-4, 4-5), B's and C's: 9 pairs, end.
  ASSERT_EQ(run.trace.size(), 2u + 2 * 9 + 1);
  const Vec2 from = ToView(run.state, run.poses[1].A);
  EXPECT_EQ(run.trace[2], (SceneCommand{SceneCommand::Kind::Vertex2d, from.x, from.y, 0.0}));
  const Vec2 last = ToView(run.state, run.poses[4].C);
  EXPECT_EQ(run.trace[run.trace.size() - 2],
            (SceneCommand{SceneCommand::Kind::Vertex2d, last.x, last.y, 0.0}));
  EXPECT_TRUE(RunPictureTicks(DesignParameterTexts(), "10", 5, false).trace.empty());
}

TEST(PicturesTest, ScaleTextIsReadAsTheHiddenFieldReadsIt) {
  EXPECT_EQ(RunPictureTicks(DesignParameterTexts(), "$10", 1, false).state.ViewScale, 16);
  EXPECT_EQ(RunPictureTicks(DesignParameterTexts(), "ten", 1, false).state.ViewScale, 0);
}

}  // namespace
}  // namespace trimbol
