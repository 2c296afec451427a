// The ranges and defaults the command-line programs take: the option reader enforces these,
// and --help and the manual pages state them from the same constants.
#pragma once

#include "mechanism/constants.h"
#include "render/scene.h"

namespace trimbol {

struct TickRange {
  long long min;
  long long max;
  long long fallback;
};
// The table streams its rows, so any count is fine.
inline constexpr TickRange kTableTicks{0, 1'000'000'000, kStepsPerRevolution};
// Pictures and charts: a revolution by default; the bound keeps a mistyped count from running
// for hours, as they hold every tick at once where the table streams its rows.
inline constexpr TickRange kPictureTicks{1, 100'000, kStepsPerRevolution};

// A chart's size when none is asked for: pixels for a PNG, points for SVG and PDF.
inline constexpr int kChartWidth = 1000;
inline constexpr int kChartHeight = 600;

}  // namespace trimbol
