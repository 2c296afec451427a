#include "chart/chart_data.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "mechanism/text_tick_io.h"

namespace trimbol {

double LabelNumber(std::string_view text) {
  if (text == "NAN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  double value = std::numeric_limits<double>::quiet_NaN();
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

ChartData BuildChartData(const ParameterTexts& parameters, long long ticks,
                         const std::vector<ValueLabel>& labels) {
  ChartData data;
  data.ticks = ticks;
  for (const ValueLabel label : labels) {
    data.curves.push_back({label, {}});
    data.curves.back().values.reserve(static_cast<std::size_t>(ticks));
  }
  FreshStart ticker(parameters);
  for (long long tick = 1; tick <= ticks; ++tick) {
    ticker.Tick();
    bool missing = false;
    for (ChartCurve& curve : data.curves) {
      const double value = LabelNumber(ticker.Io().Label(curve.label));
      curve.values.push_back(value);
      missing = missing || !std::isfinite(value);
    }
    if (!missing) continue;
    if (!data.gaps.empty() && data.gaps.back().last == tick - 1) {
      data.gaps.back().last = tick;
    } else {
      data.gaps.push_back({tick, tick});
    }
  }
  return data;
}

}  // namespace trimbol
