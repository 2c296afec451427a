#include "mechanism/summary_text.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "mechanism/derivatives.h"
#include "mechanism/parameters.h"
#include "mechanism/shortest_text.h"
#include "mechanism/summary.h"

namespace trimbol {
namespace {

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
  void Stretch(const std::string& name, const Rest& rest) {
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

}  // namespace

std::string SummaryText(const MechanismState& state, double rpm) {
  const double omega = rpm > 0.0 ? CrankSpeed(rpm) : 1.0;
  const std::vector<RangeSummary> ranges = SummarizeRevolution(state, omega);
  SummaryLines out;
  if (ranges.empty()) {
    out.Words("assembled", "nowhere: the mechanism cannot be assembled at any crank angle");
    return out.Text();
  }
  const DerivativeVariable by = rpm > 0.0 ? DerivativeVariable::Time : DerivativeVariable::Fi;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const RangeSummary& r = ranges[i];
    // Several ranges: each figure names its range.
    const std::string prefix = r.wholeRevolution ? "" : "range " + std::to_string(i + 1) + " ";
    if (r.wholeRevolution) {
      out.Words("assembled", "the whole revolution");
    } else {
      out.Figure(prefix + "from Fi", r.fiFirst, "rad");
      out.Figure(prefix + "to Fi", r.fiLast, "rad");
    }
    const std::pair<const char*, const AtCrankAngle*> extremes[] = {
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
      for (const Turn& turn : *turns) {
        const bool limit = turn.kind == TurnKind::LimitPosition;
        out.Figure(prefix + name + (limit ? " limit position at Fi" : " dead centre at Fi"),
                   turn.fi, "rad");
      }
      for (const Rest& rest : *rests) out.Stretch(prefix + name + " at rest", rest);
    }
    if (r.travelSpeedCoefficient) {
      out.Figure(prefix + "travel-speed coefficient", *r.travelSpeedCoefficient, "");
    }
    std::size_t j = 0;
    for (const int order : kDerivativeOrders) {
      for (const ValueLabel label : kDerivedValues) {
        const ValueInfo& value = Value(label);
        const std::string name = DerivativeName(value.name, order, by);
        const std::string unit = DerivativeUnit(value.unit, order, by);
        out.Figure(prefix + "largest |" + name + "|", r.largest[j].value, unit);
        out.Figure(prefix + "largest |" + name + "| at Fi", r.largest[j].fi, "rad");
        ++j;
      }
    }
  }
  return out.Text();
}

}  // namespace trimbol
