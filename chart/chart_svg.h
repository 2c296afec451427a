// A chart of a run as an SVG document, without Qt: one band per curve, each on its own axis
// with its unit, the ranges with no value shaded and named, the crank's ticks along the bottom.
// The page shows and downloads it, and trimbol-plot writes it and draws it to PNG and PDF, so
// every chart has one layout; the page's script finds the plot's place from the document's data
// attributes and reads the values from the chart data, so nothing is computed there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_data.h"
#include "texts/texts.h"

namespace trimbol {

// The curves' colours, one per value, 0xRRGGBB: apart from each other in print and on
// screen, for the common kinds of colour blindness (after Okabe and Ito).
std::uint32_t CurveRgb(ValueLabel label);
// The colour of the shaded ranges.
inline constexpr std::uint32_t kGapShadeRgb = 0xE6E6E6;

// Ticks first..last of the data (1-based, inclusive) on a chart of width x height pixels, its
// own texts in a language.
struct ChartView {
  long long first = 1;
  long long last = 1;
  int width = 0;
  int height = 0;
  texts::Language language = texts::kDefaultLanguage;
  // The axis along the bottom in seconds from the start, for data at a crank speed (rpm > 0):
  // tick k at k / (6 rpm) s. Otherwise, and by default, in ticks.
  bool seconds = false;
};

// The smallest and largest chart the page draws, in pixels.
inline constexpr int kChartMinSide = 200;
inline constexpr int kChartMaxSide = 4000;
// The sizes of the chart's text, in pixels.
inline constexpr double kChartTitlePixels = 16;
inline constexpr double kChartTextPixels = 12;

// The SVG document, with the title (plain text, none when empty) above the bands. Its root's
// data-left, data-right, data-first and data-last give where the view's first and last ticks lie
// across. A band whose curve has no finite value in the view says so. Long runs are drawn with
// at most four points a pixel column (its first, least, greatest and last value), so a chart of
// any length stays small and keeps every peak; an angle's curve breaks where it jumps by pi or
// more in one step (Tetta at its quadrant change, an angle passing +-pi).
std::string ChartSvg(const ChartData& data, ChartView view, std::string_view title = {});

// A text of the chart: its baseline starts, centres or ends at (x, y).
struct ChartText {
  enum class Anchor { Start, Middle, End };
  double x;
  double y;
  std::string text;  // UTF-8, as shown
  Anchor anchor;
  std::uint32_t rgb;
  double pixels;
};
// The same chart as an SVG document without its texts, and the texts: for a renderer that draws
// SVG text only as outlines, so that the texts can be drawn as text (a PDF's, to select and copy).
struct ChartDrawing {
  std::string svg;
  std::vector<ChartText> texts;
};
ChartDrawing ChartDrawingOf(const ChartData& data, ChartView view, std::string_view title = {});

// The least height at which a chart of so many curves has room for every band's name and curve
// (with a title, when titled): below it, names would run into the next band.
int ChartMinHeight(std::size_t curves, bool titled);

// A text as a chart shows it, in UTF-8: each control character as its visible picture (U+2400
// on), and what no document may hold (C1 controls, U+FFFE, U+FFFF, bytes that are no UTF-8) as
// U+FFFD, so any text is drawn and stored as typed.
std::string ShownText(std::string_view text);

// A text escaped for XML and HTML: & < > and " as entities.
std::string XmlEscaped(std::string_view text);

// What is written over a range with no value: the curves that have none there, and the ticks.
std::string GapText(const ChartData& data, const TickSpan& gap,
                    texts::Language language = texts::kDefaultLanguage);
// Written in place of the ranges' texts when they do not all fit.
std::string GapCountText(std::size_t gaps, texts::Language language = texts::kDefaultLanguage);

// The width of a text in the chart's font at a size, at least as wide as the fonts a viewer
// picks for it draw it (DejaVu Sans, Liberation Sans, Arial): what the layout keeps room for.
double ChartTextWidth(std::string_view text, double pixels);

}  // namespace trimbol
