#include "chart/chart_data.h"

#include "mechanism/text_tick_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace trimbol {
namespace {}  // namespace

std::string_view ValueName(ValueLabel label) {
  return Value(label).name;
}

bool IsAngle(ValueLabel label) {
  return Value(label).angle;
}

std::optional<std::vector<ValueLabel>> ReadValueList(std::string_view text, std::string* error) {
  std::vector<ValueLabel> labels;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string_view name = text.substr(start, comma - start);
    // "psi, LT" is as good as "Psi,Lt".
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const auto* found =
        std::find_if(std::begin(kValues), std::end(kValues), [&](const ValueInfo& value) {
          const std::string_view known = value.name;
          return std::equal(known.begin(), known.end(), name.begin(), name.end(),
                            [](char a, char b) {
                              const auto lower = [](char c) {
                                return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
                              };
                              return lower(a) == lower(b);
                            });
        });
    if (found == std::end(kValues)) {
      *error = std::string("'").append(name).append("' is not one of ");
      for (std::size_t i = 0; i < std::size(kValues); ++i) {
        error->append(i == 0 ? "" : ", ").append(kValues[i].name);
      }
      return std::nullopt;
    }
    const ValueLabel label = found->label;
    if (std::find(labels.begin(), labels.end(), label) != labels.end()) {
      *error = std::string("'").append(name).append("' is listed twice");
      return std::nullopt;
    }
    labels.push_back(label);
    if (comma == text.size()) break;
    start = comma + 1;
  }
  return labels;
}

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
  MechanismState state;
  long long tick = 0;
  RunTicksFromStart(parameters, state, ticks,
                    [&](const MechanismState&, const DrawnPose&, const TextTickIo& io) {
                      ++tick;
                      bool missing = false;
                      for (ChartCurve& curve : data.curves) {
                        const double value = LabelNumber(io.Label(curve.label));
                        curve.values.push_back(value);
                        missing = missing || !std::isfinite(value);
                      }
                      if (!missing) return true;
                      if (!data.gaps.empty() && data.gaps.back().last == tick - 1) {
                        data.gaps.back().last = tick;
                      } else {
                        data.gaps.push_back({tick, tick});
                      }
                      return true;
                    });
  return data;
}

}  // namespace trimbol
