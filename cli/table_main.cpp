// trimbol-table: runs the window's ticks from a fresh start and prints one CSV row per tick.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "manual/program_doc.h"
#include "mechanism/summary_text.h"
#include "mechanism/table_rows.h"
#include "mechanism/text_tick_io.h"

namespace {

int WriteFailure() {
  return trimbol::Finish(trimbol::Failure(
      trimbol::TableProgramDoc(),
      std::string("cannot write the table to standard output: ") + std::strerror(errno)));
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
  trimbol::PrintNotes(trimbol::TableProgramDoc(), line);
  if (summary) {
    // The parameters as the first tick reads them.
    trimbol::FreshStart ticker(line.parameters);
    ticker.Tick();
    const std::string text = trimbol::SummaryText(ticker.State(), rpm);
    if (std::fputs(text.c_str(), stdout) == EOF) return WriteFailure();
    return std::fflush(stdout) == 0 ? trimbol::kExitOk : WriteFailure();
  }
  trimbol::TableRows rows(line.parameters, derivatives, rpm);
  std::string row = rows.Header();
  if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  for (long long t = 0; t < line.ticks; ++t) {
    row.clear();
    rows.AppendRow(row);
    if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  }
  return std::fflush(stdout) == 0 ? trimbol::kExitOk : WriteFailure();
}
