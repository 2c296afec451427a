// Runs the built trimbol-table program (TRIMBOL_TABLE_PROGRAM) and reads what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace trimbol::testing_table {

struct TableRun {
  int exitCode = -1;
  std::string out;
};

// Arguments are fixed strings of the tests, so plain shell quoting is enough.
inline TableRun RunTable(const std::string& args, bool withStderr = false) {
  const std::string command = std::string("'") + TRIMBOL_TABLE_PROGRAM + "' " + args +
                              (withStderr ? " 2>&1" : " 2>/dev/null");
  TableRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace trimbol::testing_table
