// trimbol-table: runs the window's ticks from a fresh start and prints one CSV row per tick.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "manual/program_doc.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/parameters.h"
#include "mechanism/summary_text.h"
#include "mechanism/value_text.h"

namespace {

using trimbol::AppendShortest;

int WriteFailure() {
  return trimbol::Finish(trimbol::Failure(
      trimbol::TableProgramDoc(),
      std::string("cannot write the table to standard output: ") + std::strerror(errno)));
}

}  // namespace

int main(int argc, char** argv) {
  trimbol::CommandLine line;
  bool derivatives = false;
  bool summary = false;
  double rpm = 0.0;
  const trimbol::ProgramOption options[] = {
      trimbol::SwitchOption("--derivatives", &derivatives),
      trimbol::NumberOption("--rpm", trimbol::kCrankSpeeds, &rpm),
      trimbol::SwitchOption("--summary", &summary),
  };
  if (const auto exit = trimbol::ReadCommandLine(argc, argv, trimbol::TableProgramDoc(),
                                                 trimbol::kTableTicks, options, line)) {
    return trimbol::Finish(*exit);
  }
  if (summary) {
    // The parameters as the first tick reads them.
    trimbol::FreshStart ticker(line.parameters);
    ticker.Tick();
    const std::string text = trimbol::SummaryText(ticker.State(), rpm);
    if (std::fputs(text.c_str(), stdout) == EOF) return WriteFailure();
    return std::fflush(stdout) == 0 ? trimbol::kExitOk : WriteFailure();
  }
  // A crank speed asks for the derivatives, in time units.
  derivatives = derivatives || rpm > 0.0;
  // By Fi, or by time for a crank at rpm: first derivatives times omega, second times omega^2.
  const double omega = rpm > 0.0 ? trimbol::CrankSpeed(rpm) : 1.0;

  std::string row = "step";
  for (const trimbol::ValueInfo& value : trimbol::kValues) row.append(",").append(value.name);
  for (const char* point : {"A", "B", "C", "S1", "S2", "S3", "S4"}) {
    row.append(",").append(point).append("x,").append(point).append("y");
  }
  if (derivatives) {
    const trimbol::DerivativeVariable by =
        rpm > 0.0 ? trimbol::DerivativeVariable::Time : trimbol::DerivativeVariable::Fi;
    for (const int order : trimbol::kDerivativeOrders) {
      for (const trimbol::ValueLabel label : trimbol::kDerivedValues) {
        row.append(",").append(trimbol::DerivativeName(trimbol::Value(label).name, order, by));
      }
    }
  }
  row += '\n';
  if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  trimbol::FreshStart ticker(line.parameters);
  for (long long t = 0; t < line.ticks; ++t) {
    const trimbol::DrawnPose pose = ticker.Tick();
    row = std::to_string(ticker.State().StepCounter);
    for (const trimbol::ValueLabel label : trimbol::kValueLabels) {
      row += ',';
      row += ticker.Io().Label(label);
    }
    for (const trimbol::Vec2 p : {pose.A, pose.B, pose.C, pose.S1, pose.S2, pose.S3, pose.S4}) {
      row += ',';
      AppendShortest(row, p.x);
      row += ',';
      AppendShortest(row, p.y);
    }
    if (derivatives) {
      const trimbol::StepDerivatives d = trimbol::SolveStepDerivatives(
          ticker.State(), ticker.State().StepCounter, trimbol::kPsiStar);
      for (const int order : trimbol::kDerivativeOrders) {
        for (const trimbol::ValueLabel label : trimbol::kDerivedValues) {
          const trimbol::Dual2 v = trimbol::DerivativesOf(d, label);
          row += ',';
          AppendShortest(row, order == 1 ? v.d * omega : v.dd * (omega * omega));
        }
      }
    }
    row += '\n';
    if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  }
  return std::fflush(stdout) == 0 ? trimbol::kExitOk : WriteFailure();
}
