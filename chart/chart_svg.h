// A chart of a run as an SVG document, without Qt: one band per curve, each on its own axis
// with its unit, the ranges with no value shaded, the crank's ticks along the bottom. The
// page shows and downloads it; its script finds the plot's place from the document's data
// attributes and reads the values from the chart data, so nothing is computed there.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_data.h"

namespace trimbol {

// The curves' colours, one per value, 0xRRGGBB: apart from each other in print and on
// screen, for the common kinds of colour blindness (after Okabe and Ito).
std::uint32_t CurveRgb(ValueLabel label);
// The colour of the shaded ranges.
inline constexpr std::uint32_t kGapShadeRgb = 0xE6E6E6;

// Ticks first..last of the data (1-based, inclusive) on a chart of width x height pixels.
struct ChartView {
  long long first = 1;
  long long last = 1;
  int width = 0;
  int height = 0;
};

// The smallest and largest chart the page draws, in pixels.
inline constexpr int kChartMinSide = 200;
inline constexpr int kChartMaxSide = 4000;

// The SVG document. Its root's data-left, data-right, data-first and data-last give where the
// view's first and last ticks lie across. A band whose curve has no finite value in the view says
// so. Long runs are drawn with at most two points a pixel column (its least and greatest value), so
// a chart of any length stays small and keeps every peak.
std::string ChartSvg(const ChartData& data, ChartView view);

}  // namespace trimbol
