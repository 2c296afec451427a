#include "mechanism/summary_text.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/parameters.h"
#include "mechanism/shortest_text.h"
#include "mechanism/summary.h"

namespace trimbol {
namespace {

// The figures are the exact solution's to 1e-12: written with the digits that hold, within
// a tenth of that, so that 5.969026035000001 reads 5.969026035 and a zero 0.
constexpr double kFigureTolerance = 1e-13;
constexpr double kTurn = 2.0 * kPi;
// The model's own degree: a step's crank angle reads as its whole number of degrees.
constexpr double kRadiansPerDegree = kCrankPi / kDegreesPerHalfTurn;

void AppendFigure(std::string& out, double value) {
  AppendWithin(out, value, kFigureTolerance * std::fmax(1.0, std::fabs(value)));
}

// "0.9969608742748659 rad (57.12°)": a crank angle, and in degrees to two places.
void AppendCrankAngle(std::string& out, double fi) {
  AppendFigure(out, fi);
  if (!std::isfinite(fi)) {
    out.append(" rad");
    return;
  }
  const long long hundredths = std::llround(fi / kRadiansPerDegree * 100.0);
  const long long whole = std::llabs(hundredths) / 100;
  const long long part = std::llabs(hundredths) % 100;
  out.append(" rad (").append(hundredths < 0 ? "-" : "").append(std::to_string(whole));
  if (part != 0) {
    out += '.';
    out += static_cast<char>('0' + part / 10);
    if (part % 10 != 0) out += static_cast<char>('0' + part % 10);
  }
  out.append("\u00B0)");
}

// "name = value unit" lines of a revolution's summary.
class SummaryLines {
 public:
  void Figure(const std::string& name, double value, const std::string& unit) {
    text_.append(name).append(" = ");
    AppendFigure(text_, value);
    if (!unit.empty()) text_.append(" ").append(unit);
    text_ += '\n';
  }
  void CrankAngle(const std::string& name, double fi) {
    text_.append(name).append(" = ");
    AppendCrankAngle(text_, fi);
    text_ += '\n';
  }
  // "name from Fi = a rad (x°) to b rad (y°)": a stretch of crank angle, in increasing order
  // (from below 0 where it crosses the revolution's start).
  void Stretch(const std::string& name, double from, double to) {
    text_.append(name).append(" from Fi = ");
    AppendCrankAngle(text_, from > to ? from - kTurn : from);
    text_.append(" to ");
    AppendCrankAngle(text_, to);
    text_ += '\n';
  }
  void Words(const std::string& name, const std::string& words) {
    text_.append(name).append(" = ").append(words).append("\n");
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

struct PartInfo {
  MechanismPart part;
  const char* name;       // as a line names it
  const char* values;     // the values it moves
  ValueLabel moving;      // the value whose extremes, turns and rests are summed up
  const char* extent;     // the range of that value: "swing", "stroke"
  ValueLabel derived[2];  // its values with derivatives
};
constexpr PartInfo kParts[] = {
    {MechanismPart::Rocker,
     "rocker",
     "Psi, Ksi",
     ValueLabel::Psi,
     "swing",
     {ValueLabel::Psi, ValueLabel::Ksi}},
    {MechanismPart::Slider,
     "slider",
     "Tetta, Lt",
     ValueLabel::Lt,
     "stroke",
     {ValueLabel::Tetta, ValueLabel::Lt}},
};

void SumUpPart(SummaryLines& out, const PartInfo& info, const std::vector<RangeSummary>& ranges,
               DerivativeVariable by) {
  const std::string part = info.name;
  const std::string assembled = part + " (" + info.values + ") assembled";
  if (ranges.empty()) {
    out.Words(assembled, "nowhere: it cannot be assembled at any crank angle");
    return;
  }
  if (ranges.size() == 1 && ranges[0].wholeRevolution) {
    out.Words(assembled, "the whole revolution");
  } else {
    out.Words(assembled, "over " + std::to_string(ranges.size()) +
                             (ranges.size() == 1 ? " range" : " ranges") + " of crank angle");
  }
  const bool rocker = info.part == MechanismPart::Rocker;
  const ValueInfo& moving = Value(info.moving);
  const std::string unit(moving.unit);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const RangeSummary& r = ranges[i];
    // Several ranges: each figure names its part and range.
    const std::string prefix =
        r.wholeRevolution ? "" : part + " range " + std::to_string(i + 1) + " ";
    // Where the part stops assembling, and for the table's reader the steps inside.
    if (!r.wholeRevolution) {
      out.Stretch(part + " range " + std::to_string(i + 1), r.fiFrom, r.fiTo);
      if (r.holdsSteps) {
        out.Stretch(prefix + "steps", r.fiFirst, r.fiLast);
      } else {
        out.Words(prefix + "steps", "none: it lies between two steps");
      }
    }
    const std::string name(moving.name);
    const AtCrankAngle& low = rocker ? r.psiMin : r.ltMin;
    const AtCrankAngle& high = rocker ? r.psiMax : r.ltMax;
    // Beside a jump an extreme is the bound the motion approaches there, perhaps not reached.
    const auto where = [](const AtCrankAngle& m) {
      return m.approached ? " approached at Fi" : " at Fi";
    };
    out.Figure(prefix + name + " min", low.value, unit);
    out.CrankAngle(prefix + name + " min" + where(low), low.fi);
    out.Figure(prefix + name + " max", high.value, unit);
    out.CrankAngle(prefix + name + " max" + where(high), high.fi);
    out.Figure(prefix + name + " " + info.extent, high.value - low.value, unit);
    for (const Turn& turn : rocker ? r.psiTurns : r.ltTurns) {
      // A range's end is a limit position of the mechanism as well.
      const bool limit = turn.kind != TurnKind::DeadCentre;
      out.CrankAngle(prefix + name + (limit ? " limit position at Fi" : " dead centre at Fi"),
                     turn.fi);
    }
    for (const Rest& rest : rocker ? r.psiRests : r.ltRests) {
      out.Stretch(prefix + name + " at rest", rest.fiFrom, rest.fiTo);
    }
    for (const double jump : rocker ? r.psiJumps : r.ltJumps) {
      out.CrankAngle(prefix + name + " jump at Fi", jump);
    }
    if (r.travelSpeedCoefficient) {
      out.Figure(prefix + "travel-speed coefficient", *r.travelSpeedCoefficient, "");
    }
    // The largest derivatives are the steps' own: none where the range holds no step.
    if (!r.holdsSteps) continue;
    std::size_t j = 0;
    for (const int order : kDerivativeOrders) {
      for (const ValueLabel label : kDerivedValues) {
        const std::size_t at = j++;
        if (label != info.derived[0] && label != info.derived[1]) continue;
        const ValueInfo& value = Value(label);
        const std::string derivative = DerivativeName(value.name, order, by);
        out.Figure(prefix + "largest |" + derivative + "|", r.largest[at].value,
                   DerivativeUnit(value.unit, order, by));
        // NAN where no step of the range has it: at no crank angle, then.
        if (!std::isnan(r.largest[at].fi)) {
          out.CrankAngle(prefix + "largest |" + derivative + "| at Fi", r.largest[at].fi);
        }
      }
    }
  }
}

}  // namespace

std::string SummaryText(const MechanismState& state, double rpm) {
  const double omega = rpm > 0.0 ? CrankSpeed(rpm) : 1.0;
  SummaryLines out;
  // What was summed up: the parameters as the tick read them, and the crank's speed.
  std::string parameters;
  for (const ParameterInfo& info : kParameters) {
    if (!parameters.empty()) parameters += ' ';
    parameters.append(info.name).append("=");
    AppendShortest(parameters, state.*info.member);
  }
  out.Words("parameters", parameters);
  if (rpm > 0.0) out.Figure("crank speed", rpm, "rpm");
  const DerivativeVariable by = rpm > 0.0 ? DerivativeVariable::Time : DerivativeVariable::Fi;
  const std::vector<RangeSummary> rocker = SummarizeRevolution(state, omega, MechanismPart::Rocker);
  if (rocker.empty()) {
    out.Words("assembled", "nowhere: the mechanism cannot be assembled at any crank angle");
    return out.Text();
  }
  // The extremes and the ranges' ends lie between steps as they fall; the derivatives' largest
  // sizes are looked for at the steps only.
  out.Words("largest derivatives", "at the steps");
  SumUpPart(out, kParts[0], rocker, by);
  SumUpPart(out, kParts[1], SummarizeRevolution(state, omega, MechanismPart::Slider), by);
  return out.Text();
}

}  // namespace trimbol
