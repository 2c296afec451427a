// A long run through the model and the scene: resident memory must stay flat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "mechanism/animation_tick.h"
#include "render/scene.h"

namespace trimbol {
namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class CyclingForm final : public TickIo {
 public:
  std::string fields[8] = {"3", "0", "2", "0", "1", "4", "4", "2"};
  std::string labels[5];
  std::string_view FieldText(ParameterField f) const override {
    return fields[static_cast<std::size_t>(f)];
  }
  void SetLabelText(ValueLabel l, std::string_view text) override {
    labels[static_cast<std::size_t>(l)] = text;
  }
};

TEST(LongRunTest, HundredThousandTicksKeepMemoryFlat) {
  const char* override = std::getenv("TRIMBOL_LONG_RUN_TICKS");
  const long ticks = override != nullptr ? std::atol(override) : 100'000;
  constexpr long kWarmUp = 1'000;
  constexpr long kAllowedGrowthKiB = 256;

  MechanismState state;
  CyclingForm form;
  const char* lengths[] = {"4", "5", "0", "abc", "$10", "-3"};
  std::size_t vertices = 0;
  long before = 0;
  for (long t = 0; t < ticks + kWarmUp; ++t) {
    if (t == kWarmUp) before = ResidentKiB();
    if (t % 997 == 0) {  // edits now and then, some of them unreadable or degenerate
      form.fields[static_cast<int>(ParameterField::L2)] = lengths[(t / 997) % std::size(lengths)];
      state.ResetStep();
    }
    const DrawnPose pose = AnimationTick(state, form, ",");
    vertices += BuildScene(state, pose).Commands().size();
  }
  const long after = ResidentKiB();
  std::printf("long run: %ld ticks, resident %ld KiB before, %ld KiB after (%+ld KiB)\n", ticks,
              before, after, after - before);
  RecordProperty("resident_growth_kib", std::to_string(after - before));
  EXPECT_GT(vertices, 0u);
  EXPECT_LE(after - before, kAllowedGrowthKiB);
}

}  // namespace
}  // namespace trimbol
