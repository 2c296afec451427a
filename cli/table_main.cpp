// trimbol-table: runs the window's ticks from a fresh start and prints one CSV row per tick.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "manual/program_doc.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/parameters.h"
#include "mechanism/summary.h"
#include "mechanism/value_text.h"

namespace {

using trimbol::AppendShortest;

int WriteFailure() {
  return trimbol::Finish(trimbol::Failure(
      trimbol::TableProgramDoc(),
      std::string("cannot write the table to standard output: ") + std::strerror(errno)));
}

// "name = value unit" lines of a revolution's summary.
class SummaryLines {
 public:
  void Figure(const std::string& name, double value, const std::string& unit) {
    text_.append(name).append(" = ");
    AppendShortest(text_, value);
    if (!unit.empty()) text_.append(" ").append(unit);
    text_ += '\n';
  }
  // "name from Fi = a to b rad": a stretch of crank angle.
  void Stretch(const std::string& name, const trimbol::Rest& rest) {
    text_.append(name).append(" from Fi = ");
    AppendShortest(text_, rest.fiFrom);
    text_.append(" to ");
    AppendShortest(text_, rest.fiTo);
    text_.append(" rad\n");
  }
  void Words(const std::string& name, const std::string& words) {
    text_.append(name).append(" = ").append(words).append("\n");
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string Summary(const trimbol::MechanismState& state, double rpm) {
  const double omega = rpm > 0.0 ? trimbol::CrankSpeed(rpm) : 1.0;
  const std::vector<trimbol::RangeSummary> ranges = trimbol::SummarizeRevolution(state, omega);
  SummaryLines out;
  if (ranges.empty()) {
    out.Words("assembled", "nowhere: the mechanism cannot be assembled at any crank angle");
    return out.Text();
  }
  const trimbol::DerivativeVariable by =
      rpm > 0.0 ? trimbol::DerivativeVariable::Time : trimbol::DerivativeVariable::Fi;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const trimbol::RangeSummary& r = ranges[i];
    // Several ranges: each figure names its range.
    const std::string prefix = r.wholeRevolution ? "" : "range " + std::to_string(i + 1) + " ";
    if (r.wholeRevolution) {
      out.Words("assembled", "the whole revolution");
    } else {
      out.Figure(prefix + "from Fi", r.fiFirst, "rad");
      out.Figure(prefix + "to Fi", r.fiLast, "rad");
    }
    const std::pair<const char*, const trimbol::AtCrankAngle*> extremes[] = {
        {"Psi min", &r.psiMin}, {"Psi max", &r.psiMax}, {"Lt min", &r.ltMin}, {"Lt max", &r.ltMax}};
    for (const auto& [name, at] : extremes) {
      const bool angle = name[0] == 'P';
      out.Figure(prefix + name, at->value, angle ? "rad" : "model units");
      out.Figure(prefix + name + " at Fi", at->fi, "rad");
    }
    out.Figure(prefix + "Psi swing", r.psiMax.value - r.psiMin.value, "rad");
    out.Figure(prefix + "Lt stroke", r.ltMax.value - r.ltMin.value, "model units");
    for (const auto& [name, turns, rests] :
         {std::tuple{"Psi", &r.psiTurns, &r.psiRests}, std::tuple{"Lt", &r.ltTurns, &r.ltRests}}) {
      for (const trimbol::Turn& turn : *turns) {
        const bool limit = turn.kind == trimbol::TurnKind::LimitPosition;
        out.Figure(prefix + name + (limit ? " limit position at Fi" : " dead centre at Fi"),
                   turn.fi, "rad");
      }
      for (const trimbol::Rest& rest : *rests) out.Stretch(prefix + name + " at rest", rest);
    }
    if (r.travelSpeedCoefficient) {
      out.Figure(prefix + "travel-speed coefficient", *r.travelSpeedCoefficient, "");
    }
    std::size_t j = 0;
    for (const int order : trimbol::kDerivativeOrders) {
      for (const trimbol::ValueLabel label : trimbol::kDerivedValues) {
        const trimbol::ValueInfo& value = trimbol::Value(label);
        const std::string name = trimbol::DerivativeName(value.name, order, by);
        const std::string unit = trimbol::DerivativeUnit(value.unit, order, by);
        out.Figure(prefix + "largest |" + name + "|", r.largest[j].value, unit);
        out.Figure(prefix + "largest |" + name + "| at Fi", r.largest[j].fi, "rad");
        ++j;
      }
    }
  }
  return out.Text();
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
    const std::string text = Summary(ticker.State(), rpm);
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
