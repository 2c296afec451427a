// The chart as SVG: a band per curve with its name and unit, the ranges with no value shaded
// across every band, a band with nothing to draw says so, and a long run stays small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "chart/chart_svg.h"
#include "mechanism/parameters.h"

namespace trimbol {
namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Ticks of y = tick, with no value over ticks gapFrom..gapTo.
ChartData Line(long long ticks, long long gapFrom, long long gapTo) {
  ChartData data;
  data.ticks = ticks;
  data.curves.push_back({ValueLabel::Psi, 0, {}});
  data.curves.push_back({ValueLabel::Lt, 1, {}});
  for (long long t = 1; t <= ticks; ++t) {
    const bool missing = t >= gapFrom && t <= gapTo;
    const double v = missing ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(t);
    data.curves[0].values.push_back(v);
    data.curves[1].values.push_back(v);
  }
  if (gapFrom <= gapTo) data.gaps.push_back({gapFrom, gapTo});
  return data;
}

TEST(ChartSvgTest, EachCurveHasItsBandNameAndUnitAndTheGapIsShadedAcrossThem) {
  const std::string svg = ChartSvg(Line(360, 100, 119), {1, 360, 900, 600});
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"600\"", 0),
            0u);
  EXPECT_EQ(Count(svg, "data-curve=\""), 2);
  EXPECT_NE(svg.find(">Psi, rad</text>"), std::string::npos);
  EXPECT_NE(svg.find(">dLt, model units/rad</text>"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\"6 3\""), std::string::npos)
      << "a first derivative is dashed";
  // One shaded range, and each curve in two runs around it.
  EXPECT_EQ(Count(svg, "<rect x="), 1 + 2) << "the gap, then each band's frame";
  EXPECT_EQ(Count(svg, "<polyline"), 4);
  EXPECT_NE(svg.find("data-first=\"1\" data-last=\"360\""), std::string::npos);
}

TEST(ChartSvgTest, ABandWithNoValueInTheViewSaysSo) {
  const std::string all = ChartSvg(Line(50, 1, 50), {1, 50, 600, 400});
  EXPECT_EQ(Count(all, ">нет значений</text>"), 2);
  EXPECT_EQ(Count(all, "<polyline"), 0);
  // A view inside the gap says so too; a view outside it has none to shade.
  EXPECT_EQ(Count(ChartSvg(Line(360, 100, 119), {105, 110, 600, 400}), ">нет значений</text>"), 2);
  const std::string outside = ChartSvg(Line(360, 100, 119), {200, 300, 600, 400});
  EXPECT_EQ(Count(outside, ">нет значений</text>"), 0);
  EXPECT_EQ(Count(outside, "<rect x="), 2);
}

TEST(ChartSvgTest, ALongRunKeepsAFewPointsAPixelColumnAndItsPeaks) {
  ChartData data = Line(100000, 1, 0);
  data.curves[0].values[54321] = 1e9;  // one tick's peak
  const std::string svg = ChartSvg(data, {1, 100000, 1000, 600});
  const std::size_t first = svg.find("<polyline points=\"");
  const std::size_t end = svg.find('"', first + 18);
  const std::string points = svg.substr(first + 18, end - first - 18);
  const int count = Count(points, ",");
  EXPECT_LE(count, 4 * 1000) << "at most four points a pixel column";
  EXPECT_GE(count, 1000);
  // The peak stays: the highest point lies near the top of its band (within its margin).
  const auto attribute = [&svg](const std::string& name) {
    const std::size_t at = svg.find(name + "=\"");
    return at == std::string::npos ? -1.0 : std::stod(svg.substr(at + name.size() + 2));
  };
  const double top = attribute("data-top");
  const double bottom = attribute("data-bottom");
  ASSERT_GT(bottom, top);
  double highest = bottom;
  for (std::size_t comma = points.find(','); comma != std::string::npos;
       comma = points.find(',', comma + 1)) {
    highest = std::min(highest, std::stod(points.substr(comma + 1)));
  }
  EXPECT_LT(highest, top + 0.06 * (bottom - top));
}

TEST(ChartSvgTest, SizesAndViewsOutsideTheLimitsAreBroughtWithinThem) {
  const std::string svg = ChartSvg(Line(10, 1, 0), {-5, 99, 1, 1'000'000});
  EXPECT_NE(svg.find("width=\"" + std::to_string(kChartMinSide) + "\" height=\"" +
                     std::to_string(kChartMaxSide) + "\""),
            std::string::npos);
  EXPECT_NE(svg.find("data-first=\"1\" data-last=\"10\""), std::string::npos);
}

}  // namespace
}  // namespace trimbol
