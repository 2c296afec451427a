// A state with the eight parameters given, in the fields' reading order L1..L4, a1, b1, a2, b2.
#pragma once

#include "mechanism/mechanism_state.h"

namespace trimbol::testing_state {

inline MechanismState WithParameters(double L1, double L2, double L3, double L4, double a1,
                                     double b1, double a2, double b2) {
  MechanismState s;
  s.L1 = L1;
  s.L2 = L2;
  s.L3 = L3;
  s.L4 = L4;
  s.a1 = a1;
  s.b1 = b1;
  s.a2 = a2;
  s.b2 = b2;
  return s;
}

}  // namespace trimbol::testing_state
