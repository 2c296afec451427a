/*
 * Builds a run's chart as a Qt Charts scene and paints it at a fixed size. The constructor does
 * the work in order: AddCurves makes the axes, has AddGaps lay the shaded bands, then adds the
 * lines; the layout is forced, and the texts are placed by the finished plot area. AddGaps and
 * AddCurves both may set leftSeries_, which Position needs to turn a tick and a value into a point
 * on the chart. Paint then renders the laid-out scene.
 */
#include "cli/chart_view.h"

#include <QAreaSeries>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace trimbol {
namespace {

// A face with Cyrillic that Debian's fontconfig always has (fonts-dejavu-core).
constexpr char kFontFamily[] = "DejaVu Sans";
constexpr int kTitlePoints = 12;
constexpr int kTextPoints = 9;
// Tick intervals along the crank steps: round numbers of degrees.
constexpr long long kStepIntervals[] = {1, 2, 5, 10, 15, 30, 45, 90, 180, 360};
constexpr int kMaxStepTicks = 12;
// Over the series, which Qt Charts stacks from 0 up.
constexpr double kTextZ = 100;

QFont Font(int points) {
  QFont font(kFontFamily);
  font.setPointSize(points);
  // No ligatures: "fi" stays two letters that a PDF reader finds and copies as typed.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// Takes the first interval that divides the run into at most kMaxStepTicks whole parts. For 360
// ticks, 15 gives 24 and 30 gives 12, so 30 is chosen. For 10000 ticks even 720 gives 13, so it
// doubles to 1440.
long long StepInterval(long long ticks) {
  for (const long long interval : kStepIntervals) {
    if (ticks / interval <= kMaxStepTicks) return interval;
  }
  // Longer runs: whole revolutions, doubling.
  long long interval = 720;
  while (ticks / interval > kMaxStepTicks) interval *= 2;
  return interval;
}

// Starts inverted, low above high, and stays so until a finite value is taken; ValueAxis tells an
// empty range by that.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void Take(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

QValueAxis* ValueAxis(const QString& title, Range range) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setTitleFont(Font(kTextPoints));
  axis->setLabelsFont(Font(kTextPoints));
  if (!(range.low <= range.high)) range = {-1.0, 1.0};  // nothing finite
  // A constant curve would give an axis of no height: a curve that is 2 throughout gets 1 to 3.
  if (range.low == range.high) range = {range.low - 1.0, range.high + 1.0};
  axis->setRange(range.low, range.high);
  // This may widen the range to round limits, so code that needs the axis's ends, as AddGaps does,
  // reads them back from the axis.
  axis->applyNiceNumbers();
  return axis;
}

}  // namespace

QColor CurveColour(ValueLabel label) {
  // Distinct for the common kinds of colour blindness, after Okabe and Ito.
  static const QColor kColours[] = {QColor(0x00, 0x00, 0x00), QColor(0x00, 0x72, 0xB2),
                                    QColor(0xD5, 0x5E, 0x00), QColor(0x00, 0x9E, 0x73),
                                    QColor(0xCC, 0x79, 0xA7)};
  // The label's number is the index, so the table's order must follow ValueLabel and hold an entry
  // for each label passed in.
  return kColours[static_cast<std::size_t>(label)];
}

QString RunChart::GapText(const TickSpan& gap) {
  if (gap.first == gap.last) return QStringLiteral("no value at step %1").arg(gap.first);
  return QStringLiteral("no value at steps %1–%2").arg(gap.first).arg(gap.last);
}

QString RunChart::NothingFiniteText(long long ticks) {
  return QStringLiteral(
             "No finite value at any step 1–%1: the mechanism cannot be assembled "
             "with these parameters")
      .arg(ticks);
}

RunChart::RunChart(const ChartData& data, const QString& title, QSizeF size)
    : chart_(new QChart), size_(size) {
  // The scene takes ownership of the chart here, and the chart in turn owns the items parented to
  // it.
  scene_.addItem(chart_);
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->setBackgroundRoundness(0);
  chart_->setTitle(title);
  chart_->setTitleFont(Font(kTitlePoints));
  chart_->legend()->setAlignment(Qt::AlignBottom);
  chart_->legend()->setFont(Font(kTextPoints));
  AddCurves(data);
  chart_->resize(size_);
  // Layout happens on the posted layout request.
  QCoreApplication::processEvents();
  // Position and plotArea below depend on the final geometry, so the layout has to be complete
  // before any text is placed.
  chart_->layout()->activate();

  // The gap texts go where the layout put the plot area.
  const QRectF plot = chart_->plotArea();
  for (const TickSpan& gap : data.gaps) {
    if (data.gaps.size() == 1 && gap.first == 1 && gap.last == data.ticks) break;
    auto* text = new QGraphicsSimpleTextItem(GapText(gap), chart_);
    text->setFont(Font(kTextPoints));
    text->setZValue(kTextZ);
    // Only x is used, so the value 0 need not lie on the axis. A text too near the right edge is
    // moved left: with the plot ending at 900 and a text 120 wide, a range starting at 850 gets
    // its text at 780, not 852.
    const double x = std::clamp(Position(gap.first, 0).x(), plot.left(), plot.right());
    text->setPos(std::min(x + 2, plot.right() - text->boundingRect().width()), plot.top() + 2);
  }
  const bool nothing = std::all_of(data.curves.begin(), data.curves.end(), [](const ChartCurve& c) {
    return std::none_of(c.values.begin(), c.values.end(),
                        [](double v) { return std::isfinite(v); });
  });
  if (nothing) {
    auto* text = new QGraphicsSimpleTextItem(NothingFiniteText(data.ticks), chart_);
    text->setFont(Font(kTitlePoints));
    text->setZValue(kTextZ);
    const QRectF box = text->boundingRect();
    text->setPos(plot.center() - QPointF(box.width() / 2, box.height() / 2));
  }
}

void RunChart::AddCurves(const ChartData& data) {
  Range angles;
  Range lengths;
  bool anyAngle = false;
  for (const ChartCurve& curve : data.curves) {
    anyAngle = anyAngle || IsAngle(curve.label);
    // Ranges are gathered over all curves first, because the curves of one kind share an axis.
    for (const double v : curve.values) (IsAngle(curve.label) ? angles : lengths).Take(v);
  }
  auto* steps = new QValueAxis;
  steps->setTitleText(QStringLiteral("crank step, degrees"));
  steps->setTitleFont(Font(kTextPoints));
  steps->setLabelsFont(Font(kTextPoints));
  steps->setLabelFormat(QStringLiteral("%d"));
  // A run of one tick would otherwise give an axis from 1 to 1, with no width.
  steps->setRange(1, std::max<long long>(data.ticks, 2));
  steps->setTickType(QValueAxis::TicksDynamic);
  // Anchored at 0, the ticks fall on multiples of the interval, such as 30, 60, 90, though the
  // axis starts at 1.
  steps->setTickAnchor(0);
  steps->setTickInterval(static_cast<double>(StepInterval(data.ticks)));
  chart_->addAxis(steps, Qt::AlignBottom);

  // Each stays null when no curve needs it. The curve loop chooses by the same IsAngle test, so it
  // never picks a null one.
  QValueAxis* angleAxis = nullptr;
  QValueAxis* ltAxis = nullptr;
  if (anyAngle) {
    angleAxis = ValueAxis(QStringLiteral("angle, rad"), angles);
    chart_->addAxis(angleAxis, Qt::AlignLeft);
  }
  const bool anyLt = std::any_of(data.curves.begin(), data.curves.end(),
                                 [](const ChartCurve& c) { return !IsAngle(c.label); });
  if (anyLt) {
    ltAxis = ValueAxis(QStringLiteral("Lt, model units"), lengths);
    chart_->addAxis(ltAxis, anyAngle ? Qt::AlignRight : Qt::AlignLeft);
  }
  // Series draw in the order they are added: the bands go under the curves.
  AddGaps(data, steps, anyAngle ? angleAxis : ltAxis);

  for (const ChartCurve& curve : data.curves) {
    QValueAxis* axis = IsAngle(curve.label) ? angleAxis : ltAxis;
    QPen pen(CurveColour(curve.label));
    pen.setWidthF(1.5);
    // One series per run of finite values: a gap is a gap, never a line to a wild value.
    bool first = true;
    std::size_t i = 0;
    // For values NaN, 4, 5, NaN, 6 this makes two series, over steps 2 to 3 and step 5. A curve
    // with nothing finite still gets one empty series, which keeps its name in the legend; an
    // empty series after the first comes from trailing gaps and is dropped.
    do {
      while (i < curve.values.size() && !std::isfinite(curve.values[i])) ++i;
      auto* series = new QLineSeries;
      series->setName(QString::fromUtf8(ValueName(curve.label).data(),
                                        static_cast<qsizetype>(ValueName(curve.label).size())));
      series->setPen(pen);
      for (; i < curve.values.size() && std::isfinite(curve.values[i]); ++i) {
        series->append(static_cast<double>(i + 1), curve.values[i]);
      }
      if (!first && series->count() == 0) {
        delete series;
        break;
      }
      chart_->addSeries(series);
      // Axes can be attached only once the series is in the chart.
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
    // Steps 5 to 7 shade 4.5 to 7.5; a range at either end of the run is cut at the axis limit, so
    // step 1 alone shades 1 to 1.5.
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
    band->setBrush(QColor::fromRgba(kGapShade));
    chart_->addSeries(band);
    band->attachAxis(steps);
    band->attachAxis(left);
    chart_->legend()->markers(band).front()->setVisible(false);
    // Bands are added before the curves, so when there are gaps the first band is the reference
    // for Position.
    if (leftSeries_ == nullptr) leftSeries_ = band;
  }
}

QPointF RunChart::Position(double tick, double value) const {
  return chart_->mapToPosition(QPointF(tick, value), leftSeries_);
}

void RunChart::Paint(QPainter& painter) {
  // The same rectangle serves as source and target, so scene units map one to one onto the
  // painter's.
  const QRectF area(QPointF(0, 0), size_);
  scene_.render(&painter, area, area);
}

}  // namespace trimbol
