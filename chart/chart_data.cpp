#include "chart/chart_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {

double LabelNumber(std::string_view text) {
  if (text == "NAN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  // Text that cannot be read leaves this NaN in place, so it becomes a gap in the chart and not a
  // zero.
  double value = std::numeric_limits<double>::quiet_NaN();
#if defined(__cpp_lib_to_chars)
  std::from_chars(text.data(), text.data() + text.size(), value);
#else
  // A library without a floating-point from_chars (the WebAssembly build's) has strtod in
  // the "C" locale only: it reads the point as from_chars does.
  const std::string copy(text);
  char* end = nullptr;
  const double read = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str()) value = read;
#endif
  return value;
}

bool HasDerivatives(ValueLabel label) {
  return std::find(std::begin(kDerivedValues), std::end(kDerivedValues), label) !=
         std::end(kDerivedValues);
}

std::string QuantityName(ChartQuantity q) {
  return DerivativeName(Value(q.label).name, q.order);
}

std::string QuantityUnit(ChartQuantity q, DerivativeVariable by) {
  return DerivativeUnit(Value(q.label).unit, q.order, by);
}

ChartData BuildChartData(const ParameterTexts& parameters, long long ticks,
                         const std::vector<ValueLabel>& labels) {
  std::vector<ChartQuantity> quantities;
  for (const ValueLabel label : labels) quantities.push_back({label, 0});
  return BuildChartData(parameters, ticks, quantities);
}

namespace {

// By Fi, or by time for a crank turning at omega: as the table computes them, digit for digit.
double DerivativeOf(const StepDerivatives& d, ChartQuantity q, double omega) {
  const Dual2 v = DerivativesOf(d, q.label);
  return q.order == 1 ? v.d * omega : v.dd * (omega * omega);
}

}  // namespace

ChartData BuildChartData(const ParameterTexts& parameters, long long ticks,
                         const std::vector<ChartQuantity>& quantities, double rpm) {
  ChartData data;
  data.ticks = ticks;
  data.rpm = rpm > 0.0 ? rpm : 0.0;
  const double omega = data.rpm > 0.0 ? CrankSpeed(data.rpm) : 1.0;
  const bool anyDerivative = std::any_of(quantities.begin(), quantities.end(),
                                         [](const ChartQuantity& q) { return q.order > 0; });
  for (const ChartQuantity q : quantities) {
    data.curves.push_back({q.label, q.order, {}});
    data.curves.back().values.reserve(static_cast<std::size_t>(ticks));
  }
  // A tick's values are those of its step alone: the parameters do not change during a run,
  // and nothing else a step solves carries over from one tick to the next. So one revolution
  // is solved and every later tick repeats the tick a revolution before it, digit for digit:
  // a chart of 10^9 ticks costs what one of 360 does, and the page never waits on it.
  const long long solved = std::min<long long>(ticks, kStepsPerRevolution);
  std::vector<bool> missingAt;
  FreshStart ticker(parameters);
  for (long long tick = 1; tick <= solved; ++tick) {
    ticker.Tick();
    StepDerivatives derivatives;
    if (anyDerivative) {
      derivatives = SolveStepDerivatives(ticker.State(), ticker.State().StepCounter, kPsiStar);
    }
    bool missing = false;
    for (ChartCurve& curve : data.curves) {
      const double value = curve.order == 0
                               ? LabelNumber(ticker.Io().Label(curve.label))
                               : DerivativeOf(derivatives, {curve.label, curve.order}, omega);
      curve.values.push_back(value);
      missing = missing || !std::isfinite(value);
    }
    missingAt.push_back(missing);
  }
  for (ChartCurve& curve : data.curves) {
    for (long long tick = solved + 1; tick <= ticks; ++tick) {
      curve.values.push_back(curve.values[static_cast<std::size_t>(tick - 1 - solved)]);
    }
  }
  for (long long tick = 1; tick <= ticks; ++tick) {
    if (!missingAt[static_cast<std::size_t>((tick - 1) % solved)]) continue;
    if (!data.gaps.empty() && data.gaps.back().last == tick - 1) {
      data.gaps.back().last = tick;
    } else {
      data.gaps.push_back({tick, tick});
    }
  }
  return data;
}

}  // namespace trimbol
