// The kinematics table as CSV, row by row: what trimbol-table prints and the page offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mechanism/parameters.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {

// The character between a row's cells and the decimal mark of its numbers: a comma for the
// decimal mark is for the spreadsheets of the many locales that write one. A spreadsheet reads
// a cell of "NAN" or "INF" as text, which fails every formula over its column: emptyCells
// leaves the cells that hold no number empty.
struct TableFormat {
  char separator = ',';
  char decimal = '.';
  bool emptyCells = false;
  friend bool operator==(const TableFormat&, const TableFormat&) = default;
};
// A choice by its name, as an option or the page names it.
struct TableMark {
  std::string_view name;
  char mark;
};
inline constexpr TableMark kTableSeparators[] = {{",", ','}, {";", ';'}, {"tab", '\t'}};
inline constexpr TableMark kTableDecimals[] = {{".", '.'}, {",", ','}};
// What is wrong with a format, or nothing: a cell's decimal comma would split it in two.
std::optional<std::string> TableFormatProblem(TableFormat format);

class TableRows {
 public:
  // The window's ticks from a fresh start with these field texts; with the derivatives by
  // Fi, or by time for a crank at rpm revolutions a minute when rpm > 0 (which asks for them).
  // The format must have no problem.
  TableRows(ParameterTexts parameters, bool derivatives, double rpm, TableFormat format = {});

  // The header line, with its line end.
  std::string Header() const;
  // The next tick's row, with its line end.
  void AppendRow(std::string& out);

 private:
  FreshStart ticker_;
  bool derivatives_;
  double rpm_;
  double omega_;
  TableFormat format_;
};

}  // namespace trimbol
