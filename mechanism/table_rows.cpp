#include "mechanism/table_rows.h"

#include <utility>

#include "mechanism/derivatives.h"
#include "mechanism/shortest_text.h"

namespace trimbol {

// A crank speed asks for the derivatives, by time: first derivatives times omega, second
// times omega^2.
TableRows::TableRows(ParameterTexts parameters, bool derivatives, double rpm)
    : ticker_(std::move(parameters)),
      derivatives_(derivatives || rpm > 0.0),
      rpm_(rpm),
      omega_(rpm > 0.0 ? CrankSpeed(rpm) : 1.0) {}

std::string TableRows::Header() const {
  std::string row = "step";
  for (const ValueInfo& value : kValues) row.append(",").append(value.name);
  for (const char* point : {"A", "B", "C", "S1", "S2", "S3", "S4"}) {
    row.append(",").append(point).append("x,").append(point).append("y");
  }
  if (derivatives_) {
    const DerivativeVariable by = rpm_ > 0.0 ? DerivativeVariable::Time : DerivativeVariable::Fi;
    for (const int order : kDerivativeOrders) {
      for (const ValueLabel label : kDerivedValues) {
        row.append(",").append(DerivativeName(Value(label).name, order, by));
      }
    }
  }
  row += '\n';
  return row;
}

void TableRows::AppendRow(std::string& row) {
  const DrawnPose pose = ticker_.Tick();
  row += std::to_string(ticker_.State().StepCounter);
  for (const ValueLabel label : kValueLabels) {
    row += ',';
    row += ticker_.Io().Label(label);
  }
  for (const Vec2 p : {pose.A, pose.B, pose.C, pose.S1, pose.S2, pose.S3, pose.S4}) {
    row += ',';
    AppendShortest(row, p.x);
    row += ',';
    AppendShortest(row, p.y);
  }
  if (derivatives_) {
    const StepDerivatives d =
        SolveStepDerivatives(ticker_.State(), ticker_.State().StepCounter, kPsiStar);
    for (const int order : kDerivativeOrders) {
      for (const ValueLabel label : kDerivedValues) {
        const Dual2 v = DerivativesOf(d, label);
        row += ',';
        AppendShortest(row, order == 1 ? v.d * omega_ : v.dd * (omega_ * omega_));
      }
    }
  }
  row += '\n';
}

}  // namespace trimbol
