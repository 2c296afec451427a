// The chart's data over many revolutions: each tick's value is the one its labels show when
// the run gets there, though a chart solves one revolution only and repeats it.
#include "chart/chart_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mechanism/constants.h"
#include "mechanism/parameters.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {
namespace {

std::uint64_t Bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

ParameterTexts With(std::initializer_list<std::pair<ParameterField, const char*>> set) {
  ParameterTexts texts = DesignParameterTexts();
  for (const auto& [field, text] : set) texts[static_cast<std::size_t>(field)] = text;
  return texts;
}

// The start values; a closure that fails over part of the turn (gaps); a slider that never
// reaches (a gap of every tick); a length that is no integer (read as 0).
const ParameterTexts kSets[] = {
    DesignParameterTexts(),
    With({{ParameterField::L1, "3"}, {ParameterField::L2, "2"}}),
    With({{ParameterField::L4, "0"}, {ParameterField::A2, "40"}}),
    With({{ParameterField::L3, "x"}}),
};
constexpr long long kTicks = 3 * kStepsPerRevolution + 17;

TEST(ChartDataTest, EveryTickOfManyRevolutionsIsWhatItsLabelsShow) {
  for (const ParameterTexts& set : kSets) {
    SCOPED_TRACE(ParameterSummary(set));
    const ChartData data =
        BuildChartData(set, kTicks, std::vector(std::begin(kValueLabels), std::end(kValueLabels)));
    FreshStart run(set);
    std::vector<TickSpan> gaps;
    for (long long tick = 1; tick <= kTicks; ++tick) {
      run.Tick();
      bool missing = false;
      for (const ChartCurve& curve : data.curves) {
        const double shown = LabelNumber(run.Io().Label(curve.label));
        ASSERT_EQ(Bits(curve.values[static_cast<std::size_t>(tick - 1)]), Bits(shown))
            << Value(curve.label).name << " at tick " << tick;
        missing = missing || !std::isfinite(shown);
      }
      if (!missing) continue;
      if (!gaps.empty() && gaps.back().last == tick - 1) {
        gaps.back().last = tick;
      } else {
        gaps.push_back({tick, tick});
      }
    }
    EXPECT_EQ(data.gaps, gaps);
  }
}

TEST(ChartDataTest, DerivativesOfALongRunAreThoseOfItsFirstRevolution) {
  std::vector<ChartQuantity> quantities;
  for (const ValueLabel label : kDerivedValues) {
    for (const int order : {1, 2}) quantities.push_back({label, order});
  }
  for (const double rpm : {0.0, 60.0}) {
    const ChartData one = BuildChartData(kSets[1], kStepsPerRevolution, quantities, rpm);
    const ChartData many = BuildChartData(kSets[1], kTicks, quantities, rpm);
    for (std::size_t c = 0; c < quantities.size(); ++c) {
      ASSERT_EQ(many.curves[c].values.size(), static_cast<std::size_t>(kTicks));
      for (long long tick = 1; tick <= kTicks; ++tick) {
        const auto at = static_cast<std::size_t>((tick - 1) % kStepsPerRevolution);
        ASSERT_EQ(Bits(many.curves[c].values[static_cast<std::size_t>(tick - 1)]),
                  Bits(one.curves[c].values[at]))
            << QuantityName(quantities[c]) << " at tick " << tick << ", rpm " << rpm;
      }
    }
  }
}

}  // namespace
}  // namespace trimbol
