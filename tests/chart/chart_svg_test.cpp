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
  // The units in the chart's language: Russian by default, the programs' own in English.
  EXPECT_NE(svg.find(">Psi, рад</text>"), std::string::npos);
  EXPECT_NE(svg.find(">dLt, ед. модели/рад</text>"), std::string::npos);
  const std::string english =
      ChartSvg(Line(360, 100, 119), {1, 360, 900, 600, trimbol::texts::Language::English});
  EXPECT_NE(english.find(">Psi, rad</text>"), std::string::npos);
  EXPECT_NE(english.find(">dLt, model units/rad</text>"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\""), std::string::npos) << "the second curve is dashed";
  // One shaded range, and each curve in two runs around it.
  EXPECT_EQ(Count(svg, "<rect x="), 1 + 2 * 2) << "the gap, then each band's frame and legend";
  EXPECT_EQ(Count(svg, "<polyline"), 4);
  EXPECT_NE(svg.find("data-first=\"1\" data-last=\"360\""), std::string::npos);
}

// Every curve's colour as a grey in print (its luma, 0 black to 1 white).
double PrintGrey(std::uint32_t rgb) {
  return (0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF)) /
         255.0;
}

TEST(ChartSvgTest, EachLegendStandsOverItsCurveAndEveryCurvePrintsDark) {
  // A curve along the band's top edge runs through where its name stands.
  ChartData data;
  data.ticks = 100;
  data.curves.push_back({ValueLabel::Ksi, 0, {}});
  data.curves.push_back({ValueLabel::Lt, 0, {}});
  for (long long t = 1; t <= data.ticks; ++t) {
    data.curves[0].values.push_back(t == 50 ? 0.0 : 1.0);
    data.curves[1].values.push_back(t == 50 ? 0.0 : 1.0);
  }
  const std::string svg = ChartSvg(data, {1, 100, 900, 600});
  std::size_t bands = 0;
  for (std::size_t at = svg.find("data-curve=\""); at != std::string::npos;
       at = svg.find("data-curve=\"", at + 1)) {
    ++bands;
    const std::size_t curve = svg.find("<polyline", at);
    const std::size_t next = svg.find("data-curve=\"", at + 1);
    const std::string band = svg.substr(at, next == std::string::npos ? next : next - at);
    // The legend's ground comes after the curve, and hides it: no curve crosses a name.
    const std::size_t ground = svg.find("fill=\"#FFFFFF\"", curve);
    ASSERT_NE(ground, std::string::npos);
    EXPECT_TRUE(next == std::string::npos || ground < next);
    EXPECT_EQ(band.find("fill-opacity"), std::string::npos);
  }
  EXPECT_EQ(bands, 2u);
  for (const ValueInfo& value : kValues) {
    EXPECT_LE(PrintGrey(CurveRgb(value.label)), 0.5) << value.name;
  }
}

TEST(ChartSvgTest, ABandWithNoValueInTheViewSaysSo) {
  const std::string all = ChartSvg(Line(50, 1, 50), {1, 50, 600, 400});
  EXPECT_EQ(Count(all, ">нет значений</text>"), 2);
  EXPECT_EQ(Count(all, "<polyline"), 0);
  // A view inside the gap says so too; a view outside it has none to shade.
  EXPECT_EQ(Count(ChartSvg(Line(360, 100, 119), {105, 110, 600, 400}), ">нет значений</text>"), 2);
  const std::string outside = ChartSvg(Line(360, 100, 119), {200, 300, 600, 400});
  EXPECT_EQ(Count(outside, ">нет значений</text>"), 0);
  EXPECT_EQ(Count(outside, "<rect x="), 2 * 2);
}

TEST(ChartSvgTest, ALongRunKeepsAFewPointsAPixelColumnAndItsPeaks) {
  ChartData data = Line(100000, 1, 0);
  data.curves[0].label = ValueLabel::Lt;  // a length: a jump is its motion, not a wrap
  data.curves[0].values[54321] = 1e9;     // one tick's peak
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

TEST(ChartSvgTest, AnAnglesCurveBreaksWhereItWrapsAndLtsDoesNot) {
  ChartData data;
  data.ticks = 40;
  data.curves.push_back({ValueLabel::Tetta, 0, {}});
  data.curves.push_back({ValueLabel::Lt, 0, {}});
  data.curves.push_back({ValueLabel::Psi, 0, {}});
  for (long long t = 1; t <= 40; ++t) {
    // Tetta jumps by pi at step 21, Psi passes pi and comes back at -pi, Lt jumps as far.
    const double step = 0.01 * static_cast<double>(t);
    data.curves[0].values.push_back(t <= 20 ? 1.4 + step : 1.4 + step - 3.141592653589793);
    data.curves[1].values.push_back(t <= 20 ? step : step - 3.141592653589793);
    data.curves[2].values.push_back(t <= 30 ? 2.9 + step : 2.9 + step - 6.283185307179586);
  }
  for (const int width : {1000, 200}) {  // a point a step, and many steps a pixel column
    const std::string svg = ChartSvg(data, {1, 40, width, 600});
    const auto band = [&](int i) {
      const std::size_t from = svg.find("data-curve=\"" + std::to_string(i) + "\"");
      return svg.substr(from, svg.find("</g>\n</g>", from) - from);
    };
    EXPECT_EQ(Count(band(0), "<polyline"), 2) << width;
    EXPECT_EQ(Count(band(1), "<polyline"), 1) << width;
    EXPECT_EQ(Count(band(2), "<polyline"), 2) << width;
  }
}

TEST(ChartSvgTest, ARangeNamesTheCurvesWithNoValueAndTheOthersAreDrawnThroughIt) {
  ChartData data = Line(100, 1, 0);
  for (long long t = 21; t <= 39; ++t) data.curves[1].values[static_cast<std::size_t>(t - 1)] = NAN;
  data.gaps.push_back({21, 39});
  const std::string svg = ChartSvg(data, {1, 100, 1000, 600});
  EXPECT_NE(svg.find(">dLt: нет значений на тактах 21–39</text>"), std::string::npos) << svg;
  EXPECT_EQ(Count(svg, "<polyline"), 1 + 2) << "Psi whole, dLt around the range";
  data.gaps = {{7, 7}};
  data.curves[1].values.assign(100, 1.0);
  data.curves[1].values[6] = INFINITY;
  EXPECT_NE(ChartSvg(data, {1, 100, 1000, 600}).find(">dLt: нет значений на такте 7</text>"),
            std::string::npos);
  EXPECT_EQ(GapText(data, {7, 7}), "dLt: нет значений на такте 7");
}

TEST(ChartSvgTest, NumbersAlongAnAxisAreNeverMinusZero) {
  ChartData data;
  data.ticks = 360;
  data.curves.push_back({ValueLabel::Ksi, 0, {}});
  for (int t = 1; t <= 360; ++t) data.curves[0].values.push_back(std::sin(t * 0.0174532925) * 0.7);
  const std::string svg = ChartSvg(data, {1, 360, 1000, 600});
  EXPECT_NE(svg.find(">0</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">-0</text>"), std::string::npos);
}

TEST(ChartSvgTest, TheTitleIsTextAsTypedCutToTheWidthAndWholeAsTheDocumentsTitle) {
  const ChartData data = Line(36, 1, 0);
  EXPECT_EQ(ChartSvg(data, {1, 36, 600, 400}).find("<title>"), std::string::npos)
      << "no title, none drawn";
  const std::string svg = ChartSvg(data, {1, 36, 600, 400}, "L1 < L2 & <b>");
  EXPECT_NE(svg.find("<title>L1 &lt; L2 &amp; &lt;b&gt;</title>"), std::string::npos);
  EXPECT_NE(svg.find(">L1 &lt; L2 &amp; &lt;b&gt;</text>"), std::string::npos);
  const std::string long_(3000, 'W');
  const std::string cut = ChartSvg(data, {1, 36, 600, 400}, long_);
  EXPECT_NE(cut.find("<title>" + long_ + "</title>"), std::string::npos);
  const std::size_t drawn = cut.find("W\u2026</text>");
  ASSERT_NE(drawn, std::string::npos);
  EXPECT_LE(
      ChartTextWidth(cut.substr(cut.rfind('>', drawn) + 1, drawn + 4 - cut.rfind('>', drawn) - 1),
                     kChartTitlePixels),
      600);
}

TEST(ChartSvgTest, ShownTextMakesControlsVisibleAndWhatNoDocumentHoldsAReplacement) {
  const std::pair<std::string, std::string> cases[] = {
      {"L1 < L2", "L1 < L2"},
      {"a\tb\x01\n\x7f", "a\u2409b\u2401\u240a\u2421"},
      {"Тримбол «кривошип»", "Тримбол «кривошип»"},
      {"\xc2\x85 \xef\xbf\xbe", "\ufffd \ufffd"},  // C1, U+FFFE
      {"\xff\xc3(\xe0\x80\x80\xed\xa0\x80",
       "\ufffd\ufffd(\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd"},  // no UTF-8
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},               // beyond the BMP stays
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ShownText(text), shown) << text;
}

}  // namespace
}  // namespace trimbol
