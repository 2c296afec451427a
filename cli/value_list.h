// The list of values and derivatives a chart is asked for, read from its option.
#pragma once

#include <string_view>
#include <vector>

#include "chart/chart_data.h"
#include "cli/command_line.h"

namespace trimbol {

// "Psi,dKsi,d2Lt" (any case, spaces around the names) to the values and derivatives in the
// order given; an unknown or repeated name or an empty list is wrong.
Reading<std::vector<ChartQuantity>> ReadValueList(std::string_view text);

}  // namespace trimbol
