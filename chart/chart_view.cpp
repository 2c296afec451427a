#include "chart/chart_view.h"

#include "mechanism/derivatives.h"

#include <QAreaSeries>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace trimbol {
namespace {

// A face with Cyrillic that Debian's fontconfig always has (fonts-dejavu-core).
constexpr char kFontFamily[] = "DejaVu Sans";
// Sizes at the default chart, 1000 x 600, in the chart's units (pixels for a PNG, points for
// SVG and PDF): pixel sizes, so every kind of file lays the text out alike.
constexpr double kBaseWidth = 1000;
constexpr double kBaseHeight = 600;
constexpr double kTitlePixels = 16;
constexpr double kTextPixels = 12;
constexpr double kCurveWidth = 1.5;
constexpr double kAxisWidth = 1;
constexpr double kTextPad = 2;
// Below this text is hard to read; above it a chart is a poster.
constexpr double kMinScale = 0.75;
constexpr double kMaxScale = 4;
// Tick intervals along the crank steps: round numbers of degrees.
constexpr long long kStepIntervals[] = {1, 2, 5, 10, 15, 30, 45, 90, 180, 360};
constexpr int kMaxStepTicks = 12;
// Over the series, which Qt Charts stacks from 0 up.
constexpr double kTextZ = 100;

long long StepInterval(long long ticks) {
  for (const long long interval : kStepIntervals) {
    if (ticks / interval <= kMaxStepTicks) return interval;
  }
  // Longer runs: whole revolutions, doubling.
  long long interval = 720;
  while (ticks / interval > kMaxStepTicks) interval *= 2;
  return interval;
}

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void Take(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What an axis of angles or of Lt shows: "angle", "dLt/dFi", "d2angle/dFi2".
std::string AxisQuantity(int order, bool angle) {
  return DerivativeName(angle ? "angle" : Value(ValueLabel::Lt).name, order,
                        DerivativeVariable::Fi);
}

// "angle, rad": what an axis shows and its unit.
QString AxisTitle(std::string_view what, std::string_view unit) {
  return Text(what) + QStringLiteral(", ") + Text(unit);
}

// Axis texts in the chart's text size, axis and grid lines in its line width; after the axis
// is added, so the colours stay the theme's.
void StyleAxis(QValueAxis* axis, const QFont& font, double lineWidth) {
  axis->setTitleFont(font);
  axis->setLabelsFont(font);
  QPen line = axis->linePen();
  line.setWidthF(lineWidth);
  axis->setLinePen(line);
  QPen grid = axis->gridLinePen();
  grid.setWidthF(lineWidth);
  axis->setGridLinePen(grid);
}

QValueAxis* ValueAxis(const QString& title, Range range) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  if (!(range.low <= range.high)) range = {-1.0, 1.0};  // nothing finite
  if (range.low == range.high) range = {range.low - 1.0, range.high + 1.0};
  axis->setRange(range.low, range.high);
  axis->applyNiceNumbers();
  return axis;
}

}  // namespace

QColor CurveColour(ValueLabel label) {
  return QColor::fromRgb(CurveRgb(label));
}

QString RunChart::GapText(const TickSpan& gap) {
  if (gap.first == gap.last) return QStringLiteral("no value at step %1").arg(gap.first);
  return QStringLiteral("no value at steps %1–%2").arg(gap.first).arg(gap.last);
}

QString RunChart::GapCountText(std::size_t gaps) {
  return QStringLiteral("%1 ranges with no value").arg(gaps);
}

QString RunChart::ShownText(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20) {
      shown += QChar(static_cast<char16_t>(0x2400 + u));  // SYMBOL FOR NULL and on
    } else if (u == 0x7F) {
      shown += QChar(static_cast<char16_t>(0x2421));  // SYMBOL FOR DELETE
    } else if ((u >= 0x80 && u < 0xA0) || u == 0xFFFE || u == 0xFFFF) {
      shown += QChar(QChar::ReplacementCharacter);
    } else {
      shown += c;
    }
  }
  return shown;
}

QString RunChart::NothingFiniteText(long long ticks) {
  return QStringLiteral(
             "No finite value at any step 1–%1: the mechanism cannot be assembled "
             "with these parameters")
      .arg(ticks);
}

RunChart::RunChart(const ChartData& data, const QString& title, QSizeF size)
    : chart_(new QChart),
      size_(size),
      scale_(std::clamp(std::min(size.width() / kBaseWidth, size.height() / kBaseHeight), kMinScale,
                        kMaxScale)) {
  scene_.addItem(chart_);
  scene_.setFont(Font(kTextPixels));
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->setBackgroundRoundness(0);
  chart_->legend()->setAlignment(Qt::AlignBottom);
  chart_->legend()->setFont(Font(kTextPixels));
  AddTitle(title);
  AddCurves(data);
  chart_->resize(size_);
  // Layout happens on the posted layout request.
  QCoreApplication::processEvents();
  chart_->layout()->activate();
  AddPlotTexts(data);
}

QFont RunChart::Font(double pixels) const {
  QFont font(kFontFamily);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * scale_))));
  // No ligatures: "fi" stays two letters that a PDF reader finds and copies as typed.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QGraphicsSimpleTextItem* RunChart::AddText(const QString& text, const QFont& font) {
  // A simple text item draws its text as it is: no markup is ever read from it.
  auto* item = new QGraphicsSimpleTextItem(text, chart_);
  item->setFont(font);
  item->setZValue(kTextZ);
  return item;
}

void RunChart::AddTitle(const QString& title) {
  // Qt Charts reads its own title as rich text; the title is drawn here as plain text, in
  // room kept for it above the plot.
  const QFont font = Font(kTitlePixels);
  const QFontMetricsF metrics(font);
  const QMarginsF base = chart_->margins();
  const double side = base.left() * scale_;
  const double top = base.top() * scale_ / 2;
  shownTitle_ = ShownText(title);
  const QString shown =
      metrics.elidedText(shownTitle_, Qt::ElideRight, std::max(0.0, size_.width() - 2 * side));
  title_ = AddText(shown, font);
  title_->setBrush(chart_->titleBrush());
  const double width = title_->boundingRect().width();
  title_->setPos((size_.width() - width) / 2, top);
  chart_->setMargins(QMargins(static_cast<int>(side),
                              static_cast<int>(top + metrics.height() + top),
                              static_cast<int>(side), static_cast<int>(base.bottom() * scale_)));
}

void RunChart::AddPlotTexts(const ChartData& data) {
  const QRectF plot = chart_->plotArea();
  const double pad = kTextPad * scale_;
  const bool nothing = std::all_of(data.curves.begin(), data.curves.end(), [](const ChartCurve& c) {
    return std::none_of(c.values.begin(), c.values.end(),
                        [](double v) { return std::isfinite(v); });
  });
  if (nothing) {
    const QFont font = Font(kTitlePixels);
    const QString text = QFontMetricsF(font).elidedText(NothingFiniteText(data.ticks),
                                                        Qt::ElideRight, plot.width() - 2 * pad);
    auto* item = AddText(text, font);
    const QRectF box = item->boundingRect();
    item->setPos(plot.center() - QPointF(box.width() / 2, box.height() / 2));
    plotTexts_.push_back(item);
    return;
  }
  // One range over every step needs no text: the whole chart is shaded.
  if (data.gaps.empty() || (data.gaps.size() == 1 && data.gaps.front().first == 1 &&
                            data.gaps.front().last == data.ticks)) {
    return;
  }
  // Each range's text at its first step, along the top of the plot, left to right; a text
  // that would touch the one before it is left out, and then a count says how many ranges
  // there are, on a row of its own.
  const QFont font = Font(kTextPixels);
  const QFontMetricsF metrics(font);
  const double rowHeight = metrics.height();
  const bool oneRow = plot.height() >= rowHeight + 2 * pad;
  const bool twoRows = plot.height() >= 2 * rowHeight + 3 * pad;
  double right = -std::numeric_limits<double>::infinity();
  bool leftOut = false;
  for (const TickSpan& gap : data.gaps) {
    const QString text = GapText(gap);
    const double width = metrics.horizontalAdvance(text);
    const double x = std::min(std::max(Position(gap.first, 0).x(), plot.left()) + pad,
                              plot.right() - pad - width);
    if (!oneRow || x < plot.left() + pad || x < right + 2 * pad) {
      leftOut = true;
      continue;
    }
    auto* item = AddText(text, font);
    item->setPos(x, plot.top() + pad);
    plotTexts_.push_back(item);
    right = x + width;
  }
  if (!leftOut) return;
  const QString count = GapCountText(data.gaps.size());
  if (!twoRows) {
    // Room for one row only: the count alone.
    for (QGraphicsSimpleTextItem* item : plotTexts_) delete item;
    plotTexts_.clear();
    if (!oneRow || metrics.horizontalAdvance(count) > plot.width() - 2 * pad) return;
  }
  auto* item = AddText(count, font);
  item->setPos(plot.left() + pad, plot.top() + pad + (plotTexts_.empty() ? 0 : rowHeight + pad));
  plotTexts_.push_back(item);
}

void RunChart::AddCurves(const ChartData& data) {
  // One axis for each unit: the angles share theirs, Lt has its own, and each order of
  // derivative its own again.
  struct Group {
    int order;
    bool angle;
    Range range;
    QValueAxis* axis = nullptr;
  };
  std::vector<Group> groups;
  auto groupOf = [&](const ChartCurve& c) -> Group& {
    const bool angle = Value(c.label).angle;
    for (Group& g : groups) {
      if (g.order == c.order && g.angle == angle) return g;
    }
    groups.push_back({c.order, angle, {}});
    return groups.back();
  };
  for (const ChartCurve& curve : data.curves) {
    Group& g = groupOf(curve);
    for (const double v : curve.values) g.range.Take(v);
  }
  auto* steps = new QValueAxis;
  steps->setTitleText(QStringLiteral("crank step, degrees"));
  steps->setLabelFormat(QStringLiteral("%d"));
  steps->setRange(1, std::max<long long>(data.ticks, 2));
  steps->setTickType(QValueAxis::TicksDynamic);
  steps->setTickAnchor(0);
  steps->setTickInterval(static_cast<double>(StepInterval(data.ticks)));
  chart_->addAxis(steps, Qt::AlignBottom);
  StyleAxis(steps, Font(kTextPixels), kAxisWidth * scale_);

  for (std::size_t i = 0; i < groups.size(); ++i) {
    Group& g = groups[i];
    const ChartQuantity named{g.angle ? ValueLabel::Psi : ValueLabel::Lt, g.order};
    g.axis = ValueAxis(AxisTitle(AxisQuantity(g.order, g.angle), QuantityUnit(named)), g.range);
    // The first on the left, the others on the right.
    chart_->addAxis(g.axis, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
    StyleAxis(g.axis, Font(kTextPixels), kAxisWidth * scale_);
  }
  // Series draw in the order they are added: the bands go under the curves.
  AddGaps(data, steps, groups.front().axis);

  for (const ChartCurve& curve : data.curves) {
    QValueAxis* axis = groupOf(curve).axis;
    QPen pen(CurveColour(curve.label));
    pen.setWidthF(kCurveWidth * scale_);
    // A value's derivatives in its colour, dashed and dotted.
    if (curve.order == 1) pen.setStyle(Qt::DashLine);
    if (curve.order == 2) pen.setStyle(Qt::DotLine);
    // One series per run of finite values: a gap is a gap, never a line to a wild value.
    bool first = true;
    std::size_t i = 0;
    do {
      while (i < curve.values.size() && !std::isfinite(curve.values[i])) ++i;
      auto* series = new QLineSeries;
      series->setName(Text(QuantityName({curve.label, curve.order})));
      series->setPen(pen);
      for (; i < curve.values.size() && std::isfinite(curve.values[i]); ++i) {
        series->append(static_cast<double>(i + 1), curve.values[i]);
      }
      if (!first && series->count() == 0) {
        delete series;
        break;
      }
      chart_->addSeries(series);
      series->attachAxis(steps);
      series->attachAxis(axis);
      if (axis == chart_->axes(Qt::Vertical).front() && leftSeries_ == nullptr)
        leftSeries_ = series;
      // The legend names each value once.
      if (!first) chart_->legend()->markers(series).front()->setVisible(false);
      first = false;
    } while (i < curve.values.size());
  }
}

void RunChart::AddGaps(const ChartData& data, QValueAxis* steps, QValueAxis* left) {
  for (const TickSpan& gap : data.gaps) {
    // Each step is the unit around it: a band from half a step before to half after.
    const double from = std::max(static_cast<double>(gap.first) - 0.5, steps->min());
    const double to = std::min(static_cast<double>(gap.last) + 0.5, steps->max());
    // An area series does not own its edges.
    auto* upper = new QLineSeries(chart_);
    upper->append(from, left->max());
    upper->append(to, left->max());
    auto* lower = new QLineSeries(chart_);
    lower->append(from, left->min());
    lower->append(to, left->min());
    auto* band = new QAreaSeries(upper, lower);
    band->setName(GapText(gap));
    band->setPen(Qt::NoPen);
    band->setBrush(QColor::fromRgb(kGapShadeRgb));
    chart_->addSeries(band);
    band->attachAxis(steps);
    band->attachAxis(left);
    chart_->legend()->markers(band).front()->setVisible(false);
    if (leftSeries_ == nullptr) leftSeries_ = band;
  }
}

QPointF RunChart::Position(double tick, double value) const {
  return chart_->mapToPosition(QPointF(tick, value), leftSeries_);
}

void RunChart::Paint(QPainter& painter) {
  const QRectF area(QPointF(0, 0), size_);
  scene_.render(&painter, area, area);
}

}  // namespace trimbol

namespace trimbol {

bool ChartFontDrawsText() {
  QFont font(kFontFamily);
  font.setPixelSize(static_cast<int>(kTextPixels));
  // With no font at all Qt still lists its generic names, but matches none of them to a file.
  return !QFontInfo(font).family().isEmpty();
}

}  // namespace trimbol
