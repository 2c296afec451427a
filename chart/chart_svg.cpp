#include "chart/chart_svg.h"

#include "mechanism/constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace trimbol {
namespace {

constexpr double kLeft = 84;  // at least, and wider for wider values along an axis
constexpr double kRight = 12;
constexpr double kTop = 6;
constexpr double kBottom = 40;
constexpr double kBandGap = 8;
// A band's least height: its name and a curve under it.
constexpr double kMinBandPitch = kBandGap + kChartTextPixels + 14;
constexpr double kFontPixels = kChartTextPixels;
constexpr double kTitleRow = kChartTitlePixels + 10;
constexpr double kGapRow = kFontPixels + 6;
constexpr double kCurveWidth = 1.5;
constexpr double kLegendLine = 28;  // the piece of each curve's line before its name
constexpr int kYTicks = 6;          // at most this many values along a band's axis
constexpr int kXTicks = 8;
constexpr double kXTickRoom = 70;  // pixels at least between the ticks' numbers
constexpr std::uint32_t kAxisRgb = 0x606060;
constexpr double kSecondsPerMinute = 60;
constexpr double kDegreesPerTurn = 360;
// The axis's last number is kept when the sum of its steps lands a rounding past it.
constexpr double kRoundingSlack = 1e-12;
// A step's multiple written to 12 digits: 0.3, not 0.30000000000000004.
constexpr int kAxisDigits = 12;
constexpr std::uint32_t kTitleRgb = 0x000000;
constexpr char kEllipsis[] = "\u2026";
// Each curve its own line, for a chart printed in black and white: by its place in the chart.
constexpr const char* kDashes[] = {"",    "8 3",          "2 2", "8 3 2 3",     "14 4",
                                   "4 4", "14 3 3 3",     "2 5", "8 2 2 2 2 2", "20 4",
                                   "6 6", "14 3 2 3 2 3", "1 3"};
// A step of an angle by more than this is a wrap or a jump of the motion, never its movement
// within one degree of the crank: the curve breaks there.
constexpr double kWrapJump = 1.5707963267948966;  // pi / 2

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

// A unit with its squares as a superscript two: "rad/s²", not "rad/s^2".
std::string Superscripts(std::string unit) {
  for (std::size_t at = unit.find("^2"); at != std::string::npos; at = unit.find("^2", at)) {
    unit.replace(at, 2, "\u00B2");
  }
  return unit;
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

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

// A text element, or with texts given, the text kept there in its place instead.
void Text(std::string& svg, std::vector<ChartText>* texts, double x, double y,
          std::string_view text, ChartText::Anchor anchor, std::uint32_t rgb,
          double pixels = kFontPixels) {
  if (texts != nullptr) {
    texts->push_back({x, y, std::string(text), anchor, rgb, pixels});
    return;
  }
  constexpr const char* kAnchors[] = {"start", "middle", "end"};  // in the order of Anchor
  svg += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" text-anchor=\"" +
         kAnchors[static_cast<int>(anchor)] + "\" fill=\"" + Colour(rgb) + "\"";
  if (pixels != kFontPixels) svg += " font-size=\"" + Number(pixels, 3) + "\"";
  svg += ">" + XmlEscaped(text) + "</text>\n";
}

// The code points of UTF-8 text; each byte that starts no valid sequence as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      valid = (byte(i + static_cast<std::size_t>(k)) & 0xC0) == 0x80;
      c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no text either.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kLeast[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)) valid = false;
    points.push_back(valid ? c : 0xFFFD);
    i += valid ? static_cast<std::size_t>(length) : 1;
  }
  return points;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A code point's advance in em, at least the widest of the fonts the chart names.
double Advance(char32_t c) {
  if (c >= '0' && c <= '9') return 0.64;
  if (c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == '|' ||
      c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '!')
    return 0.4;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '@' || c == '%') return 1.0;
  if (c >= 'A' && c <= 'Z') return 0.8;
  if (c < 0x80) return 0.66;
  // Cyrillic and the rest: the wide letters as wide as an em.
  for (const char32_t wide : {U'ж', U'ш', U'щ', U'ю', U'ы', U'м', U'Ж', U'Ш', U'Щ', U'Ю', U'Ы',
                              U'М', U'Ф', U'ф', U'—', U'…'}) {
    if (c == wide) return 1.05;
  }
  return 0.8;
}

// The text cut to fit the width, with an ellipsis where it was cut.
std::string Elided(std::string_view text, double width, double pixels) {
  if (ChartTextWidth(text, pixels) <= width) return std::string(text);
  std::string out;
  double used = Advance(U'…') * pixels;
  for (const char32_t c : CodePoints(text)) {
    used += Advance(c) * pixels;
    if (used > width) break;
    AppendUtf8(out, c);
  }
  return out + kEllipsis;
}

// The numbers along a band's axis: where they go and their texts.
struct AxisTicks {
  std::vector<double> values;
  std::vector<std::string> texts;
};

// The curve's points in the view as polylines, one per run of finite values, at most the
// least and the greatest value of each pixel column.
void Curve(std::string& svg, const ChartCurve& curve, const ChartView& view, double left,
           double right, double top, double bottom, Range range) {
  const bool wraps = curve.order == 0 && Value(curve.label).angle;
  const auto value = [&](long long t) { return curve.values[static_cast<std::size_t>(t - 1)]; };
  // Tick t continues the line from t - 1: both have values and no jump lies between them.
  const auto joined = [&](long long t) {
    return t > view.first && std::isfinite(value(t)) && std::isfinite(value(t - 1)) &&
           !(wraps && std::fabs(value(t) - value(t - 1)) > kWrapJump);
  };
  const double across = (right - left) / static_cast<double>(std::max(1LL, view.last - view.first));
  const auto x = [&](long long t) { return left + static_cast<double>(t - view.first) * across; };
  const auto y = [&](double v) {
    return bottom - (v - range.low) / (range.high - range.low) * (bottom - top);
  };
  std::string points;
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
    long long end = t;
    while (end + 1 <= view.last && static_cast<long long>(std::floor(x(end + 1) - left)) == column)
      ++end;
    long long u = t;
    while (u <= end) {
      const double v = value(u);
      if (!std::isfinite(v)) {
        endRun();
        ++u;
        continue;
      }
      if (!joined(u)) endRun();
      long long runEnd = u;
      long long lowAt = u;
      long long highAt = u;
      while (runEnd + 1 <= end && joined(runEnd + 1)) {
        ++runEnd;
        const double w = curve.values[static_cast<std::size_t>(runEnd - 1)];
        if (w < curve.values[static_cast<std::size_t>(lowAt - 1)]) lowAt = runEnd;
        if (w > curve.values[static_cast<std::size_t>(highAt - 1)]) highAt = runEnd;
      }
      if (runEnd == u) {
        point(x(u), v);
      } else {
        for (const long long at : {u, std::min(lowAt, highAt), std::max(lowAt, highAt), runEnd}) {
          point(x(at), curve.values[static_cast<std::size_t>(at - 1)]);
        }
      }
      u = runEnd + 1;
    }
    t = end + 1;
  }
  endRun();
}

// The values along a band's axis: a round step, the finest whose numbers stand apart (at least
// two where the band has room for two), each number wholly inside the band so that none reaches
// into the next, never "-0".
AxisTicks BandTicks(Range range, double top, double bottom) {
  const double span = range.high - range.low;
  const auto y = [&](double v) { return bottom - (v - range.low) / span * (bottom - top); };
  AxisTicks best;
  for (int count = kYTicks; count >= 1; --count) {
    const double step = NiceStep(span, count);
    if (step / span * (bottom - top) < 1.5 * kFontPixels) continue;  // too close together
    AxisTicks ticks;
    for (double v = std::ceil(range.low / step) * step; v <= range.high; v += step) {
      const double at = y(v);
      if (at - 0.45 * kFontPixels < top || at + 0.6 * kFontPixels > bottom) continue;
      ticks.values.push_back(v);
      ticks.texts.push_back(Number(std::fabs(v) < step / 2 ? 0.0 : v, 6));
    }
    if (ticks.values.size() >= 2) return ticks;
    if (best.values.empty()) best = std::move(ticks);
  }
  return best;
}

}  // namespace

std::uint32_t CurveRgb(ValueLabel label) {
  // Indexed by the value: a value without its colour would read past the list. Okabe and Ito's,
  // with their reddish purple (0xCC79A7) darkened to print as dark a grey as the others: no
  // more than half-way to white.
  static constexpr std::uint32_t kColours[] = {0x000000, 0x0072B2, 0xD55E00, 0x009E73, 0xA8508A};
  static_assert(std::size(kColours) == kValueCount, "a curve colour for every value");
  return kColours[static_cast<std::size_t>(label)];
}

double ChartTextWidth(std::string_view text, double pixels) {
  double width = 0;
  for (const char32_t c : CodePoints(text)) width += Advance(c);
  return width * pixels;
}

std::string ShownText(std::string_view text) {
  std::string shown;
  for (const char32_t c : CodePoints(text)) {
    if (c < 0x20) {
      AppendUtf8(shown, 0x2400 + c);  // SYMBOL FOR NULL and on
    } else if (c == 0x7F) {
      AppendUtf8(shown, 0x2421);  // SYMBOL FOR DELETE
    } else if ((c >= 0x80 && c < 0xA0) || c == 0xFFFE || c == 0xFFFF) {
      AppendUtf8(shown, 0xFFFD);
    } else {
      AppendUtf8(shown, c);
    }
  }
  return shown;
}

std::string GapText(const ChartData& data, const TickSpan& gap, texts::Language language) {
  std::string names;
  for (const ChartCurve& curve : data.curves) {
    bool missing = false;
    for (long long t = gap.first; t <= gap.last && !missing; ++t) {
      missing = !std::isfinite(curve.values[static_cast<std::size_t>(t - 1)]);
    }
    if (missing)
      names.append(names.empty() ? "" : ", ").append(QuantityName({curve.label, curve.order}));
  }
  if (gap.first == gap.last) {
    return texts::Filled(texts::TextOf(texts::TextId::ChartGapAtTick, language),
                         {{"names", names}, {"tick", std::to_string(gap.first)}});
  }
  return texts::Filled(
      texts::TextOf(texts::TextId::ChartGapAtTicks, language),
      {{"names", names}, {"first", std::to_string(gap.first)}, {"last", std::to_string(gap.last)}});
}

std::string GapCountText(std::size_t gaps, texts::Language language) {
  return texts::Filled(texts::TextOf(texts::TextId::ChartGapCount, language),
                       {{"count", std::to_string(gaps)}});
}

int ChartMinHeight(std::size_t curves, bool titled) {
  return static_cast<int>(
      std::ceil(kTop + (titled ? kTitleRow : 0) + kGapRow +
                static_cast<double>(std::max<std::size_t>(1, curves)) * kMinBandPitch + kBottom));
}

namespace {

// The chart as SVG; with texts given, its texts go there instead of into the document.
std::string ChartDocument(const ChartData& data, ChartView view, std::string_view title,
                          std::vector<ChartText>* texts) {
  view.width = std::clamp(view.width, kChartMinSide, kChartMaxSide);
  view.height = std::clamp(view.height, kChartMinSide, kChartMaxSide);
  view.first = std::clamp(view.first, 1LL, std::max(1LL, data.ticks));
  view.last = std::clamp(view.last, view.first, std::max(1LL, data.ticks));
  const double width = view.width;
  const double height = view.height;
  const std::string shownTitle = ShownText(title);
  const double titleRow = shownTitle.empty() ? 0 : kTitleRow;
  // The ranges with no value in the view: named in a row of their own above the bands, unless
  // the view has no value at all (each band says so).
  std::vector<TickSpan> gaps;
  for (const TickSpan& gap : data.gaps) {
    if (gap.last < view.first || gap.first > view.last) continue;
    gaps.push_back({std::max(gap.first, view.first), std::min(gap.last, view.last)});
  }
  const bool gapsNamed = !gaps.empty() && !(gaps.size() == 1 && gaps[0].first == view.first &&
                                            gaps[0].last == view.last);
  const double plotTop = kTop + titleRow + (gapsNamed ? kGapRow : 0);
  const double plotBottom = height - kBottom;
  const std::size_t bands = std::max<std::size_t>(1, data.curves.size());
  const double bandHeight = (plotBottom - plotTop) / static_cast<double>(bands);
  const auto bandTop = [&](std::size_t i) {
    return plotTop + bandHeight * static_cast<double>(i) + kBandGap;
  };
  const auto bandBottom = [&](std::size_t i) {
    return plotTop + bandHeight * static_cast<double>(i + 1);
  };

  // Each band's range and numbers first: the widest number sets the left margin.
  std::vector<Range> ranges;
  std::vector<AxisTicks> axes;
  double left = kLeft;
  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    ranges.push_back(FiniteRange(data.curves[i], view));
    axes.push_back(ranges.back().Empty() ? AxisTicks{}
                                         : BandTicks(ranges.back(), bandTop(i), bandBottom(i)));
    for (const std::string& text : axes.back().texts) {
      left = std::max(left, ChartTextWidth(text, kFontPixels) + 10);
    }
  }
  left = std::min(left, width / 2);
  const double right = width - kRight;

  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(view.width) +
      "\" height=\"" + std::to_string(view.height) + "\" viewBox=\"0 0 " +
      std::to_string(view.width) + " " + std::to_string(view.height) + "\" font-family=\"" +
      kTextFonts + "\" font-size=\"" + Number(kFontPixels, 3) + "\" data-left=\"" +
      Coordinate(left) + "\" data-right=\"" + Coordinate(right) + "\" data-first=\"" +
      std::to_string(view.first) + "\" data-last=\"" + std::to_string(view.last) + "\">\n";
  if (!shownTitle.empty()) svg += "<title>" + XmlEscaped(shownTitle) + "</title>\n";
  svg += "<rect width=\"" + std::to_string(view.width) + "\" height=\"" +
         std::to_string(view.height) + "\" fill=\"#FFFFFF\"/>\n";
  if (!shownTitle.empty()) {
    Text(svg, texts, width / 2, kTop + kChartTitlePixels,
         Elided(shownTitle, width - 2 * kRight, kChartTitlePixels), ChartText::Anchor::Middle,
         kTitleRgb, kChartTitlePixels);
  }
  const double across = (right - left) / static_cast<double>(std::max(1LL, view.last - view.first));
  const auto x = [&](double t) { return left + (t - static_cast<double>(view.first)) * across; };

  // The ranges with no value, across every band; the curves that have values there are drawn
  // over them.
  svg += "<g fill=\"" + Colour(kGapShadeRgb) + "\">\n";
  for (const TickSpan& gap : gaps) {
    const double from = std::max(left, x(static_cast<double>(gap.first) - 0.5));
    const double to = std::min(right, x(static_cast<double>(gap.last) + 0.5));
    svg += "<rect x=\"" + Coordinate(from) + "\" y=\"" + Coordinate(plotTop) + "\" width=\"" +
           Coordinate(std::max(1.0, to - from)) + "\" height=\"" +
           Coordinate(plotBottom - plotTop) + "\"/>\n";
  }
  svg += "</g>\n";
  // Each range's text from its start (or just after the text before it, while that is still
  // over the range), left to right; when one cannot be placed so, a count stands for them all.
  if (gapsNamed) {
    const double y = kTop + titleRow + kFontPixels;
    std::vector<std::pair<double, std::string>> placed;
    double end = -std::numeric_limits<double>::infinity();
    for (const TickSpan& gap : gaps) {
      std::string text = GapText(data, gap, view.language);
      const double textWidth = ChartTextWidth(text, kFontPixels);
      const double from = std::max(left, x(static_cast<double>(gap.first) - 0.5));
      const double to = std::min(right, x(static_cast<double>(gap.last) + 0.5));
      const double at = std::max(from, end + kFontPixels);
      if (at > to || at + textWidth > right) {
        placed.clear();
        break;
      }
      placed.emplace_back(at, std::move(text));
      end = at + textWidth;
    }
    if (placed.empty()) {
      const std::string count =
          Elided(GapCountText(gaps.size(), view.language), width - 2 * kRight, kFontPixels);
      placed.emplace_back(
          std::max(kRight, std::min(left, right - ChartTextWidth(count, kFontPixels))), count);
    }
    for (const auto& [at, text] : placed)
      Text(svg, texts, at, y, text, ChartText::Anchor::Start, kAxisRgb);
  }

  for (std::size_t i = 0; i < data.curves.size(); ++i) {
    const ChartCurve& curve = data.curves[i];
    const double top = bandTop(i);
    const double bottom = bandBottom(i);
    const std::uint32_t rgb = CurveRgb(curve.label);
    const ChartQuantity quantity{curve.label, curve.order};
    const char* dash = kDashes[i % std::size(kDashes)];
    const std::string stroke =
        "stroke=\"" + Colour(rgb) + "\" stroke-width=\"" + Number(kCurveWidth, 3) + "\"" +
        (*dash != '\0' ? std::string(" stroke-dasharray=\"") + dash + "\"" : std::string());
    svg += "<g data-curve=\"" + std::to_string(i) + "\" data-top=\"" + Coordinate(top) +
           "\" data-bottom=\"" + Coordinate(bottom) + "\">\n";
    svg += "<rect x=\"" + Coordinate(left) + "\" y=\"" + Coordinate(top) + "\" width=\"" +
           Coordinate(right - left) + "\" height=\"" + Coordinate(bottom - top) +
           "\" fill=\"none\" stroke=\"" + Colour(kAxisRgb) + "\"/>\n";
    // The name after a piece of the curve's own line, as a legend, over the curve on a ground
    // of its own, so that no curve crosses it.
    const double nameY = top + kFontPixels + 1;
    const std::string name =
        QuantityName(quantity) + ", " +
        Superscripts(texts::ShownUnit(QuantityUnit(quantity, data.rpm > 0 ? DerivativeVariable::Time
                                                                          : DerivativeVariable::Fi),
                                      view.language));
    const auto legend = [&] {
      svg += "<g>\n<rect x=\"" + Coordinate(left + 1) + "\" y=\"" + Coordinate(top + 1) +
             "\" width=\"" +
             Coordinate(
                 std::min(right - left - 2, 10 + kLegendLine + ChartTextWidth(name, kFontPixels))) +
             "\" height=\"" + Coordinate(kFontPixels + 4) + "\" fill=\"#FFFFFF\"/>\n";
      svg += "<line x1=\"" + Coordinate(left + 4) + "\" y1=\"" +
             Coordinate(nameY - kFontPixels / 3) + "\" x2=\"" + Coordinate(left + 4 + kLegendLine) +
             "\" y2=\"" + Coordinate(nameY - kFontPixels / 3) + "\" " + stroke + "/>\n";
      Text(svg, texts, left + 8 + kLegendLine, nameY,
           Elided(name, right - left - 12 - kLegendLine, kFontPixels), ChartText::Anchor::Start,
           rgb);
      svg += "</g>\n";
    };
    const Range range = ranges[i];
    if (range.Empty()) {
      Text(svg, texts, (left + right) / 2, (top + bottom) / 2 + kFontPixels / 2,
           texts::TextOf(texts::TextId::ChartNoValue, view.language), ChartText::Anchor::Middle,
           kAxisRgb);
      legend();
      svg += "</g>\n";
      continue;
    }
    for (std::size_t k = 0; k < axes[i].values.size(); ++k) {
      const double v = axes[i].values[k];
      const double y = bottom - (v - range.low) / (range.high - range.low) * (bottom - top);
      svg += "<line x1=\"" + Coordinate(left - 4) + "\" y1=\"" + Coordinate(y) + "\" x2=\"" +
             Coordinate(left) + "\" y2=\"" + Coordinate(y) + "\" stroke=\"" + Colour(kAxisRgb) +
             "\"/>\n";
      Text(svg, texts, left - 6, y + kFontPixels / 3, axes[i].texts[k], ChartText::Anchor::End,
           kAxisRgb);
    }
    svg += "<g fill=\"none\" " + stroke + " stroke-linejoin=\"round\">\n";
    Curve(svg, curve, view, left, right, top, bottom, range);
    svg += "</g>\n";
    legend();
    svg += "</g>\n";
  }

  // The ticks along the bottom, as many as have room for their numbers: in ticks, or in
  // seconds at the crank's speed.
  const bool seconds = view.seconds && data.rpm > 0;
  const double unit = seconds ? kSecondsPerMinute / (data.rpm * kDegreesPerTurn) : 1.0;
  const double span = static_cast<double>(view.last - view.first) * unit;
  const int xTicks = std::clamp(static_cast<int>((right - left) / kXTickRoom), 1, kXTicks);
  const double step =
      span > 0 ? (seconds ? NiceStep(span, xTicks) : std::max(1.0, NiceStep(span, xTicks))) : 1.0;
  const double firstAt = static_cast<double>(view.first) * unit;
  const double lastAt = static_cast<double>(view.last) * unit;
  for (double k = std::ceil(firstAt / step); k * step <= lastAt * (1 + kRoundingSlack); ++k) {
    const double t = k * step / unit;
    svg += "<line x1=\"" + Coordinate(x(t)) + "\" y1=\"" + Coordinate(plotBottom) + "\" x2=\"" +
           Coordinate(x(t)) + "\" y2=\"" + Coordinate(plotBottom + 4) + "\" stroke=\"" +
           Colour(kAxisRgb) + "\"/>\n";
    Text(svg, texts, x(t), plotBottom + 4 + kFontPixels, Number(k * step, kAxisDigits),
         ChartText::Anchor::Middle, kAxisRgb);
  }
  // Under the plot's middle, or as near it as the chart's edges let it be.
  const std::string ticksTitle = Elided(
      texts::TextOf(seconds ? texts::TextId::ChartSecondsTitle : texts::TextId::ChartTicksTitle,
                    view.language),
      width - 2 * kRight, kFontPixels);
  const double half = ChartTextWidth(ticksTitle, kFontPixels) / 2;
  Text(
      svg, texts,
      std::clamp((left + right) / 2, kRight + half, std::max(kRight + half, width - kRight - half)),
      height - 6, ticksTitle, ChartText::Anchor::Middle, kAxisRgb);
  svg += "</svg>\n";
  return svg;
}

}  // namespace

std::string ChartSvg(const ChartData& data, ChartView view, std::string_view title) {
  return ChartDocument(data, view, title, nullptr);
}

ChartDrawing ChartDrawingOf(const ChartData& data, ChartView view, std::string_view title) {
  ChartDrawing drawing;
  drawing.svg = ChartDocument(data, view, title, &drawing.texts);
  return drawing;
}

}  // namespace trimbol
