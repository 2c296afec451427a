// A revolution's summary as text, one "name = value unit" figure a line: what
// trimbol-table --summary prints and the page offers.
#pragma once

#include <string>

#include "mechanism/mechanism_state.h"

namespace trimbol {

// The summary for the parameters in state; derivatives by Fi, or by time for a crank at rpm
// revolutions a minute when rpm > 0.
std::string SummaryText(const MechanismState& state, double rpm);

}  // namespace trimbol
