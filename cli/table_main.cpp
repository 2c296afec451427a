// trimbol-table: runs the window's ticks from a fresh start and prints one CSV row per tick.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/program_doc.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"

namespace {

using trimbol::ParameterField;
using trimbol::ValueLabel;

constexpr int kExitUsage = 2;
constexpr long long kDefaultTicks = trimbol::kStepsPerRevolution;
constexpr long long kMaxTicks = 1'000'000'000;

struct Option {
  std::string_view name;
  ParameterField field;
  std::int32_t designValue;
};

constexpr Option kOptions[] = {
    {"--L1", ParameterField::L1, trimbol::kDesignL1},
    {"--L2", ParameterField::L2, trimbol::kDesignL2},
    {"--L3", ParameterField::L3, trimbol::kDesignL3},
    {"--L4", ParameterField::L4, trimbol::kDesignL4},
    {"--a1", ParameterField::A1, trimbol::kDesignA1},
    {"--b1", ParameterField::B1, trimbol::kDesignB1},
    {"--a2", ParameterField::A2, trimbol::kDesignA2},
    {"--b2", ParameterField::B2, trimbol::kDesignB2},
};

class TableIo final : public trimbol::TickIo {
 public:
  std::string fields[std::size(kOptions)];
  std::string labels[std::size(trimbol::kValueLabels)];

  std::string_view FieldText(ParameterField field) const override {
    return fields[static_cast<std::size_t>(field)];
  }
  void SetLabelText(ValueLabel label, std::string_view text) override {
    labels[static_cast<std::size_t>(label)].assign(text);
  }
};

// Shortest text that reads back as the same double; NAN, INF, -INF otherwise.
void AppendNumber(std::string& row, double v) {
  if (std::isnan(v)) {
    row += "NAN";
  } else if (std::isinf(v)) {
    row += v < 0 ? "-INF" : "INF";
  } else {
    char buf[32];
    row.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "trimbol-table: %s (see trimbol-table --help)\n", message.c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  TableIo io;
  for (const Option& option : kOptions) {
    io.fields[static_cast<std::size_t>(option.field)] = std::to_string(option.designValue);
  }
  long long ticks = kDefaultTicks;

  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(trimbol::HelpText(trimbol::TableProgramDoc()).c_str(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs(trimbol::VersionText(trimbol::TableProgramDoc()).c_str(), stdout);
      return 0;
    }
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const Option* option = nullptr;
    for (const Option& candidate : kOptions) {
      if (candidate.name == name) option = &candidate;
    }
    if (option == nullptr && name != "--ticks") {
      return UsageError("unknown option '" + std::string(arg) + "'");
    }
    if (!hasValue) {
      if (i + 1 >= argc) return UsageError("option '" + std::string(name) + "' needs a value");
      value = argv[++i];
    }
    if (option != nullptr) {
      io.fields[static_cast<std::size_t>(option->field)] = value;
      continue;
    }
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, ticks);
    if (value.empty() || ec != std::errc() || ptr != end || ticks < 0 || ticks > kMaxTicks) {
      return UsageError("--ticks needs a whole number from 0 to " + std::to_string(kMaxTicks) +
                        ", not '" + std::string(value) + "'");
    }
  }

  std::fputs("step,Fi,Psi,Ksi,Tetta,Lt,Ax,Ay,Bx,By,Cx,Cy,S1x,S1y,S2x,S2y,S3x,S3y,S4x,S4y\n",
             stdout);
  trimbol::MechanismState state;
  std::string row;
  for (long long t = 0; t < ticks; ++t) {
    const trimbol::DrawnPose pose = trimbol::AnimationTick(state, io, ".");
    row = std::to_string(state.StepCounter);
    for (const std::string& label : io.labels) {
      row += ',';
      row += label;
    }
    for (const trimbol::Vec2 p : {pose.A, pose.B, pose.C, pose.S1, pose.S2, pose.S3, pose.S4}) {
      row += ',';
      AppendNumber(row, p.x);
      row += ',';
      AppendNumber(row, p.y);
    }
    row += '\n';
    if (std::fputs(row.c_str(), stdout) == EOF) return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
