// A chart of a run drawn with Qt Charts: the values against the crank step, gaps shaded.
#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QValueAxis>
#include <vector>

#include "cli/chart_data.h"

namespace trimbol {

class RunChart {
 public:
  // Lays the chart out at size (pixels for a PNG, points for SVG and PDF).
  RunChart(const ChartData& data, const QString& title, QSizeF size);

  QChart* Chart() { return chart_; }
  // Draws the whole chart over the painter's device, from (0, 0) at the chart's size.
  void Paint(QPainter& painter);
  // Where a tick and an angle value (or Lt, when no angle is charted) land on the chart.
  QPointF Position(double tick, double value) const;

  // The text written over each shaded range, and over the chart when nothing is finite.
  static QString GapText(const TickSpan& gap);
  static QString NothingFiniteText(long long ticks);

 private:
  void AddCurves(const ChartData& data);
  void AddGaps(const ChartData& data, QValueAxis* steps, QValueAxis* left);

  QGraphicsScene scene_;
  QChart* chart_;  // owned by the scene
  QSizeF size_;
  QAbstractSeries* leftSeries_ = nullptr;  // a series on the left axis, for positions
};

// The curves' colours, one per value, apart from each other in print and on screen.
QColor CurveColour(ValueLabel label);
// The colour of the shaded ranges.
inline constexpr QRgb kGapShade = 0xFFE6E6E6;

}  // namespace trimbol
