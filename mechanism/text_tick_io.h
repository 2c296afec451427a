// A tick's input and output held as texts, for the programs that run ticks without a window.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "mechanism/animation_tick.h"
#include "mechanism/parameters.h"

namespace trimbol {

class TextTickIo final : public TickIo {
 public:
  explicit TextTickIo(ParameterTexts fields) : fields_(std::move(fields)) {}

  std::string_view FieldText(ParameterField field) const override {
    return fields_[static_cast<std::size_t>(field)];
  }
  void SetLabelText(ValueLabel label, std::string_view text) override {
    labels_[static_cast<std::size_t>(label)].assign(text);
  }
  const std::string& Label(ValueLabel label) const {
    return labels_[static_cast<std::size_t>(label)];
  }

 private:
  ParameterTexts fields_;
  std::array<std::string, std::size(kValueLabels)> labels_;
};

// The decimal separator the command-line programs write, whatever the locale.
inline constexpr std::string_view kCliSeparator = ".";

// Runs ticks from a fresh start, as the window does after it opens: each tick's pose and the
// texts of its labels go to onTick(state, pose, io), which returns false to stop.
template <typename OnTick>
void RunTicksFromStart(const ParameterTexts& parameters, MechanismState& state, long long ticks,
                       OnTick&& onTick) {
  TextTickIo io(parameters);
  for (long long t = 0; t < ticks; ++t) {
    const DrawnPose pose = AnimationTick(state, io, kCliSeparator);
    if (!onTick(static_cast<const MechanismState&>(state), pose,
                static_cast<const TextTickIo&>(io))) {
      return;
    }
  }
}

}  // namespace trimbol
