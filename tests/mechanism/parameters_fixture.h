// A state with the eight parameters given, in the fields' reading order L1..L4, a1, b1, a2, b2.
#pragma once

#include <cstddef>

#include "mechanism/parameters.h"

namespace trimbol::testing_state {

inline MechanismState WithParameters(double L1, double L2, double L3, double L4, double a1,
                                     double b1, double a2, double b2) {
  const double values[] = {L1, L2, L3, L4, a1, b1, a2, b2};
  static_assert(std::size(values) == std::size(kParameters));
  MechanismState s;
  for (std::size_t i = 0; i < std::size(kParameters); ++i) s.*kParameters[i].member = values[i];
  return s;
}

}  // namespace trimbol::testing_state
