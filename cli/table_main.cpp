// trimbol-table: runs the window's ticks from a fresh start and prints one CSV row per tick.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "manual/program_doc.h"
#include "mechanism/summary_text.h"
#include "mechanism/table_rows.h"
#include "mechanism/text_tick_io.h"

namespace {

// A reader that has gone (a pipe to head) ends the program quietly, as a closed pipe ends
// it on Linux; any other failure is said.
int WriteFailure() {
  if (trimbol::BrokenPipe()) return trimbol::kExitFailure;
  return trimbol::Finish(trimbol::Failure(
      trimbol::TableProgramDoc(),
      std::string("cannot write the table to standard output: ") + std::strerror(errno)));
}

// One of the marks by its name: "," ";" "tab" (or a tab itself).
trimbol::ProgramOption MarkOption(std::string_view flag, std::span<const trimbol::TableMark> marks,
                                  char* out) {
  return {flag, true,
          [flag, marks, out](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
            std::string names;
            for (const trimbol::TableMark& mark : marks) {
              if (value == mark.name || (value.size() == 1 && value[0] == mark.mark)) {
                *out = mark.mark;
                return {trimbol::Accepted{}, {}};
              }
              names.append(names.empty() ? "" : ", ").append("'").append(mark.name).append("'");
            }
            return trimbol::Reading<trimbol::Accepted>::Wrong(
                std::string(flag) + " takes " + names + ", not '" + std::string(value) + "'");
          }};
}

}  // namespace

int main(int argc, char** argv) {
  const trimbol::ProgramArguments arguments(argc, argv);
  trimbol::CommandLine line;
  bool derivatives = false;
  bool summary = false;
  double rpm = 0.0;
  trimbol::TableFormat format;
  const trimbol::ProgramOption options[] = {
      trimbol::SwitchOption("--derivatives", &derivatives),
      trimbol::NumberOption("--rpm", trimbol::kCrankSpeeds, &rpm),
      trimbol::SwitchOption("--summary", &summary),
      MarkOption("--separator", trimbol::kTableSeparators, &format.separator),
      MarkOption("--decimal", trimbol::kTableDecimals, &format.decimal),
      trimbol::SwitchOption("--empty-cells", &format.emptyCells),
  };
  if (const auto exit = trimbol::ReadCommandLine(arguments.Count(), arguments.Values(),
                                                 trimbol::TableProgramDoc(), trimbol::kTableTicks,
                                                 options, line)) {
    return trimbol::Finish(*exit);
  }
  const bool formatted = format != trimbol::TableFormat{};
  if (const auto problem = trimbol::TableFormatProblem(format)) {
    return trimbol::Finish(
        trimbol::UsageError(trimbol::TableProgramDoc(), "--separator and --decimal: " + *problem));
  }
  // The summary is of one revolution, in lines of text: a count or a format for it would be
  // silently dropped.
  if (summary && (formatted || line.ticksGiven)) {
    return trimbol::Finish(trimbol::UsageError(
        trimbol::TableProgramDoc(),
        "--ticks, --separator, --decimal and --empty-cells are for the rows, not "
        "--summary, "
        "which is of one revolution"));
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
  trimbol::TableRows rows(line.parameters, derivatives, rpm, format);
  std::string row = rows.Header();
  if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  for (long long t = 0; t < line.ticks; ++t) {
    row.clear();
    rows.AppendRow(row);
    if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  }
  return std::fflush(stdout) == 0 ? trimbol::kExitOk : WriteFailure();
}
