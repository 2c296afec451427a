// A chart of a run drawn with Qt Charts: the values against the crank step, gaps shaded.
#pragma once

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QValueAxis>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_svg.h"

namespace trimbol {

class RunChart {
 public:
  // Lays the chart out at size (pixels for a PNG, points for SVG and PDF). The title is plain
  // text, never markup.
  RunChart(const ChartData& data, const QString& title, QSizeF size);

  QChart* Chart() { return chart_; }
  // Draws the whole chart over the painter's device, from (0, 0) at the chart's size.
  void Paint(QPainter& painter);
  // Where a tick and an angle value (or Lt, when no angle is charted) land on the chart.
  QPointF Position(double tick, double value) const;

  // The text written over each shaded range, over the chart when there are more ranges than
  // room for their texts, and over the chart when nothing is finite.
  static QString GapText(const TickSpan& gap);
  static QString GapCountText(std::size_t gaps);
  static QString NothingFiniteText(long long ticks);
  // A title as it is shown: each control character as its visible picture (U+2400 on), and
  // what no document may hold as U+FFFD, so the text is drawn and stored exactly as typed.
  static QString ShownText(const QString& text);

  // How much larger than at 1000 x 600 the text and lines are drawn: with the chart, within
  // bounds that keep text readable.
  double Scale() const { return scale_; }
  // The title's text item, and the texts over the plot: range texts and the count of ranges.
  const QGraphicsSimpleTextItem* Title() const { return title_; }
  // The whole title as shown (ShownText), for the document's metadata.
  const QString& ShownTitle() const { return shownTitle_; }
  const std::vector<QGraphicsSimpleTextItem*>& PlotTexts() const { return plotTexts_; }

 private:
  void AddCurves(const ChartData& data);
  void AddGaps(const ChartData& data, QValueAxis* steps, QValueAxis* left);
  void AddTitle(const QString& title);
  void AddPlotTexts(const ChartData& data);
  QFont Font(double pixels) const;
  QGraphicsSimpleTextItem* AddText(const QString& text, const QFont& font);

  QGraphicsScene scene_;
  QChart* chart_;  // owned by the scene
  QSizeF size_;
  double scale_;
  QAbstractSeries* leftSeries_ = nullptr;  // a series on the left axis, for positions
  QGraphicsSimpleTextItem* title_ = nullptr;
  QString shownTitle_;
  std::vector<QGraphicsSimpleTextItem*> plotTexts_;
};

// True when a font is found that draws the chart's letters: without one, text is boxes.
bool ChartFontDrawsText();

// CurveRgb as Qt takes it.
QColor CurveColour(ValueLabel label);

}  // namespace trimbol
