// A tick's input and output held as texts, for the programs that run ticks without a window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"

namespace trimbol {

class TextTickIo final : public TickIo {
 public:
  explicit TextTickIo(ParameterTexts fields = DesignParameterTexts())
      : fields_(std::move(fields)) {}

  // An edit of a field, as typed: it counts at the next tick.
  void SetField(ParameterField field, std::string text) {
    fields_[static_cast<std::size_t>(field)] = std::move(text);
  }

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

// The window's ticks from a fresh start, one at a time, its fields holding the given texts:
// what the table, the pictures, the charts and the benchmarks run.
class FreshStart {
 public:
  explicit FreshStart(ParameterTexts parameters, std::int32_t viewScale = kDesignViewScale)
      : io_(std::move(parameters)) {
    state_.ViewScale = viewScale;
  }

  // One tick: the pose its frame draws; the labels' texts are then in Io().
  DrawnPose Tick() { return AnimationTick(state_, io_, kCliSeparator); }

  const MechanismState& State() const { return state_; }
  const TextTickIo& Io() const { return io_; }

 private:
  MechanismState state_;
  TextTickIo io_;
};

}  // namespace trimbol
