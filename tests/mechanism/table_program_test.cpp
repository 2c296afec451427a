// Runs the built trimbol-table program and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_table.h"

namespace {

using trimbol::testing_table::RunTable;
using trimbol::testing_table::TableRun;

// The newline that ends the last row adds no empty line, so the size is exactly the header plus
// the rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An empty cell between commas is kept, but one after a final comma is not, so a row whose last
// value is missing comes out one cell short.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

constexpr const char* kHeader =
    "step,Fi,Psi,Ksi,Tetta,Lt,Ax,Ay,Bx,By,Cx,Cy,S1x,S1y,S2x,S2y,S3x,S3y,S4x,S4y";

TEST(TableProgramTest, DefaultRunIsOneRevolutionOfTheDesignValues) {
  const TableRun run = RunTable("");
  ASSERT_EQ(run.exitCode, 0);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 361u);
  EXPECT_EQ(lines[0], kHeader);
  const auto first = Cells(lines[1]);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first[0], "1");
  EXPECT_EQ(first[1], "0.0174532925");
  EXPECT_EQ(first[6], "0");  // the crank end is drawn at O on the very first tick
  EXPECT_EQ(first[7], "0");
  const auto last = Cells(lines[360]);
  EXPECT_EQ(last[0], "360");
  // 360 * 3.14159265 / 180; with the full double pi the cell would have more digits.
  EXPECT_EQ(last[1], "6.2831853");
}

TEST(TableProgramTest, BothOptionFormsAndFieldTextsAreAccepted) {
  // The single quotes keep a shell from expanding $4, which is the field's hexadecimal form of 4.
  // In the separate form, -5 has to be taken as the value of --a1, not as another option.
  const TableRun joined = RunTable("--ticks=4 --a1=-5 '--L2=$4'");
  const TableRun separate = RunTable("--ticks 4 --a1 -5 --L2 4");
  ASSERT_EQ(joined.exitCode, 0);
  EXPECT_EQ(joined.out, separate.out);
  // Without this, a program that ignored the options in both forms would pass.
  EXPECT_NE(joined.out, RunTable("--ticks 4").out);
  EXPECT_EQ(Lines(joined.out).size(), 5u);
}

TEST(TableProgramTest, UnreadableTextReadsAsZeroLikeTheWindow) {
  EXPECT_EQ(RunTable("--ticks 3 --L1 abc").out, RunTable("--ticks 3 --L1 0").out);
}

TEST(TableProgramTest, NonFiniteValuesArePrintedByName) {
  const TableRun run = RunTable("--ticks 2 --L4 0");
  ASSERT_EQ(run.exitCode, 0);
  // Row 0 is the header, so row 2 is the second tick.
  const auto second = Cells(Lines(run.out).at(2));
  ASSERT_EQ(second.size(), 20u);
  for (std::size_t i = 10; i < 20; ++i) {  // C' and the slider corners
    EXPECT_TRUE(second[i] == "NAN" || second[i] == "INF" || second[i] == "-INF") << second[i];
  }
}

TEST(TableProgramTest, ZeroTicksPrintsOnlyTheHeader) {
  const TableRun run = RunTable("--ticks 0");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, std::string(kHeader) + "\n");
}

TEST(TableProgramTest, BadArgumentsExitWithTwoAndSayWhy) {
  for (const char* args : {"--bogus", "--ticks abc", "--ticks -1", "--ticks", "--ticks=", "--L1",
                           "--ticks 5x", "extra"}) {
    const TableRun run = RunTable(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find("trimbol-table: "), std::string::npos) << args;
    // The arguments are rejected before the header is printed.
    EXPECT_EQ(run.out.find("step,"), std::string::npos) << args;
  }
}

TEST(TableProgramTest, AnOutputThatCannotBeWrittenIsSaidAndExitsWithOne) {
  // Standard error to the test, standard output to where it cannot go.
  const std::pair<const char*, const char*> cases[] = {
      {">/dev/full", "No space left on device"},
      {">&-", "Bad file descriptor"},
  };
  for (const auto& [redirection, reason] : cases) {
    // The order of the redirections matters: 2>&1 first ties standard error to the output the test
    // reads, and only then is standard output sent away. The other way round, the message would be
    // lost with the table.
    const TableRun run =
        trimbol::testing_program::RunCommand(std::string("sh -c \"'") + TRIMBOL_TABLE_PROGRAM +
                                             "' --ticks 100 2>&1 " + redirection + "\"");
    EXPECT_EQ(run.exitCode, 1) << redirection;
    // Equality, not a search, so the message must come once and with the system's reason.
    EXPECT_EQ(run.out, std::string("trimbol-table: cannot write the table to standard output: ") +
                           reason + "\n")
        << redirection;
  }
}

TEST(TableProgramTest, HelpExitsWithZero) {
  const TableRun run = RunTable("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Usage: trimbol-table"), std::string::npos);
}

}  // namespace
