// The page's analysis, a module of its own that loads when the analysis is first opened: the
// table as trimbol-table prints it, the charts from the chart data trimbol-plot uses and a
// revolution's GIF as trimbol-render makes it, for the fields' texts the page hands in. The
// GIF's frames are drawn by the page's WebGL (as the panel is) and coded here.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_svg.h"
#include "manual/program_limits.h"
#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/shortest_text.h"
#include "mechanism/summary_text.h"
#include "mechanism/table_rows.h"
#include "mechanism/text_tick_io.h"
#include "mechanism/value_text.h"
#include "output/gif_writer.h"
#include "render/line_vertices.h"
#include "render/picture_labels.h"
#include "render/picture_run.h"
#include "render/picture_style.h"
#include "render/svg_scene.h"
#include "texts/texts.h"
#include "web/vertex_layout.h"

namespace {

// The largest GIF the page makes: its frames are held three times over (drawn, previous,
// read back), and a phone has little memory.
constexpr int kGifMaxSide = 2048;
// The view scale the pictures are drawn at, as trimbol-render draws them by default.
const std::string kPictureScale = std::to_string(trimbol::kDesignViewScale);

trimbol::ParameterTexts pageFields = trimbol::DesignParameterTexts();
std::string pageSeparator = ".";

const trimbol::ParameterTexts& PageFields() {
  return pageFields;
}
const std::string& PageSeparator() {
  return pageSeparator;
}

// The last text handed out; valid until the next call that hands out one.
std::string handed;

const char* Hand(std::string made) {
  handed = std::move(made);
  return handed.c_str();
}

// A table of trimbol-table's rows for the fields, held as the text of the first three
// revolutions: from the third revolution on every tick repeats the one a revolution before
// (AnimationTicks), so a table of any length takes three revolutions' work, and its size is
// known before it is written out.
class KeptTable {
 public:
  static constexpr long long kKept = 3 * trimbol::kStepsPerRevolution;

  KeptTable(long long ticks, bool derivatives, double rpm, trimbol::TableFormat format)
      : ticks_(ticks) {
    trimbol::TableRows rows(PageFields(), derivatives, rpm, format);
    header_ = rows.Header();
    const long long kept = std::min(ticks, kKept);
    ends_.reserve(static_cast<std::size_t>(kept));
    for (long long i = 0; i < kept; ++i) {
      rows.AppendRow(text_);
      ends_.push_back(text_.size());
    }
  }

  long long Ticks() const { return ticks_; }
  const std::string& Header() const { return header_; }
  // Row tick (1-based), with its line end.
  std::string_view Row(long long tick) const {
    const std::size_t i = Kept(tick);
    const std::size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(from, ends_[i] - from);
  }
  // The header and every row, in bytes (exact in a double up to 2^53).
  double Bytes() const {
    const auto upTo = [&](long long rows) {  // rows of the kept, from the first
      return rows == 0 ? 0.0 : static_cast<double>(ends_[static_cast<std::size_t>(rows - 1)]);
    };
    const long long kept = std::min(ticks_, kKept);
    double bytes = static_cast<double>(header_.size()) + upTo(kept);
    if (ticks_ > kKept) {
      const long long n = trimbol::kStepsPerRevolution;
      const long long later = ticks_ - kKept;
      const double revolution = upTo(kKept) - upTo(kKept - n);
      bytes += static_cast<double>(later / n) * revolution + upTo(kKept - n + later % n) -
               upTo(kKept - n);
    }
    return bytes;
  }

 private:
  std::size_t Kept(long long tick) const {
    const long long n = trimbol::kStepsPerRevolution;
    return static_cast<std::size_t>(
        (tick <= kKept ? tick : kKept - n + 1 + (tick - kKept - 1) % n) - 1);
  }
  long long ticks_;
  std::string header_;
  std::string text_;
  std::vector<std::size_t> ends_;
};

// The table the page shows, and the one being written out with the rows handed so far
// (the header counts as row 0).
std::optional<KeptTable> view;
std::optional<KeptTable> file;
long long fileRows = -1;
std::string filePiece;

std::optional<trimbol::ChartData> chart;

// A GIF being made: the ticks, the frames' lines, the last frame's pixels and the bytes
// coded since the page last took them.
struct GifMaking {
  GifMaking(int width, int height, bool trace)
      : width(width),
        height(height),
        view(trimbol::FitPanelView(width, height)),
        run(trimbol::RunPictureTicks(PageFields(), kPictureScale, trimbol::kStepsPerRevolution,
                                     trace, trimbol::PictureTicks::Looping)),
        background(run.background.size()),
        writer(width, height, trimbol::kGifDelayCentiseconds,
               [this](std::span<const std::uint8_t> b) {
                 bytes.insert(bytes.end(), b.begin(), b.end());
                 return true;
               }),
        rgba(static_cast<std::size_t>(width) * height * 4),
        pixels(static_cast<std::size_t>(width) * height) {
    trimbol::EmitLineVertices(run.background, background);
  }
  int width;
  int height;
  trimbol::PanelViewport view;
  trimbol::PictureRun run;
  trimbol::LineVertices background;
  trimbol::LineVertices mechanism;
  trimbol::GifWriter writer;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> rgba;  // as WebGL reads them: bottom row first, R G B A
  std::vector<std::uint32_t> pixels;
};
std::unique_ptr<GifMaking> gif;

std::string Json(const trimbol::PanelViewport& v) {
  return "{\"x\":" + std::to_string(v.x) + ",\"y\":" + std::to_string(v.y) +
         ",\"width\":" + std::to_string(v.width) + ",\"height\":" + std::to_string(v.height) + "}";
}

// The language of a code the page hands over ("ru", "en"); the default for another.
trimbol::texts::Language LanguageOf(const char* code) {
  return trimbol::texts::LanguageOfCode(code).value_or(trimbol::texts::kDefaultLanguage);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void trimbol_analysis_open(const char* separator) {
  pageSeparator = separator;
}

// A field's text as the window's model holds it (trimbol_field_text).
EMSCRIPTEN_KEEPALIVE void trimbol_analysis_set_field(int field, const char* text) {
  if (field < 0 || static_cast<std::size_t>(field) >= pageFields.size()) return;
  pageFields[static_cast<std::size_t>(field)] = text;
}

EMSCRIPTEN_KEEPALIVE const char* trimbol_vertex_layout() {
  return trimbol::web::VertexLayoutJson();
}

// A crank speed as --rpm takes it, or -1 for a text it refuses.
EMSCRIPTEN_KEEPALIVE double trimbol_analysis_read_rpm(const char* text) {
  return trimbol::ReadNumber(text, trimbol::kCrankSpeeds).value_or(-1.0);
}

// The ranges the analysis takes, from the programs' own limits.
EMSCRIPTEN_KEEPALIVE const char* trimbol_analysis_limits() {
  // The crank speeds as the shortest texts that read back as them ("1e-100", not "0.000000").
  const auto shortest = [](double x) {
    std::string text;
    trimbol::AppendShortest(text, x);
    return text;
  };
  static const std::string limits =
      "{\"tableTicks\":{\"min\":" + std::to_string(trimbol::kTableTicks.min) +
      ",\"max\":" + std::to_string(trimbol::kTableTicks.max) +
      "},\"chartTicks\":{\"min\":" + std::to_string(trimbol::kPictureTicks.min) +
      ",\"max\":" + std::to_string(trimbol::kPictureTicks.max) +
      "},\"rpm\":{\"min\":" + shortest(trimbol::kCrankSpeeds.min) +
      ",\"max\":" + shortest(trimbol::kCrankSpeeds.max) +
      "},\"chartSide\":{\"min\":" + std::to_string(trimbol::kChartMinSide) +
      ",\"max\":" + std::to_string(trimbol::kChartMaxSide) +
      "},\"pictureSide\":{\"min\":1,\"max\":" + std::to_string(trimbol::kPictureMaxSide) +
      "},\"lineWidth\":{\"min\":1,\"max\":" + std::to_string(trimbol::kMaxLineWidth) +
      "},\"gifSide\":{\"min\":1,\"max\":" + std::to_string(kGifMaxSide) +
      "},\"revolution\":" + std::to_string(trimbol::kStepsPerRevolution) + "}";
  return limits.c_str();
}

// The table as the page shows it, ticks rows long: the header, or null for a count or an rpm
// trimbol-table does not take. The rows follow from trimbol_table_view_row.
EMSCRIPTEN_KEEPALIVE const char* trimbol_table_view(double ticks, int derivatives, double rpm) {
  if (!trimbol::TakesTickCount(ticks, trimbol::kTableTicks) || !trimbol::TakesCrankSpeed(rpm))
    return nullptr;
  // The numbers with the reader's decimal mark, as every number the page shows (of the marks
  // a table takes, the comma where the reader's is one); the cells between tabs.
  view.emplace(static_cast<long long>(ticks), derivatives != 0, rpm,
               trimbol::TableFormat{'\t', PageSeparator() == "," ? ',' : '.'});
  return view->Header().c_str();
}

// Row tick (1-based) of the table shown, its cells separated by tabs; null past its end.
EMSCRIPTEN_KEEPALIVE const char* trimbol_table_view_row(double tick) {
  if (!view || !(tick >= 1.0) || tick > static_cast<double>(view->Ticks())) return nullptr;
  const std::string_view row = view->Row(static_cast<long long>(tick));
  return Hand(std::string(row.substr(0, row.size() - 1)));
}

// trimbol-table's output for the fields' parameters, ticks rows (as --ticks takes them), with
// the derivatives, by time for a crank at rpm when rpm > 0, the cells between separator and
// with the decimal mark given as character codes (as --separator and --decimal take them):
// its size in bytes, or -1 for what the options refuse. The text follows from
// trimbol_csv_piece.
EMSCRIPTEN_KEEPALIVE double trimbol_csv_begin(double ticks, int derivatives, double rpm,
                                              int separator, int decimal) {
  const trimbol::TableFormat format{static_cast<char>(separator), static_cast<char>(decimal)};
  file.reset();
  if (!trimbol::TakesTickCount(ticks, trimbol::kTableTicks) || !trimbol::TakesCrankSpeed(rpm) ||
      separator != format.separator || decimal != format.decimal ||
      trimbol::TableFormatProblem(format)) {
    return -1.0;
  }
  file.emplace(static_cast<long long>(ticks), derivatives != 0, rpm, format);
  fileRows = -1;
  return file->Bytes();
}

// The next piece of the text begun, whole rows of about `bytes` (the header first, at least a
// row): valid until the next call; its length from trimbol_csv_piece_bytes, 0 at the end.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* trimbol_csv_piece(int bytes) {
  filePiece.clear();
  if (!file) return nullptr;
  if (fileRows < 0) {
    filePiece = file->Header();
    fileRows = 0;
  }
  while (fileRows < file->Ticks() &&
         (filePiece.empty() || filePiece.size() < static_cast<std::size_t>(bytes))) {
    filePiece.append(file->Row(++fileRows));
  }
  return reinterpret_cast<const std::uint8_t*>(filePiece.data());
}
EMSCRIPTEN_KEEPALIVE int trimbol_csv_piece_bytes() {
  return static_cast<int>(filePiece.size());
}

// trimbol-table --summary's text for the fields, by Fi (rpm 0) or by time for a crank at rpm in
// the range --rpm takes; null for another rpm.
EMSCRIPTEN_KEEPALIVE const char* trimbol_summary(double rpm) {
  if (!trimbol::TakesCrankSpeed(rpm)) return nullptr;
  trimbol::FreshStart start(PageFields());
  start.Tick();  // the parameters as the first tick reads them
  return Hand(trimbol::SummaryText(start.State(), rpm));
}

// The charts of ticks from a fresh start: every value, with their derivatives when asked,
// by Fi, or by time for a crank at rpm when rpm > 0. The number of curves, or -1 for a count
// or an rpm trimbol-plot does not take.
EMSCRIPTEN_KEEPALIVE int trimbol_chart(double ticks, int derivatives, double rpm) {
  if (!trimbol::TakesTickCount(ticks, trimbol::kPictureTicks) || !trimbol::TakesCrankSpeed(rpm))
    return -1;
  std::vector<trimbol::ChartQuantity> quantities;
  for (const trimbol::ValueLabel label : trimbol::kValueLabels) quantities.push_back({label, 0});
  if (derivatives != 0) {
    for (const int order : trimbol::kDerivativeOrders) {
      for (const trimbol::ValueLabel label : trimbol::kDerivedValues) {
        quantities.push_back({label, order});
      }
    }
  }
  chart = trimbol::BuildChartData(PageFields(), static_cast<long long>(ticks), quantities, rpm);
  return static_cast<int>(chart->curves.size());
}

// The chart of ticks first..last as SVG, its own texts in the language of a code ("ru").
EMSCRIPTEN_KEEPALIVE const char* trimbol_chart_svg(double first, double last, int width, int height,
                                                   const char* language) {
  if (!chart) return nullptr;
  return Hand(
      trimbol::ChartSvg(*chart, {static_cast<long long>(first), static_cast<long long>(last), width,
                                 height, LanguageOf(language)}));
}

// What the chart holds: its ticks, curves and ranges with no value, and whether some value
// is missing at every tick (a mechanism that is nowhere assembled).
EMSCRIPTEN_KEEPALIVE const char* trimbol_chart_facts() {
  if (!chart) return nullptr;
  const bool nowhere = chart->gaps.size() == 1 && chart->gaps.front().first == 1 &&
                       chart->gaps.front().last == chart->ticks;
  return Hand("{\"ticks\":" + std::to_string(chart->ticks) +
              ",\"curves\":" + std::to_string(chart->curves.size()) +
              ",\"gaps\":" + std::to_string(chart->gaps.size()) +
              ",\"nowhere\":" + (nowhere ? "true" : "false") + "}");
}

// A curve's name with its unit: "dPsi, rad/rad", its unit in the words of the language of a
// code, or (for none) as the programs write it.
EMSCRIPTEN_KEEPALIVE const char* trimbol_chart_name(int curve, const char* language) {
  if (!chart || curve < 0 || static_cast<std::size_t>(curve) >= chart->curves.size()) {
    return nullptr;
  }
  const trimbol::ChartCurve& c = chart->curves[static_cast<std::size_t>(curve)];
  const std::string unit =
      trimbol::QuantityUnit({c.label, c.order}, chart->rpm > 0 ? trimbol::DerivativeVariable::Time
                                                               : trimbol::DerivativeVariable::Fi);
  return Hand(trimbol::QuantityName({c.label, c.order}) + ", " +
              (language == nullptr ? unit : trimbol::texts::ShownUnit(unit, LanguageOf(language))));
}

// A unit as the programs write it, in the words of the language of a code.
EMSCRIPTEN_KEEPALIVE const char* trimbol_shown_unit(const char* unit, const char* language) {
  return Hand(trimbol::texts::ShownUnit(unit, LanguageOf(language)));
}

// A curve's value at a tick as a label shows it, with the page's separator.
EMSCRIPTEN_KEEPALIVE const char* trimbol_chart_value(int curve, double tick) {
  if (!chart || curve < 0 || static_cast<std::size_t>(curve) >= chart->curves.size() ||
      !(tick >= 1.0) || tick > static_cast<double>(chart->ticks)) {
    return nullptr;
  }
  const double v =
      chart->curves[static_cast<std::size_t>(curve)].values[static_cast<std::size_t>(tick) - 1];
  return Hand(std::string(trimbol::FormatValue(v, PageSeparator())));
}

// A curve's values, each the shortest text that reads back as it, separated by commas.
EMSCRIPTEN_KEEPALIVE const char* trimbol_chart_values(int curve) {
  if (!chart || curve < 0 || static_cast<std::size_t>(curve) >= chart->curves.size()) {
    return nullptr;
  }
  std::string out;
  for (const double v : chart->curves[static_cast<std::size_t>(curve)].values) {
    if (!out.empty()) out += ',';
    trimbol::AppendShortest(out, v);
  }
  return Hand(std::move(out));
}

// trimbol-render's SVG of the panel after ticks from a fresh start, at width x height, with
// the moving points' paths when trace is set; null for a count or a size it does not take.
// As trimbol-render --style slide when slide is set, lines lineWidth pixels wide (0: the
// style's own) and with --labels when labels is set; with --aspect equal when equal is set.
EMSCRIPTEN_KEEPALIVE const char* trimbol_picture_svg(double ticks, int width, int height, int trace,
                                                     int slide, int lineWidth, int labels,
                                                     int equal) {
  if (!trimbol::TakesTickCount(ticks, trimbol::kPictureTicks) || width < 1 || height < 1 ||
      width > trimbol::kPictureMaxSide || height > trimbol::kPictureMaxSide || lineWidth < 0 ||
      lineWidth > trimbol::kMaxLineWidth) {
    return nullptr;
  }
  trimbol::PictureStyle style;
  style.look = slide != 0 ? trimbol::PictureLook::Slide : trimbol::PictureLook::Panel;
  style.aspect = equal != 0 ? trimbol::PictureAspect::Equal : trimbol::PictureAspect::Panel;
  trimbol::SetLineWidths(style, lineWidth, width, height);
  const trimbol::PictureRun run =
      trimbol::RunPictureTicks(PageFields(), kPictureScale, static_cast<long long>(ticks),
                               trace != 0, trimbol::PictureTicks::FromStart, labels != 0);
  const trimbol::PanelViewport v = trimbol::FitView(width, height, style.aspect);
  const std::size_t last = run.poses.size() - 1;
  return Hand(trimbol::SvgPicture(
      trimbol::SceneLines(trimbol::InStyle(trimbol::PictureFrame(run, last), style), v.width,
                          v.height),
      width, height, v, style,
      labels != 0 ? trimbol::PictureLabels(run, last, width, height, v, style.look)
                  : std::vector<trimbol::PictureLabel>{}));
}

// Starts a revolution's GIF at width x height: the number of frames, or -1 for a size it
// does not take or memory it cannot have.
EMSCRIPTEN_KEEPALIVE int trimbol_gif_begin(int width, int height, int trace) {
  gif.reset();
  if (width < 1 || height < 1 || width > kGifMaxSide || height > kGifMaxSide) return -1;
  try {
    gif = std::make_unique<GifMaking>(width, height, trace != 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int>(gif->run.poses.size());
}

// Where the panel's view lies in the picture, from the top left.
EMSCRIPTEN_KEEPALIVE const char* trimbol_gif_view() {
  if (!gif) return nullptr;
  return Hand(Json(gif->view));
}

// What every frame draws first (the grid and the paths) as line vertices.
EMSCRIPTEN_KEEPALIVE int trimbol_gif_background_count() {
  return gif ? static_cast<int>(gif->background.LineVertexCount()) : 0;
}
EMSCRIPTEN_KEEPALIVE const float* trimbol_gif_background() {
  return gif ? gif->background.Lines().data() : nullptr;
}

// Frame k's mechanism as line vertices; their number.
EMSCRIPTEN_KEEPALIVE int trimbol_gif_frame(int k) {
  if (!gif || k < 0 || static_cast<std::size_t>(k) >= gif->run.poses.size()) return 0;
  trimbol::EmitLineVertices(
      trimbol::PictureMechanism(gif->run, static_cast<std::size_t>(k)).Commands(), gif->mechanism);
  return static_cast<int>(gif->mechanism.LineVertexCount());
}
EMSCRIPTEN_KEEPALIVE const float* trimbol_gif_frame_vertices() {
  return gif ? gif->mechanism.Lines().data() : nullptr;
}

// Where the page puts a drawn frame's pixels, as WebGL reads them.
EMSCRIPTEN_KEEPALIVE std::uint8_t* trimbol_gif_pixels() {
  return gif ? gif->rgba.data() : nullptr;
}

// Codes the frame in trimbol_gif_pixels; 0 when it cannot be (trimbol_gif_error says why).
EMSCRIPTEN_KEEPALIVE int trimbol_gif_add() {
  if (!gif) return 0;
  const std::size_t w = static_cast<std::size_t>(gif->width);
  const std::size_t h = static_cast<std::size_t>(gif->height);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* from = &gif->rgba[(h - 1 - y) * w * 4];
    std::uint32_t* to = &gif->pixels[y * w];
    for (std::size_t x = 0; x < w; ++x, from += 4) {
      to[x] =
          0xFF000000u | (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
    }
  }
  return gif->writer.AddFrame(gif->pixels) ? 1 : 0;
}

// Ends the GIF; 0 when it cannot be.
EMSCRIPTEN_KEEPALIVE int trimbol_gif_finish() {
  return gif && gif->writer.Finish() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* trimbol_gif_error() {
  return gif ? gif->writer.Error().c_str() : "";
}

// The bytes coded since they were last taken; trimbol_gif_take_bytes empties them.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* trimbol_gif_bytes() {
  return gif ? gif->bytes.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int trimbol_gif_byte_count() {
  return gif ? static_cast<int>(gif->bytes.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE void trimbol_gif_take_bytes() {
  if (gif) gif->bytes.clear();
}

// Lets the GIF go, made or not, with all it holds.
EMSCRIPTEN_KEEPALIVE void trimbol_gif_end() {
  gif.reset();
}

}  // extern "C"
