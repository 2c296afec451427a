/*
 * Draws chart data as one SVG string, appended to from back to front: white ground, shaded gaps,
 * one band per curve with its own vertical scale, then the shared axis of ticks. The view is
 * clamped before anything else, and all later positions and indices are worked out from the
 * clamped values. Each band first finds the range of its finite values, which sets both its axis
 * numbers and the heights of its curve. Long runs are thinned to a few points per pixel column, so
 * the size of the output follows the width more than the number of ticks.
 */
#include "chart/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace trimbol {
namespace {

// Margins around the plot in SVG units. The left one holds the axis numbers, the bottom one the
// tick numbers and the title under them.
constexpr double kLeft = 84;
constexpr double kRight = 12;
constexpr double kTop = 6;
constexpr double kBottom = 40;
constexpr double kBandGap = 8;
constexpr double kFontPixels = 12;
constexpr double kCurveWidth = 1.5;
constexpr int kYTicks = 4;  // about this many values along a band's axis
constexpr int kXTicks = 8;
constexpr std::uint32_t kAxisRgb = 0x606060;
constexpr char kFonts[] = "DejaVu Sans, Liberation Sans, Arial, sans-serif";
constexpr char kNoValue[] = "нет значений";
constexpr char kTicksTitle[] = "такт (кривошип на 1° за такт)";

std::string Number(double v, int precision) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", precision, v);
  return text;
}

std::string Coordinate(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Colour(std::uint32_t rgb) {
  // Exactly "#", six digits and the terminator; the mask below keeps the number within six digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// 1, 2 or 5 times a power of ten: about `count` steps over the span.
double NiceStep(double span, int count) {
  // The span must be above zero for the logarithm. A span of 7 in 4 steps gives rough 1.75 and
  // step 2; a span of 30 gives 7.5, which is past 5, so the step is 10.
  const double rough = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : {1.0, 2.0, 5.0}) {
    if (m * power >= rough) return m * power;
  }
  return 10.0 * power;
}

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  // A new range has low above high and so counts as empty until a finite value is added.
  bool Empty() const { return !(low <= high); }
};

Range FiniteRange(const ChartCurve& curve, const ChartView& view) {
  Range r;
  for (long long t = view.first; t <= view.last; ++t) {
    // Ticks count from 1 and values from 0. Each curve must hold a value for every tick up to
    // view.last.
    const double v = curve.values[static_cast<std::size_t>(t - 1)];
    if (!std::isfinite(v)) continue;
    r.low = std::min(r.low, v);
    r.high = std::max(r.high, v);
  }
  if (r.Empty()) return r;
  // A flat curve gets room above and below; a wide one a little margin.
  const double span = r.high - r.low;
  // The height is never left at zero, since it is divided by later. Values 0..10 become
  // -0.5..10.5, a flat 3 becomes 2..4, and a flat 50 becomes 45..55.
  const double pad = span > 0 ? span * 0.05 : std::max(std::fabs(r.low) * 0.1, 1.0);
  return {r.low - pad, r.high + pad};
}

void Text(std::string& svg, double x, double y, const std::string& text, const char* anchor,
          std::uint32_t rgb) {
  // The text goes in unescaped, so callers must pass none with markup characters. y is the
  // baseline of the letters, not their top.
  svg += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" + anchor +
         "\" fill=\"" + Colour(rgb) + "\">" + text + "</text>\n";
}

// The curve's points in the view as polylines, one per run of finite values, at most the
// least and the greatest value of each pixel column.
void Curve(std::string& svg, const ChartCurve& curve, const ChartView& view, double left,
           double right, double top, double bottom, Range range) {
  // A view of one tick has no distance to divide by; the 1 puts that tick at the left edge.
  const double across = (right - left) / static_cast<double>(std::max(1LL, view.last - view.first));
  const auto x = [&](long long t) { return left + static_cast<double>(t - view.first) * across; };
  // SVG's y grows downwards, so the low end of the range lies at the bottom.
  const auto y = [&](double v) {
    return bottom - (v - range.low) / (range.high - range.low) * (bottom - top);
  };
  std::string points;
  // Does nothing when no points are waiting, so several missing values in a row write no empty
  // polylines.
  const auto endRun = [&] {
    if (points.empty()) return;
    svg += "<polyline points=\"" + points + "\"/>\n";
    points.clear();
  };
  const auto point = [&](double px, double v) {
    if (!points.empty()) points += ' ';
    points += Coordinate(px) + "," + Coordinate(y(v));
  };
  long long t = view.first;
  while (t <= view.last) {
    // The ticks of one pixel column, split where a value is missing.
    const long long column = static_cast<long long>(std::floor(x(t) - left));
    // Finds the last tick whose x falls in the same whole pixel. With ticks 0.25 apart, offsets 0,
    // 0.25, 0.5 and 0.75 share column 0 and are handled together.
    long long end = t;
    while (end + 1 <= view.last && static_cast<long long>(std::floor(x(end + 1) - left)) == column)
      ++end;
    long long u = t;
    while (u <= end) {
      const double v = curve.values[static_cast<std::size_t>(u - 1)];
      // A missing value breaks the line even inside a column. Columns with no missing value
      // between them keep adding to the same polyline.
      if (!std::isfinite(v)) {
        endRun();
        ++u;
        continue;
      }
      long long runEnd = u;
      long long lowAt = u;
      long long highAt = u;
      // Index runEnd is the tick after runEnd, so this looks one tick ahead before stepping onto
      // it.
      while (runEnd + 1 <= end && std::isfinite(curve.values[static_cast<std::size_t>(runEnd)])) {
        ++runEnd;
        const double w = curve.values[static_cast<std::size_t>(runEnd - 1)];
        if (w < curve.values[static_cast<std::size_t>(lowAt - 1)]) lowAt = runEnd;
        if (w > curve.values[static_cast<std::size_t>(highAt - 1)]) highAt = runEnd;
      }
      if (runEnd == u) {
        point(x(u), v);
      } else {
        // First, the two extremes in the order they occur, and last: spikes survive and the line
        // never runs backwards. Values 2, 9, 3, 1, 4 at ticks 5..9 keep ticks 5, 6, 8 and 9. A
        // tick may repeat when an extreme is also an end, which only adds a point in the same
        // place.
        for (const long long at : {u, std::min(lowAt, highAt), std::max(lowAt, highAt), runEnd}) {
          point(x(at), curve.values[static_cast<std::size_t>(at - 1)]);
        }
      }
      u = runEnd + 1;
    }
    t = end + 1;
  }
  // The loop closes a line only at a missing value, so the last one is still waiting here.
  endRun();
}

}  // namespace

// The label's number is the index, so a further ValueLabel needs its own entry here. A value and
// its derivatives share a colour and differ by their dashes.
std::uint32_t CurveRgb(ValueLabel label) {
  static constexpr std::uint32_t kColours[] = {0x000000, 0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7};
  return kColours[static_cast<std::size_t>(label)];
}

std::string ChartSvg(const ChartData& data, ChartView view) {
  view.width = std::clamp(view.width, kChartMinSide, kChartMaxSide);
  view.height = std::clamp(view.height, kChartMinSide, kChartMaxSide);
  // first is settled before last, which uses it as its lower bound. With 360 ticks, a view of
  // 400..500 becomes 360..360. The inner max keeps the upper bound from falling below 1 when there
  // are no ticks.
  view.first = std::clamp(view.first, 1LL, std::max(1LL, data.ticks));
  view.last = std::clamp(view.last, view.first, std::max(1LL, data.ticks));
  const double width = view.width;
  const double height = view.height;
  const double left = kLeft;
  const double right = width - kRight;
  const double plotBottom = height - kBottom;

  // The data- attributes carry the plot's edges and the clamped tick range, enough to turn an x
  // position back into a tick.
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(view.width) +
      "\" height=\"" + std::to_string(view.height) + "\" viewBox=\"0 0 " +
      std::to_string(view.width) + " " + std::to_string(view.height) + "\" font-family=\"" +
      kFonts + "\" font-size=\"" + Number(kFontPixels, 3) + "\" data-left=\"" + Coordinate(left) +
      "\" data-right=\"" + Coordinate(right) + "\" data-first=\"" + std::to_string(view.first) +
      "\" data-last=\"" + std::to_string(view.last) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
  const double across = (right - left) / static_cast<double>(std::max(1LL, view.last - view.first));
  // The same mapping as in Curve; the two must change together, or the shading and axis would
  // drift from the curves.
  const auto x = [&](double t) { return left + (t - static_cast<double>(view.first)) * across; };

  // The ranges with no value, across every band.
  svg += "<g fill=\"" + Colour(kGapShadeRgb) + "\">\n";
  for (const TickSpan& gap : data.gaps) {
    if (gap.last < view.first || gap.first > view.last) continue;
    // A gap reaches half a tick to each side, so a single missing tick 5 covers 4.5..5.5, cut off
    // at the plot's edges.
    const double from = std::max(left, x(static_cast<double>(gap.first) - 0.5));
    const double to = std::min(right, x(static_cast<double>(gap.last) + 0.5));
    // At least one unit wide, so that a short gap in a long run can still be seen.
    svg += "<rect x=\"" + Coordinate(from) + "\" y=\"" + Coordinate(kTop) + "\" width=\"" +
           Coordinate(std::max(1.0, to - from)) + "\" height=\"" + Coordinate(plotBottom - kTop) +
           "\"/>\n";
  }
  svg += "</g>\n";

  // With no curves this still counts one band, which avoids dividing by zero; the loop then draws
  // none.
  const std::size_t bands = std::max<std::size_t>(1, data.curves.size());
  const double bandHeight = (plotBottom - kTop) / static_cast<double>(bands);
  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    const ChartCurve& curve = data.curves[i];
    // The space between bands is taken from the top of each. At height 446 two curves get 200
    // each: 14..206 and 214..406.
    const double top = kTop + bandHeight * static_cast<double>(i) + kBandGap;
    const double bottom = kTop + bandHeight * static_cast<double>(i + 1);
    const std::uint32_t rgb = CurveRgb(curve.label);
    const ChartQuantity quantity{curve.label, curve.order};
    svg += "<g data-curve=\"" + std::to_string(i) + "\" data-top=\"" + Coordinate(top) +
           "\" data-bottom=\"" + Coordinate(bottom) + "\">\n";
    svg += "<rect x=\"" + Coordinate(left) + "\" y=\"" + Coordinate(top) + "\" width=\"" +
           Coordinate(right - left) + "\" height=\"" + Coordinate(bottom - top) +
           "\" fill=\"none\" stroke=\"" + Colour(kAxisRgb) + "\"/>\n";
    Text(svg, left + 4, top + kFontPixels + 1,
         QuantityName(quantity) + ", " + QuantityUnit(quantity), "start", rgb);
    const Range range = FiniteRange(curve, view);
    // An empty range has infinite ends and cannot be scaled, so the band gets its message, closes
    // its group and skips the axis and curve.
    if (range.Empty()) {
      Text(svg, (left + right) / 2, (top + bottom) / 2 + kFontPixels / 2, kNoValue, "middle",
           kAxisRgb);
      svg += "</g>\n";
      continue;
    }
    const double step = NiceStep(range.high - range.low, kYTicks);
    // Starts at the first multiple of the step inside the range. For -0.5..10.5 the step is 5 and
    // the marks are 0, 5 and 10.
    for (double v = std::ceil(range.low / step) * step; v <= range.high; v += step) {
      const double y = bottom - (v - range.low) / (range.high - range.low) * (bottom - top);
      svg += "<line x1=\"" + Coordinate(left - 4) + "\" y1=\"" + Coordinate(y) + "\" x2=\"" +
             Coordinate(left) + "\" y2=\"" + Coordinate(y) + "\" stroke=\"" + Colour(kAxisRgb) +
             "\"/>\n";
      // Repeated adding can leave a tiny remainder, or a minus sign, where zero is meant; anything
      // within half a step of zero is written as 0.
      Text(svg, left - 6, y + kFontPixels / 3, Number(std::fabs(v) < step / 2 ? 0.0 : v, 6), "end",
           kAxisRgb);
    }
    svg += "<g fill=\"none\" stroke=\"" + Colour(rgb) + "\" stroke-width=\"" +
           Number(kCurveWidth, 3) + "\" stroke-linejoin=\"round\"";
    if (curve.order == 1) svg += " stroke-dasharray=\"6 3\"";
    if (curve.order == 2) svg += " stroke-dasharray=\"2 2\"";
    svg += ">\n";
    Curve(svg, curve, view, left, right, top, bottom, range);
    svg += "</g>\n</g>\n";
  }

  // The ticks along the bottom.
  const double span = static_cast<double>(view.last - view.first);
  // Never below 1, as there is nothing between two ticks. A view of 1..360 gives step 50 and marks
  // at 50, 100 and on to 350.
  const double step = span > 0 ? std::max(1.0, NiceStep(span, kXTicks)) : 1.0;
  for (double t = std::ceil(static_cast<double>(view.first) / step) * step;
       t <= static_cast<double>(view.last); t += step) {
    svg += "<line x1=\"" + Coordinate(x(t)) + "\" y1=\"" + Coordinate(plotBottom) + "\" x2=\"" +
           Coordinate(x(t)) + "\" y2=\"" + Coordinate(plotBottom + 4) + "\" stroke=\"" +
           Colour(kAxisRgb) + "\"/>\n";
    // 15 digits keep large tick numbers whole; with 6, a million would be written as 1e+06.
    Text(svg, x(t), plotBottom + 4 + kFontPixels, Number(t, 15), "middle", kAxisRgb);
  }
  Text(svg, (left + right) / 2, height - 6, kTicksTitle, "middle", kAxisRgb);
  svg += "</svg>\n";
  return svg;
}

}  // namespace trimbol
