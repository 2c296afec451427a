// What a chart of a run shows, without Qt: the chosen values tick by tick as the labels show
// them, and the ranges of ticks where some chosen value is not finite.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mechanism/animation_tick.h"
#include "mechanism/derivatives.h"
#include "mechanism/parameters.h"

namespace trimbol {

// What a curve shows: a value, or its first or second derivative by the crank angle Fi.
struct ChartQuantity {
  ValueLabel label;
  int order = 0;  // 0 the value, 1 d/dFi, 2 d2/dFi2
  friend bool operator==(const ChartQuantity&, const ChartQuantity&) = default;
};
// The values that have derivatives on a chart: Fi's would be 1 and 0.
bool HasDerivatives(ValueLabel label);
// "Psi", "dPsi", "d2Lt".
std::string QuantityName(ChartQuantity quantity);
// The unit: "rad", "rad/rad", "model units/rad^2"; by time "rad/s", "model units/s^2".
std::string QuantityUnit(ChartQuantity quantity, DerivativeVariable by = DerivativeVariable::Fi);

struct ChartCurve {
  ValueLabel label;
  int order = 0;               // as in ChartQuantity
  std::vector<double> values;  // one per tick; NaN or an infinity where there is none
};

// Ticks first..last (1-based, inclusive).
struct TickSpan {
  long long first;
  long long last;
  friend bool operator==(const TickSpan&, const TickSpan&) = default;
};

struct ChartData {
  long long ticks = 0;
  // The crank's revolutions a minute when the derivatives are by time; 0 when by Fi.
  double rpm = 0;
  std::vector<ChartCurve> curves;
  // Where some chosen value is not finite, in order.
  std::vector<TickSpan> gaps;
};

// Runs the ticks from a fresh start as the window does and reads each chosen label's text
// back as a number, so a chart shows exactly what the labels and the table show. With a crank
// speed (rpm > 0, in the range --rpm takes) the derivatives are by time, as the table's.
ChartData BuildChartData(const ParameterTexts& parameters, long long ticks,
                         const std::vector<ChartQuantity>& quantities, double rpm = 0);
// Derivatives are those of the step each tick solves, exact (dual numbers), NaN where the
// value is not finite.
ChartData BuildChartData(const ParameterTexts& parameters, long long ticks,
                         const std::vector<ValueLabel>& labels);

// The number a label's text stands for: "NAN", "INF", "-INF" or a decimal with a point.
double LabelNumber(std::string_view text);

}  // namespace trimbol
