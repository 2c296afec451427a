// A long run through the model and the scene: resident memory must stay flat.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mechanism/animation_tick.h"
#include "mechanism/text_tick_io.h"
#include "render/scene.h"

namespace trimbol {
namespace {

// Read with plain system calls, so that the reading itself allocates nothing.
long ResidentKiB() {
  char text[128] = {};
  const int fd = open("/proc/self/statm", O_RDONLY);
  if (fd < 0) return -1;
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return -1;
  long pages = 0;
  long resident = 0;
  std::sscanf(text, "%ld %ld", &pages, &resident);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(LongRunTest, HundredThousandTicksKeepMemoryFlat) {
  const char* override = std::getenv("TRIMBOL_LONG_RUN_TICKS");
  const long ticks = std::max(4L, override != nullptr ? std::atol(override) : 100'000L);
  // The first quarter pages in code and the libraries' conversion tables as new kinds of
  // value come up; after it memory must stay put, where a leak would keep it growing.
  constexpr long kAllowedGrowthKiB = 16;

  MechanismState state;
  TextTickIo form;
  const char* lengths[] = {"4", "5", "0", "abc", "$10", "-3"};
  std::size_t commands = 0;
  std::size_t commandsPerFrame = 0;
  long checkpoints[5] = {};
  for (long t = 0; t < ticks; ++t) {
    if (t % (ticks / 4) == 0) checkpoints[t / (ticks / 4)] = ResidentKiB();
    if (t % 997 == 0) {  // edits now and then, some of them unreadable or degenerate
      form.SetField(ParameterField::L2, lengths[(t / 997) % std::size(lengths)]);
      state.ResetStep();
    }
    const DrawnPose pose = AnimationTick(state, form, ",");
    const std::size_t n = BuildScene(state, pose).Commands().size();
    if (t == 0) commandsPerFrame = n;
    commands += n;
  }
  checkpoints[4] = ResidentKiB();
  std::printf("long run: %ld ticks, resident KiB at each quarter: %ld %ld %ld %ld %ld\n", ticks,
              checkpoints[0], checkpoints[1], checkpoints[2], checkpoints[3], checkpoints[4]);
  RecordProperty("resident_growth_kib", std::to_string(checkpoints[4] - checkpoints[1]));
  EXPECT_EQ(commands, static_cast<std::size_t>(ticks) * commandsPerFrame);
  EXPECT_LE(checkpoints[4] - checkpoints[1], kAllowedGrowthKiB);
}

}  // namespace
}  // namespace trimbol
