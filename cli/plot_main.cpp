// trimbol-plot: the values of a run against the crank step, as an SVG, PNG or PDF chart: the
// banded SVG the page shows, drawn to PNG and PDF by Qt's SVG renderer, so all have one layout.
#ifdef TRIMBOL_PLOT_DRAWS
#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#endif
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_svg.h"
#include "cli/command_line.h"
#ifdef TRIMBOL_PLOT_DRAWS
#include "cli/offscreen_qt.h"
#endif
#include "cli/value_list.h"
#include "manual/program_doc.h"
#include "mechanism/constants.h"
#include "output/picture_file.h"
#include "texts/texts.h"
#ifdef TRIMBOL_PLOT_DRAWS
#include "output/png_image.h"
#endif

namespace {

using trimbol::kExitFailure;
using trimbol::kExitOk;

constexpr trimbol::PictureSize kDefaultSize{trimbol::kChartWidth, trimbol::kChartHeight};
// Printers and viewers take 72 points to the inch: one point is one unit of the chart.
constexpr int kPointsPerInch = 72;

enum class Kind { Svg, Png, Pdf };
#ifdef TRIMBOL_PLOT_DRAWS
constexpr std::string_view kExtensions[] = {"svg", "png", "pdf"};  // in the order of Kind
#else
// Without Qt's renderer (the Windows build): the SVG alone.
constexpr std::string_view kExtensions[] = {"svg"};
#endif

struct Request {
  trimbol::CommandLine line;
  std::vector<trimbol::ChartQuantity> values = {{trimbol::ValueLabel::Psi, 0},
                                                {trimbol::ValueLabel::Ksi, 0},
                                                {trimbol::ValueLabel::Tetta, 0},
                                                {trimbol::ValueLabel::Lt, 0}};
  trimbol::PictureSize size = kDefaultSize;
  std::optional<std::string> title;
  double rpm = 0;        // the derivatives by time, for a crank at rpm revolutions a minute
  bool seconds = false;  // the bottom axis in seconds, at that speed
  std::optional<std::string> language;
  std::string output;
  Kind kind = Kind::Svg;
};

const trimbol::ProgramDoc& Doc() {
  return trimbol::PlotProgramDoc();
}

int Failure(const std::string& message) {
  return trimbol::Finish(trimbol::Failure(Doc(), message));
}

#ifdef TRIMBOL_PLOT_DRAWS
// True when a font is found that draws the chart's letters: without one, text is boxes.
bool FontDrawsText() {
  QFont font;
  font.setFamilies(trimbol::TextFontFamilies());
  font.setPixelSize(static_cast<int>(trimbol::kChartTextPixels));
  // With no font at all Qt still lists its generic names, but matches none of them to a file.
  return !QFontInfo(font).family().isEmpty();
}

// The chart drawn over the device at its size: the shapes by Qt's SVG renderer, the texts by the
// painter as text (Qt's renderer would outline them, and a PDF's text could not be selected),
// at the places the SVG gives them. False when it could not be drawn.
bool Draw(const trimbol::ChartDrawing& drawing, QPaintDevice* device,
          const trimbol::PictureSize& size) {
  QSvgRenderer svg(QByteArray(drawing.svg.data(), static_cast<qsizetype>(drawing.svg.size())));
  if (!svg.isValid()) return false;
  QPainter painter;
  if (!painter.begin(device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter, QRectF(0, 0, size.width, size.height));
  for (const trimbol::ChartText& text : drawing.texts) {
    QFont font;
    font.setFamilies(trimbol::TextFontFamilies());
    font.setPixelSize(static_cast<int>(text.pixels));
    // No ligatures: "fi" stays two letters that a PDF reader finds and copies as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(text.rgb));
    const QString shown = QString::fromStdString(text.text);
    const double advance = QFontMetricsF(font, device).horizontalAdvance(shown);
    const double x = text.anchor == trimbol::ChartText::Anchor::Start    ? text.x
                     : text.anchor == trimbol::ChartText::Anchor::Middle ? text.x - advance / 2
                                                                         : text.x - advance;
    painter.drawText(QPointF(x, text.y), shown);
  }
  return painter.end();
}

// The chart as PNG or PDF bytes, or nothing when it could not be drawn.
std::optional<QByteArray> Drawn(const Request& request, const trimbol::ChartDrawing& drawing,
                                const std::string& title) {
  if (request.kind == Kind::Png) {
    QImage image(request.size.width, request.size.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::string error;
    return Draw(drawing, &image, request.size) ? trimbol::EncodePng(image, &error) : std::nullopt;
  }
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&bytes);
    pdf.setPageSize(QPageSize(QSizeF(request.size.width, request.size.height), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(kPointsPerInch);
    pdf.setTitle(QString::fromStdString(title));
    pdf.setCreator(QString::fromUtf8(Doc().name.data(), static_cast<qsizetype>(Doc().name.size())));
    if (!Draw(drawing, &pdf, request.size)) return std::nullopt;
  }
  return bytes.data();
}
#endif

int Write(const Request& request, const trimbol::ChartData& data, const std::string& title,
          trimbol::texts::Language language) {
  trimbol::PictureFile file(request.output);
  if (!file.Open()) return Failure(file.Error());
  const trimbol::ChartView view{
      1, request.line.ticks, request.size.width, request.size.height, language, request.seconds};
  const std::string svg = request.kind == Kind::Svg ? trimbol::ChartSvg(data, view, title) : "";
  std::string_view bytes = svg;
#ifdef TRIMBOL_PLOT_DRAWS
  std::optional<QByteArray> drawn;
  if (request.kind != Kind::Svg) {
    drawn = Drawn(request, trimbol::ChartDrawingOf(data, view, title), title);
    if (!drawn) return Failure("cannot draw the chart for '" + request.output + "'");
    bytes = std::string_view(drawn->constData(), static_cast<std::size_t>(drawn->size()));
  }
#else
  static_cast<void>(title);
#endif
  if (!file.Write(bytes) || !file.Commit()) return Failure(file.Error());
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const trimbol::ProgramArguments arguments(argc, argv);
  Request request;
  const trimbol::ProgramOption options[] = {
      {"--values", true,
       [&](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
         const auto values = trimbol::ReadValueList(value);
         if (!values)
           return trimbol::Reading<trimbol::Accepted>::Wrong("--values: " + values.wrong);
         request.values = *values;
         return {trimbol::Accepted{}, {}};
       }},
      // Below the smallest, the bands have no room for their text.
      trimbol::SizeOption("--size", trimbol::kChartMaxSide, &request.size, trimbol::kChartMinSide),
      {"--title", true,
       [&](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
         request.title = std::string(value);
         return {trimbol::Accepted{}, {}};
       }},
      trimbol::NumberOption("--rpm", trimbol::kCrankSpeeds, &request.rpm),
      trimbol::SwitchOption("--seconds", &request.seconds),
      {"--language", true,
       [&](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
         request.language = std::string(value);
         return {trimbol::Accepted{}, {}};
       }},
      trimbol::TextOption("--output", &request.output),
  };
  if (const auto exit = trimbol::ReadCommandLine(arguments.Count(), arguments.Values(), Doc(),
                                                 trimbol::kPictureTicks, options, request.line)) {
    return trimbol::Finish(*exit);
  }
  trimbol::PrintNotes(Doc(), request.line);
  const auto kind = trimbol::ReadOutputKind(request.output, kExtensions, "chart");
  if (!kind) return trimbol::Finish(trimbol::UsageError(Doc(), kind.wrong));
  request.kind = static_cast<Kind>(*kind);
  if (request.seconds && request.rpm <= 0) {
    return trimbol::Finish(trimbol::UsageError(
        Doc(), "--seconds needs --rpm: the crank's speed makes the ticks seconds"));
  }
  // The chart's own texts: --language, else TRIMBOL_LANGUAGE, else the locale's language.
  std::string problem;
  const std::optional<trimbol::texts::Language> asked =
      trimbol::texts::AskedLanguage(request.language, &problem);
  if (!problem.empty()) return trimbol::Finish(trimbol::UsageError(Doc(), problem));
  const trimbol::texts::Language language =
      asked.value_or(trimbol::texts::LanguageOfSystem(trimbol::texts::EnvironmentLanguages()));

  const std::string title = trimbol::ShownText(
      request.title.value_or(trimbol::ParameterSummary(request.line.parameters)));
  const int least = trimbol::ChartMinHeight(request.values.size(), !title.empty());
  if (request.size.height < least) {
    return trimbol::Finish(trimbol::UsageError(
        Doc(), "a chart of " + std::to_string(request.values.size()) + " values needs --size " +
                   std::to_string(request.size.width) + "x" + std::to_string(least) +
                   " at least: make it taller or chart fewer values"));
  }
  const trimbol::ChartData data = trimbol::BuildChartData(
      request.line.parameters, request.line.ticks, request.values, request.rpm);
#ifdef TRIMBOL_PLOT_DRAWS
  if (request.kind != Kind::Svg) {
    trimbol::PrepareOffscreenQt(Doc());
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (!FontDrawsText()) {
      trimbol::Note(Doc(), "warning",
                    "no font was found to draw the chart's text with (fontconfig finds none); its "
                    "text will show as boxes");
    }
    return Write(request, data, title, language);
  }
#endif
  return Write(request, data, title, language);
}
