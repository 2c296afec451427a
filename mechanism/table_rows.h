// The kinematics table as CSV, row by row: what trimbol-table prints and the page offers.
#pragma once

#include <string>

#include "mechanism/parameters.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {

class TableRows {
 public:
  // The window's ticks from a fresh start with these field texts; with the derivatives by
  // Fi, or by time for a crank at rpm revolutions a minute when rpm > 0 (which asks for them).
  TableRows(ParameterTexts parameters, bool derivatives, double rpm);

  // The header line, with its line end.
  std::string Header() const;
  // The next tick's row, with its line end.
  void AppendRow(std::string& out);

 private:
  FreshStart ticker_;
  bool derivatives_;
  double rpm_;
  double omega_;
};

}  // namespace trimbol
