/*
 * Turns successive mechanism ticks into lines of separated text, with an optional block of
 * derivatives after the values and points. Header() reads only what the constructor fixed, while
 * AppendRow() advances the ticker, so rows come out in tick order and a call cannot be repeated
 * for the same tick. Header and row walk their columns in separate loops, so a column changed in
 * one must be changed in the other.
 */
#include "mechanism/table_rows.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "mechanism/derivatives.h"
#include "mechanism/shortest_text.h"

namespace trimbol {

std::optional<std::string> TableFormatProblem(TableFormat format) {
  const auto known = [](const auto& marks, char c) {
    return std::any_of(std::begin(marks), std::end(marks),
                       [c](const TableMark& m) { return m.mark == c; });
  };
  if (!known(kTableSeparators, format.separator)) return "not a separator the table takes";
  if (!known(kTableDecimals, format.decimal)) return "not a decimal mark the table takes";
  // Two commas pass both lookups above, since each table lists ',', so this test is what catches
  // them.
  if (format.separator == format.decimal) {
    return "a decimal comma needs another separator between the cells: ';' or a tab";
  }
  return std::nullopt;
}

// A crank speed asks for the derivatives, by time: first derivatives times omega, second
// times omega^2.
TableRows::TableRows(ParameterTexts parameters, bool derivatives, double rpm, TableFormat format)
    : ticker_(std::move(parameters)),
      derivatives_(derivatives || rpm > 0.0),
      rpm_(rpm),
      omega_(rpm > 0.0 ? CrankSpeed(rpm) : 1.0),
      format_(format) {}

std::string TableRows::Header() const {
  std::string row = "step";
  const auto cell = [&](std::string_view name) { row.append(1, format_.separator).append(name); };
  for (const ValueInfo& value : kValues) cell(value.name);
  for (const std::string_view point : {"A", "B", "C", "S1", "S2", "S3", "S4"}) {
    cell(std::string(point) + "x");
    cell(std::string(point) + "y");
  }
  if (derivatives_) {
    const DerivativeVariable by = rpm_ > 0.0 ? DerivativeVariable::Time : DerivativeVariable::Fi;
    for (const int order : kDerivativeOrders) {
      for (const ValueLabel label : kDerivedValues) {
        cell(DerivativeName(Value(label).name, order, by));
      }
    }
  }
  row += '\n';
  return row;
}

void TableRows::AppendRow(std::string& row) {
  const DrawnPose pose = ticker_.Tick();
  row += std::to_string(ticker_.State().StepCounter);
  // A number's only point is its decimal mark: "NAN", "INF" and exponents have none. Of all
  // the texts a cell holds, only "NAN" and "INF" (either sign) have an N.
  const auto number = [&](const auto& append) {
    row += format_.separator;
    const std::size_t from = row.size();
    append();
    // The search starts after this cell's separator, so dropping the text leaves an empty cell and
    // the later columns stay aligned.
    if (format_.emptyCells &&
        std::find(row.begin() + static_cast<std::ptrdiff_t>(from), row.end(), 'N') != row.end()) {
      row.resize(from);
    }
    // Replacing from this cell's start turns 1.5 into 1,5 and leaves earlier cells alone.
    if (format_.decimal != '.') std::replace(row.begin() + from, row.end(), '.', format_.decimal);
  };
  for (const ValueLabel label : kValueLabels) {
    number([&] { row += ticker_.Io().Label(label); });
  }
  for (const Vec2 p : {pose.A, pose.B, pose.C, pose.S1, pose.S2, pose.S3, pose.S4}) {
    number([&] { AppendShortest(row, p.x); });
    number([&] { AppendShortest(row, p.y); });
  }
  if (derivatives_) {
    // Tick() has already run, so the derivatives are solved for the step number this row shows.
    const StepDerivatives d =
        SolveStepDerivatives(ticker_.State(), ticker_.State().StepCounter, kPsiStar);
    for (const int order : kDerivativeOrders) {
      for (const ValueLabel label : kDerivedValues) {
        const Dual2 v = DerivativesOf(d, label);
        // Without a crank speed omega_ is 1 and the figures pass unchanged; with omega_ at 2, a
        // first derivative of 3 prints 6 and a second of 5 prints 20.
        number([&] { AppendShortest(row, order == 1 ? v.d * omega_ : v.dd * (omega_ * omega_)); });
      }
    }
  }
  row += '\n';
}

}  // namespace trimbol
