// The parameters and the values, each named once: the window, the option reader,
// the help texts and manual pages, the table's header and the charts all read these tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "mechanism/constants.h"
#include "mechanism/mechanism_state.h"

namespace trimbol {

// The eight parameter fields, in the order a tick reads them.
enum class ParameterField { A1, B1, A2, B2, L1, L2, L3, L4 };
inline constexpr ParameterField kParameterFields[] = {
    ParameterField::A1, ParameterField::B1, ParameterField::A2, ParameterField::B2,
    ParameterField::L1, ParameterField::L2, ParameterField::L3, ParameterField::L4};

// The value labels, in the order a tick writes them.
enum class ValueLabel { Fi, Psi, Ksi, Tetta, Lt };
inline constexpr ValueLabel kValueLabels[] = {ValueLabel::Fi, ValueLabel::Psi, ValueLabel::Ksi,
                                              ValueLabel::Tetta, ValueLabel::Lt};
inline constexpr std::size_t kValueCount = std::size(kValueLabels);

struct ParameterInfo {
  ParameterField field;
  std::string_view name;     // as the window's caption, the options and the summaries write it
  std::string_view meaning;  // what the number is, for help texts
  std::int32_t designValue;  // the field's start value
  double MechanismState::* member;  // where a tick puts what it reads from the field
};

// In the order the lengths box and the pivots box show them.
inline constexpr ParameterInfo kParameters[] = {
    {ParameterField::L1, "L1", "Crank length", kDesignL1, &MechanismState::L1},
    {ParameterField::L2, "L2", "Rocker length", kDesignL2, &MechanismState::L2},
    {ParameterField::L3, "L3", "Coupler length", kDesignL3, &MechanismState::L3},
    {ParameterField::L4, "L4", "Length of the slider link", kDesignL4, &MechanismState::L4},
    {ParameterField::A1, "a1", "x of the rocker's ground pivot", kDesignA1, &MechanismState::a1},
    {ParameterField::B1, "b1", "y of the rocker's ground pivot", kDesignB1, &MechanismState::b1},
    {ParameterField::A2, "a2", "x of the slider link's ground pivot", kDesignA2,
     &MechanismState::a2},
    {ParameterField::B2, "b2", "y of the slider link's ground pivot", kDesignB2,
     &MechanismState::b2},
};
static_assert(std::size(kParameters) == std::size(kParameterFields));

constexpr const ParameterInfo& Parameter(ParameterField field) {
  for (const ParameterInfo& info : kParameters) {
    if (info.field == field) return info;
  }
  return kParameters[0];
}

struct ValueInfo {
  ValueLabel label;
  std::string_view name;  // as the window's caption writes it
  std::string_view unit;
  bool angle;
};

// In the order a tick writes the labels.
inline constexpr ValueInfo kValues[] = {
    {ValueLabel::Fi, "Fi", "rad", true},          {ValueLabel::Psi, "Psi", "rad", true},
    {ValueLabel::Ksi, "Ksi", "rad", true},        {ValueLabel::Tetta, "Tetta", "rad", true},
    {ValueLabel::Lt, "Lt", "model units", false},
};
static_assert(std::size(kValues) == std::size(kValueLabels));

constexpr const ValueInfo& Value(ValueLabel label) {
  return kValues[static_cast<std::size_t>(label)];
}

// A state holding the parameters the window's fields show at start, as a tick reads them.
constexpr MechanismState DesignParameters() {
  MechanismState s;
  for (const ParameterInfo& p : kParameters) s.*p.member = p.designValue;
  return s;
}

// The eight field texts, indexed by ParameterField.
using ParameterTexts = std::array<std::string, std::size(kParameterFields)>;
// The texts the window's fields start with.
ParameterTexts DesignParameterTexts();
// The parameters as "L1=1 L2=4 L3=4 L4=2 a1=3 b1=0 a2=2 b2=0".
std::string ParameterSummary(const ParameterTexts& texts);

}  // namespace trimbol
