// The ticks a picture shows: the same poses as the table program, the trace's start, and the
// looping files' ticks.
#include "output/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "mechanism/constants.h"
#include "mechanism/text_tick_io.h"
#include "render/scene.h"

namespace trimbol {
namespace {

// The grid's commands, which every background starts with.
std::size_t GridCommands() {
  Scene grid;
  DrawGrid(grid);
  return grid.Commands().size();
}

std::vector<DrawnPose> TicksFromStart(long long ticks) {
  MechanismState state;
  TextTickIo io(DesignParameterTexts());
  std::vector<DrawnPose> poses;
  for (long long t = 0; t < ticks; ++t) poses.push_back(AnimationTick(state, io, kCliSeparator));
  return poses;
}

bool SamePose(const DrawnPose& a, const DrawnPose& b) {
  return a.A == b.A && a.B == b.B && a.C == b.C && a.S1 == b.S1 && a.S4 == b.S4;
}

TEST(PicturesTest, TraceStartsAtTheSecondTickAndFollowsEveryLaterOne) {
  const PictureRun run =
      RunPictureTicks(DesignParameterTexts(), "10", 5, true, PictureTicks::FromStart);
  ASSERT_EQ(run.poses.size(), 5u);
  // The first tick draws the zero reference: A on the crank pivot O.
  EXPECT_EQ(run.poses[0].A.x, 0.0);
  EXPECT_EQ(run.poses[0].A.y, 0.0);
  // After the grid: colour, begin, then A's 3 segments (ticks 2-3, 3-4, 4-5), B's and C's:
  // 9 pairs, end.
  const std::span<const SceneCommand> trace = std::span(run.background).subspan(GridCommands());
  ASSERT_EQ(trace.size(), 2u + 2 * 9 + 1);
  const Vec2 from = ToView(run.state, run.poses[1].A);
  EXPECT_EQ(trace[2], (SceneCommand{SceneCommand::Kind::Vertex2d, from.x, from.y, 0.0}));
  const Vec2 last = ToView(run.state, run.poses[4].C);
  EXPECT_EQ(trace[trace.size() - 2],
            (SceneCommand{SceneCommand::Kind::Vertex2d, last.x, last.y, 0.0}));
  EXPECT_EQ(RunPictureTicks(DesignParameterTexts(), "10", 5, false, PictureTicks::FromStart)
                .background.size(),
            GridCommands());
}

TEST(PicturesTest, LoopingFilesHoldTheSecondRevolutionOn) {
  constexpr long long kTicks = kStepsPerRevolution;
  const std::vector<DrawnPose> window = TicksFromStart(3 * kStepsPerRevolution + 1);
  for (const bool trace : {false, true}) {
    SCOPED_TRACE(trace ? "with trace" : "without trace");
    const PictureRun run =
        RunPictureTicks(DesignParameterTexts(), "10", kTicks, trace, PictureTicks::Looping);
    ASSERT_EQ(run.poses.size(), static_cast<std::size_t>(kTicks));
    EXPECT_EQ(run.state.StepCounter, trace ? 1 : kStepsPerRevolution);
    for (std::size_t k = 0; k < run.poses.size(); ++k) {
      // Frame k is the window's tick 361 + k (index 360 + k), step k + 1.
      ASSERT_TRUE(SamePose(run.poses[k], window[kStepsPerRevolution + k])) << k;
    }
    // Seamless: the tick after the last frame draws what the first frame draws, while the
    // fresh start's first tick does not.
    EXPECT_TRUE(SamePose(window[2 * kStepsPerRevolution], run.poses.front()));
    EXPECT_FALSE(SamePose(window[0], run.poses.front()));
  }
  // The closed trace: 360 segments for each of A, B and C, the last back to the first frame.
  const PictureRun traced =
      RunPictureTicks(DesignParameterTexts(), "10", kTicks, true, PictureTicks::Looping);
  const std::span<const SceneCommand> trace = std::span(traced.background).subspan(GridCommands());
  ASSERT_EQ(trace.size(), 2u + 2 * 3 * kTicks + 1);
  const Vec2 closing = ToView(traced.state, traced.poses.front().A);
  EXPECT_EQ(trace[2 + 2 * kTicks - 1],
            (SceneCommand{SceneCommand::Kind::Vertex2d, closing.x, closing.y, 0.0}));
}

TEST(PicturesTest, AFrameIsTheGridThePathsAndTheMechanism) {
  const PictureRun plain =
      RunPictureTicks(DesignParameterTexts(), "10", 20, false, PictureTicks::FromStart);
  const PictureRun traced =
      RunPictureTicks(DesignParameterTexts(), "10", 20, true, PictureTicks::FromStart);
  // Without paths, exactly the window's frame.
  const Scene scene = BuildScene(plain.state, plain.poses.back());
  const std::vector<SceneCommand> frame = PictureFrame(plain, 19);
  EXPECT_TRUE(
      std::equal(frame.begin(), frame.end(), scene.Commands().begin(), scene.Commands().end()));
  // With them, the paths between the grid and the mechanism.
  const std::vector<SceneCommand> withPaths = PictureFrame(traced, 19);
  ASSERT_GT(traced.background.size(), GridCommands());
  ASSERT_EQ(withPaths.size(), frame.size() + traced.background.size() - GridCommands());
  EXPECT_TRUE(std::equal(traced.background.begin(), traced.background.end(), withPaths.begin()));
  EXPECT_TRUE(std::equal(frame.begin() + static_cast<long>(GridCommands()), frame.end(),
                         withPaths.begin() + static_cast<long>(traced.background.size())));
}

struct AssembledCase {
  const char* name;
  ParameterField field;
  const char* text;
  const char* scale;
  bool assembled;
};

TEST(PicturesTest, SaysWhetherAnyTickDrawsTheWholeMechanism) {
  const AssembledCase cases[] = {
      {"start values", ParameterField::L1, "1", "10", true},
      {"rocker of length 0", ParameterField::L2, "0", "10", false},
      {"scale 0", ParameterField::L1, "1", "0", false},
      {"assembled at some steps only", ParameterField::L1, "3", "10", true},
  };
  for (const AssembledCase& c : cases) {
    ParameterTexts texts = DesignParameterTexts();
    texts[static_cast<std::size_t>(c.field)] = c.text;
    for (const PictureTicks which : {PictureTicks::FromStart, PictureTicks::Looping}) {
      EXPECT_EQ(RunPictureTicks(texts, c.scale, 360, false, which).anyAssembled, c.assembled)
          << c.name;
    }
  }
}

TEST(PicturesTest, ScaleTextIsReadAsTheHiddenFieldReadsIt) {
  EXPECT_EQ(RunPictureTicks(DesignParameterTexts(), "$10", 1, false, PictureTicks::FromStart)
                .state.ViewScale,
            16);
  EXPECT_EQ(RunPictureTicks(DesignParameterTexts(), "ten", 1, false, PictureTicks::FromStart)
                .state.ViewScale,
            0);
}

}  // namespace
}  // namespace trimbol
