// trimbol-plot: the values of a run against the crank step, as an SVG, PNG or PDF chart.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_view.h"
#include "cli/command_line.h"
#include "cli/value_list.h"
#include "manual/program_doc.h"
#include "mechanism/constants.h"
#include "output/picture_file.h"
#include "output/png_image.h"

namespace {

using trimbol::kExitFailure;
using trimbol::kExitOk;

constexpr trimbol::PictureSize kDefaultSize{trimbol::kChartWidth, trimbol::kChartHeight};
// Printers and viewers take 72 points to the inch: one point is one unit of the chart.
constexpr int kPointsPerInch = 72;

enum class Kind { Svg, Png, Pdf };
constexpr std::string_view kExtensions[] = {"svg", "png", "pdf"};  // in the order of Kind

struct Request {
  trimbol::CommandLine line;
  std::vector<trimbol::ChartQuantity> values = {{trimbol::ValueLabel::Psi, 0},
                                                {trimbol::ValueLabel::Ksi, 0},
                                                {trimbol::ValueLabel::Tetta, 0},
                                                {trimbol::ValueLabel::Lt, 0}};
  trimbol::PictureSize size = kDefaultSize;
  std::optional<std::string> title;
  std::string output;
  Kind kind = Kind::Svg;
};

const trimbol::ProgramDoc& Doc() {
  return trimbol::PlotProgramDoc();
}

// Qt's own notes when nothing is wrong are kept off standard error; its warnings are not.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // Qt falls back to a folder of its own, which a chart never uses.
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  trimbol::Note(Doc(), "Qt", message.toLocal8Bit().toStdString());
}

int Failure(const std::string& message) {
  return trimbol::Finish(trimbol::Failure(Doc(), message));
}

// False when the device cannot be painted on or the painting could not be finished.
bool PaintChart(trimbol::RunChart& chart, QPaintDevice* device) {
  QPainter painter;
  if (!painter.begin(device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  chart.Paint(painter);
  return painter.end();
}

int Write(const Request& request, trimbol::RunChart& chart) {
  trimbol::PictureFile file(request.output);
  if (!file.Open()) return Failure(file.Error());
  const QSize size(request.size.width, request.size.height);
  const QString title = chart.ShownTitle();
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  bool painted = false;
  if (request.kind == Kind::Png) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::string error;
    const std::optional<QByteArray> png =
        PaintChart(chart, &image) ? trimbol::EncodePng(image, &error) : std::nullopt;
    painted = png.has_value();
    if (painted) bytes.write(*png);
  } else if (request.kind == Kind::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&bytes);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(kPointsPerInch);
    // Qt writes the document's title as it gets it: it must come as XML text.
    svg.setTitle(title.toHtmlEscaped());
    painted = PaintChart(chart, &svg);
  } else {
    QPdfWriter pdf(&bytes);
    pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(kPointsPerInch);
    pdf.setTitle(title);
    pdf.setCreator(QString::fromUtf8(Doc().name.data(), static_cast<qsizetype>(Doc().name.size())));
    painted = PaintChart(chart, &pdf);
  }
  if (!painted) return Failure("cannot draw the chart for '" + request.output + "'");
  const QByteArray& data = bytes.data();
  if (!file.Write(std::string_view(data.constData(), static_cast<std::size_t>(data.size()))) ||
      !file.Commit()) {
    return Failure(file.Error());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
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
      trimbol::SizeOption("--size", trimbol::kPictureMaxSide, &request.size),
      {"--title", true,
       [&](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
         request.title = std::string(value);
         return {trimbol::Accepted{}, {}};
       }},
      trimbol::TextOption("--output", &request.output),
  };
  if (const auto exit = trimbol::ReadCommandLine(argc, argv, Doc(), trimbol::kPictureTicks, options,
                                                 request.line)) {
    return trimbol::Finish(*exit);
  }
  trimbol::PrintNotes(Doc(), request.line);
  const auto kind = trimbol::ReadOutputKind(request.output, kExtensions, "chart");
  if (!kind) return trimbol::Finish(trimbol::UsageError(Doc(), kind.wrong));
  request.kind = static_cast<Kind>(*kind);

  // Qt's offscreen platform: no display is needed and no window is ever opened. The desktop's
  // theme, style and plugins are for windows; a theme that wants a display would stop Qt.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM_PLUGIN_PATH",
                           "QT_QPA_GENERIC_PLUGINS", "QT_STYLE_OVERRIDE", "QT_PLUGIN_PATH"}) {
    qunsetenv(name);
  }
  qInstallMessageHandler(QtMessage);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (!trimbol::ChartFontDrawsText()) {
    trimbol::Note(Doc(), "warning",
                  "no font was found to draw the chart's text with (fontconfig finds none); its "
                  "text will show as boxes");
  }
  const trimbol::ChartData data =
      trimbol::BuildChartData(request.line.parameters, request.line.ticks, request.values);
  const QString title = QString::fromStdString(
      request.title.value_or(trimbol::ParameterSummary(request.line.parameters)));
  trimbol::RunChart chart(data, title, QSizeF(request.size.width, request.size.height));
  return Write(request, chart);
}
