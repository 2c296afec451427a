// Runs the built trimbol-table program (TRIMBOL_TABLE_PROGRAM) and reads what it prints.
#pragma once

#include <string>

#include "tests/run_program.h"

namespace trimbol::testing_table {

using TableRun = testing_program::ProgramRun;

inline TableRun RunTable(const std::string& args, bool withStderr = false) {
  return testing_program::RunCommand(testing_program::Quoted(TRIMBOL_TABLE_PROGRAM) + " " + args,
                                     withStderr);
}

}  // namespace trimbol::testing_table
