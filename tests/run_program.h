// Runs a built program through the shell and reads what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace trimbol::testing_program {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
};

// The command is the tests' own text, so plain shell quoting is enough. With withStderr the
// output holds both streams, else standard output only.
inline ProgramRun RunCommand(const std::string& command, bool withStderr = false) {
  const std::string line = command + (withStderr ? " 2>&1" : " 2>/dev/null");
  ProgramRun run;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace trimbol::testing_program
