// What a chart of a run shows, without Qt: the chosen values tick by tick as the labels show
// them, and the ranges of ticks where some chosen value is not finite.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mechanism/animation_tick.h"
#include "mechanism/parameters.h"

namespace trimbol {

struct ChartCurve {
  ValueLabel label;
  std::vector<double> values;  // one per tick; NaN or an infinity where there is none
};

// Ticks first..last (1-based, inclusive).
struct TickSpan {
  long long first;
  long long last;
  friend bool operator==(const TickSpan&, const TickSpan&) = default;
};

struct ChartData {
  long long ticks = 0;
  std::vector<ChartCurve> curves;
  // Where some chosen value is not finite, in order.
  std::vector<TickSpan> gaps;
};

// Runs the ticks from a fresh start as the window does and reads each chosen label's text
// back as a number, so a chart shows exactly what the labels and the table show.
ChartData BuildChartData(const ParameterTexts& parameters, long long ticks,
                         const std::vector<ValueLabel>& labels);

// The number a label's text stands for: "NAN", "INF", "-INF" or a decimal with a point.
double LabelNumber(std::string_view text);

}  // namespace trimbol
