#include "cli/value_list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "mechanism/parameters.h"

namespace trimbol {

Reading<std::vector<ChartQuantity>> ReadValueList(std::string_view text) {
  using Result = Reading<std::vector<ChartQuantity>>;
  // Every name a chart takes: the values, then dX and d2X of those that have derivatives.
  std::vector<std::pair<std::string, ChartQuantity>> known;
  for (const int order : {0, 1, 2}) {
    for (const ValueInfo& v : kValues) {
      if (order > 0 && !HasDerivatives(v.label)) continue;
      known.push_back({QuantityName({v.label, order}), {v.label, order}});
    }
  }
  std::vector<ChartQuantity> quantities;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view name = Trimmed(text.substr(start, comma - start));
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&](const auto& k) { return SameIgnoringCase(k.first, name); });
    if (found == known.end()) {
      // Built by append: GCC 12 at -O2 takes literal + string here for an overlapping copy.
      std::string wrong("'");
      wrong.append(name).append("' is not one of ");
      for (std::size_t i = 0; i < known.size(); ++i) {
        wrong.append(i == 0 ? "" : ", ").append(known[i].first);
      }
      return Result::Wrong(wrong);
    }
    if (std::find(quantities.begin(), quantities.end(), found->second) != quantities.end()) {
      std::string wrong("'");
      return Result::Wrong(wrong.append(name).append("' is listed twice"));
    }
    quantities.push_back(found->second);
    if (comma == text.size()) break;
    start = comma + 1;
  }
  return {quantities, {}};
}

}  // namespace trimbol
