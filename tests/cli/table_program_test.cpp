// Runs the built trimbol-table program and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "mechanism/parameters.h"
#include "tests/run_table.h"

namespace {

using trimbol::testing_table::RunTable;
using trimbol::testing_table::TableRun;

// Splits at newlines without keeping them. The newline that ends the text adds no empty last line,
// so a header and four rows give five lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits at commas only, so it suits the plain table and not one made with another separator. An
// empty cell between two commas is kept, but one after the last comma is dropped: "a,,b" gives
// three cells and "a," gives one. A row that ends in an empty cell therefore counts one short of
// its header.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

// The drawn pose's columns, after the values.
constexpr const char* kPoseColumns[] = {"Ax",  "Ay",  "Bx",  "By",  "Cx",  "Cy",  "S1x",
                                        "S1y", "S2x", "S2y", "S3x", "S3y", "S4x", "S4y"};

// The header names the columns, and a new value adds one: the tests read every cell by its
// column's name, never by its place.
std::string Header() {
  // Takes the value names from kValues in their order, so a value added there is expected here at
  // once. Derivative columns are not part of it, and there is no newline at the end: a caller
  // comparing whole output adds one.
  std::string header = "step";
  for (const trimbol::ValueInfo& value : trimbol::kValues) header.append(",").append(value.name);
  for (const char* column : kPoseColumns) header.append(",").append(column);
  return header;
}

// A table's rows after its header, each cell found by its column's name.
class Table {
 public:
  // Empty text leaves both the header and the rows empty. The tests that index rows assert Rows()
  // first, so a run that printed nothing stops there rather than at an exception.
  explicit Table(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty()) return;
    header_ = Cells(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) rows_.push_back(Cells(lines[i]));
  }
  const std::vector<std::string>& Header() const { return header_; }
  std::size_t Rows() const { return rows_.size(); }
  // The column named so; a name the header lacks fails here, by that name.
  std::size_t Column(std::string_view name) const {
    // ADD_FAILURE records the failure but does not return. A missing name therefore yields
    // header_.size(), one past the last column, which Cell finds out of range in a row as long as
    // the header and answers with "".
    const auto found = std::find(header_.begin(), header_.end(), name);
    if (found == header_.end()) ADD_FAILURE() << "the header has no column " << name;
    return static_cast<std::size_t>(found - header_.begin());
  }
  // Row 1 is the first after the header; a cell missing from its row reads as "".
  std::string Cell(std::size_t row, std::string_view column) const {
    // Rows count from 1 and the vector from 0. Row 0 wraps to the largest size_t, so at() throws
    // std::out_of_range for it just as for a row past the end, instead of reading outside the
    // vector.
    const std::vector<std::string>& cells = rows_.at(row - 1);
    const std::size_t at = Column(column);
    if (at >= cells.size()) {
      ADD_FAILURE() << "row " << row << " has no cell " << column;
      return "";
    }
    return cells[at];
  }
  const std::vector<std::string>& Row(std::size_t row) const { return rows_.at(row - 1); }

 private:
  std::vector<std::string> header_;
  // Element 0 is row 1 of the table. Rows keep the length they were printed with, which is why
  // Cell checks the column against the row and not against the header.
  std::vector<std::vector<std::string>> rows_;
};

TEST(TableProgramTest, DefaultRunIsOneRevolutionOfTheDesignValues) {
  const TableRun run = RunTable("");
  ASSERT_EQ(run.exitCode, 0);
  const Table table(run.out);
  // Fatal, because the lines below index the first line and row 360.
  ASSERT_EQ(table.Rows(), 360u);
  EXPECT_EQ(Lines(run.out)[0], Header());
  for (std::size_t row = 1; row <= table.Rows(); ++row) {
    ASSERT_EQ(table.Row(row).size(), table.Header().size()) << "row " << row;
  }
  EXPECT_EQ(table.Cell(1, "step"), "1");
  EXPECT_EQ(table.Cell(1, "Fi"), "0.0174532925");
  EXPECT_EQ(table.Cell(1, "Ax"), "0");  // the crank end is drawn at O on the very first tick
  EXPECT_EQ(table.Cell(1, "Ay"), "0");
  EXPECT_EQ(table.Cell(360, "step"), "360");
  // The angle is 360 times the step as printed: 360 * 0.0174532925 = 6.2831853. Two pi to ten
  // digits would be 6.283185307, so this also pins the rounded degree that the model counts in.
  EXPECT_EQ(table.Cell(360, "Fi"), "6.2831853");
}

TEST(TableProgramTest, BothOptionFormsAndFieldTextsAreAccepted) {
  // The single quotes keep the shell from expanding $4 as a parameter, so the program gets the
  // text itself and must read it as 4 to match the second run.
  const TableRun joined = RunTable("--ticks=4 --a1=-5 '--L2=$4'");
  const TableRun separate = RunTable("--ticks 4 --a1 -5 --L2 4");
  ASSERT_EQ(joined.exitCode, 0);
  EXPECT_EQ(joined.out, separate.out);
  // Guards against both runs ignoring their options alike. The difference has to come from a1,
  // since L2 is 4 by default as well.
  EXPECT_NE(joined.out, RunTable("--ticks 4").out);
  EXPECT_EQ(Lines(joined.out).size(), 5u);
}

TEST(TableProgramTest, UnreadableTextReadsAsZeroLikeTheWindowAndIsNoted) {
  const TableRun run = RunTable("--ticks 3 --L1 abc");
  EXPECT_EQ(run.exitCode, 0);
  // Without the second argument the captured text leaves out the note, so the table can be
  // compared byte for byte with the one for a plain 0.
  EXPECT_EQ(run.out, RunTable("--ticks 3 --L1 0").out);
  // The note comes before the table is made, on standard error.
  EXPECT_EQ(RunTable("--ticks 3 --L1 abc", true).out,
            "trimbol-table: warning: --L1 'abc' is not an integer the field takes: it reads as 0, "
            "as in the window\n" +
                run.out);
  // A 0 that was really typed must bring no note, even with standard error captured.
  EXPECT_EQ(RunTable("--ticks 3 --L1 0", true).out, run.out);
}

TEST(TableProgramTest, NonFiniteValuesArePrintedByName) {
  const TableRun run = RunTable("--ticks 2 --L4 0");
  ASSERT_EQ(run.exitCode, 0);
  const Table table(run.out);
  ASSERT_EQ(table.Rows(), 2u);
  // C' and the slider corners.
  for (const char* column : {"Cx", "Cy", "S1x", "S1y", "S2x", "S2y", "S3x", "S3y", "S4x", "S4y"}) {
    const std::string cell = table.Cell(2, column);
    // The sign and kind of the result are left open, but the spelling is not: a finite number or a
    // lower-case "nan" fails.
    EXPECT_TRUE(cell == "NAN" || cell == "INF" || cell == "-INF") << column << " " << cell;
  }
}

TEST(TableProgramTest, ZeroTicksPrintsOnlyTheHeader) {
  const TableRun run = RunTable("--ticks 0");
  EXPECT_EQ(run.exitCode, 0);
  // Zero is a valid count, unlike the -1 refused below, and still gives the header with its
  // newline.
  EXPECT_EQ(run.out, Header() + "\n");
}

TEST(TableProgramTest, BadArgumentsExitWithTwoAndSayWhy) {
  // Covers an unknown option, a missing or empty value, a negative count, text after the digits
  // and a stray word. A count that is not a number is refused, whereas a length such as --L1 abc
  // is read as 0 with a warning.
  for (const char* args : {"--bogus", "--ticks abc", "--ticks -1", "--ticks", "--ticks=", "--L1",
                           "--ticks 5x", "extra"}) {
    const TableRun run = RunTable(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find("trimbol-table: "), std::string::npos) << args;
    // The header starts with "step,", so its absence shows that the arguments were refused before
    // any of the table was printed.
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
    // The order of the redirections matters. 2>&1 first points standard error at the captured
    // output, and only then is standard output moved away; the other way round, the message would
    // follow the table to where it cannot be written.
    const TableRun run =
        trimbol::testing_program::RunCommand(std::string("sh -c \"'") + TRIMBOL_TABLE_PROGRAM +
                                             "' --ticks 100 2>&1 " + redirection + "\"");
    EXPECT_EQ(run.exitCode, 1) << redirection;
    // Compared whole, so the message must come once and with nothing beside it. The reasons are
    // the system's own texts for ENOSPC and EBADF.
    EXPECT_EQ(run.out, std::string("trimbol-table: cannot write the table to standard output: ") +
                           reason + "\n")
        << redirection;
  }
}

TEST(TableProgramTest, APlainTableHasTheRecordedBytes) {
  std::ifstream recorded(TRIMBOL_SOURCE_DIR "/tests/cli/data/design_table.csv");
  // Fatal, so that a missing file is reported as such and not as a difference in the table.
  ASSERT_TRUE(recorded);
  std::ostringstream want;
  want << recorded.rdbuf();
  // A byte comparison catches changes in digits, columns and line ends alike. A value added to
  // kValues adds a column, so the recorded file has to be made again with it.
  EXPECT_EQ(RunTable("").out, want.str());
}

// The default table with each comma between cells made the separator and each point the
// decimal mark: what a spreadsheet of a decimal-comma locale must read back to the same numbers.
std::string Reformatted(const std::string& table, char separator, char decimal) {
  // Each character is decided once, from what it was in the plain table. With ';' and ',' the text
  // "1,0.5" becomes "1;0,5"; replacing points first and commas in a second pass would give
  // "1;0;5".
  std::string out = table;
  for (char& c : out) {
    if (c == ',')
      c = separator;
    else if (c == '.')
      c = decimal;
  }
  return out;
}

TEST(TableProgramTest, SeparatorAndDecimalMarkChangeOnlyThoseCharacters) {
  const std::string args = "--ticks 40 --L4 0 --rpm 1e-30";  // NAN and exponents too
  const std::string plain = RunTable(args).out;
  // These two check the premise: without a NAN and a negative exponent in the plain table, the
  // cases below would not show that such cells pass through unchanged.
  ASSERT_NE(plain.find("NAN"), std::string::npos);
  ASSERT_NE(plain.find("e-"), std::string::npos);
  // The tab is given both as a word and as the character itself, which the shell makes with
  // printf. The last case spells out the defaults and must change nothing.
  const struct {
    const char* options;
    char separator;
    char decimal;
  } cases[] = {
      {"--separator ';'", ';', '.'},
      {"--separator tab", '\t', '.'},
      {"--separator \"$(printf '\\t')\"", '\t', '.'},
      {"--separator ';' --decimal ,", ';', ','},
      {"--decimal=, --separator=tab", '\t', ','},
      {"--separator , --decimal .", ',', '.'},
  };
  for (const auto& c : cases) {
    // Standard error is captured too, so the equality below also shows that these options bring no
    // warning.
    const TableRun run = RunTable(args + " " + c.options, true);
    EXPECT_EQ(run.exitCode, 0) << c.options;
    EXPECT_EQ(run.out, Reformatted(plain, c.separator, c.decimal)) << c.options;
  }
}

TEST(TableProgramTest, AFormatThatCannotBeReadBackOrHasNoUseIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"--decimal ,", "a decimal comma needs another separator between the cells"},
      {"--separator , --decimal ,", "a decimal comma needs another separator between the cells"},
      {"--separator '|'", "--separator takes ',', ';', 'tab', not '|'"},
      {"--decimal ';'", "--decimal takes '.', ',', not ';'"},
      {"--summary --separator ';'", "are for the rows, not --summary"},
      {"--summary --ticks 720", "are for the rows, not --summary"},
      {"--summary --empty-cells", "are for the rows, not --summary"},
  };
  for (const auto& [args, message] : cases) {
    const TableRun run = RunTable(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find(message), std::string::npos) << args << ": " << run.out;
    // Looks for "step" without the comma, because a header printed with another separator would
    // not contain "step,".
    EXPECT_EQ(run.out.find("step"), std::string::npos) << args;
  }
}

// The values with derivatives, and the names of their columns by order.
constexpr const char* kDerivedNames[] = {"Psi", "Ksi", "Tetta", "Lt"};
std::string DerivativeColumn(const char* value, int order, const char* by) {
  // Gives "dPsi/dFi" for Psi, 1, Fi and "d2Lt/dt2" for Lt, 2, t. An order other than 1 is written
  // as the second.
  return (order == 1 ? std::string("d") : "d2") + value + "/d" + by + (order == 1 ? "" : "2");
}

TEST(TableProgramTest, DerivativesFollowThePlainColumnsWhichStayAsTheyAre) {
  const auto plain = Lines(RunTable("--ticks 400 --L1 2 --a1 4").out);
  const TableRun run = RunTable("--ticks 400 --L1 2 --a1 4 --derivatives");
  ASSERT_EQ(run.exitCode, 0);
  const auto rows = Lines(run.out);
  ASSERT_EQ(rows.size(), plain.size());
  std::vector<std::string> want = Cells(plain[0]);
  // The order is the outer loop: the four first derivatives come before the four second ones, not
  // in pairs by value.
  for (const int order : {1, 2}) {
    for (const char* value : kDerivedNames) want.push_back(DerivativeColumn(value, order, "Fi"));
  }
  EXPECT_EQ(Cells(rows[0]), want);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // The plain row and the comma after it must open the longer row, so asking for derivatives may
    // not change even a digit of the existing cells.
    EXPECT_EQ(rows[r].substr(0, plain[r].size() + 1), plain[r] + ",") << r;
    EXPECT_EQ(Cells(rows[r]).size(), want.size()) << r;
  }
}

// The time derivatives against differences of the values over time: at 90 rpm a step of
// the crank takes (its angle's step) / (3 pi rad/s).
TEST(TableProgramTest, RpmGivesTheValuesRatesOfChangeOverTime) {
  // --rpm alone is enough to add the derivative columns, and they are then taken over t instead of
  // Fi.
  const Table table(RunTable("--ticks 60 --rpm 90").out);
  ASSERT_EQ(table.Rows(), 60u);
  EXPECT_EQ(table.Header().back(), "d2Lt/dt2");
  const double radiansPerSecond = 3.0 * 3.141592653589793;
  const auto number = [&](std::size_t row, std::string_view column) {
    return std::stod(table.Cell(row, column));
  };
  const double twoPi = 2.0 * 3.141592653589793;
  for (const char* value : kDerivedNames) {
    const std::string first = DerivativeColumn(value, 1, "t");
    const std::string second = DerivativeColumn(value, 2, "t");
    // The first and last rows are left out because each difference needs a neighbour on both
    // sides.
    for (std::size_t r = 2; r < table.Rows(); ++r) {
      // Half the angle between the two neighbours, turned into seconds. At 90 rpm a degree takes
      // 1/540 s, about 0.00185 s.
      const double dt = (number(r + 1, "Fi") - number(r - 1, "Fi")) / 2.0 / radiansPerSecond;
      // Psi may wrap by 2 pi between steps.
      const auto step = [&](double from, double to) {
        // Takes off the nearest whole number of turns. From 3.14 to -3.14, d is -6.28 and rounds
        // to -1 turn, which leaves a step of about 0.0032. Only Psi is treated so; the other
        // values are differenced as they stand.
        const double d = to - from;
        return std::string_view(value) == "Psi" ? d - twoPi * std::round(d / twoPi) : d;
      };
      const double ahead = step(number(r, value), number(r + 1, value));
      const double behind = step(number(r - 1, value), number(r, value));
      // The central difference: the value at r cancels out, leaving (next - previous) / (2 dt).
      const double rate = (ahead + behind) / (2.0 * dt);
      // The second difference, (next - 2 * current + previous) / dt^2.
      const double acceleration = (ahead - behind) / (dt * dt);
      // Differences over a degree agree to its square, about 3e-4 of the scale.
      EXPECT_NEAR(number(r, first), rate, 1e-3 * (std::fabs(rate) + radiansPerSecond))
          << "row " << r << " " << first;
      // The added square of the crank speed keeps the tolerance from shrinking to nothing where
      // the acceleration passes through zero; there it is still about 0.89.
      EXPECT_NEAR(number(r, second), acceleration,
                  1e-2 * (std::fabs(acceleration) + radiansPerSecond * radiansPerSecond))
          << "row " << r << " " << second;
    }
  }
}

TEST(TableProgramTest, RpmAtTheEndsOfItsRangeGivesFiniteNonZeroDerivatives) {
  for (const char* rpm : {"1e-100", "1e100"}) {
    const Table table(RunTable(std::string("--ticks 3 --rpm ") + rpm).out);
    ASSERT_EQ(table.Rows(), 3u) << rpm;
    for (std::size_t r = 1; r <= table.Rows(); ++r) {
      for (const int order : {1, 2}) {
        for (const char* value : kDerivedNames) {
          const std::string column = DerivativeColumn(value, order, "t");
          const std::string cell = table.Cell(r, column);
          const double d = std::stod(cell);
          // The zero test catches underflow, and the finite test catches both overflow and a cell
          // that reads NAN. At the ends the square of the crank speed is roughly 1e-202 and 1e198,
          // which a double still holds.
          EXPECT_TRUE(std::isfinite(d) && d != 0.0)
              << rpm << " row " << r << " " << column << ": " << cell;
        }
      }
    }
  }
  // The help states the same limits, so changing the range means changing its text too.
  EXPECT_NE(RunTable("--help").out.find("1e-100 to 1e100"), std::string::npos);
}

TEST(TableProgramTest, DerivativesOfValuesThatAreNotFiniteAreNan) {
  const Table table(RunTable("--ticks 2 --L4 0 --derivatives").out);
  ASSERT_EQ(table.Rows(), 2u);
  // Only looks for NAN inside the cell, while the derivatives below must be exactly that text.
  EXPECT_NE(table.Cell(2, "Lt").find("NAN"), std::string::npos);  // as its label shows it
  EXPECT_EQ(table.Cell(2, "dLt/dFi"), "NAN");
  EXPECT_EQ(table.Cell(2, "d2Lt/dFi2"), "NAN");
  EXPECT_NE(table.Cell(2, "dPsi/dFi"), "NAN");  // Psi is finite, and so is its derivative
}

TEST(TableProgramTest, BadRpmExitsWithTwo) {
  // "nan" and "inf" are texts that number parsers commonly accept, and 1e400 is beyond a double,
  // so each needs refusing. The last two lie just outside 1e100 and 1e-100, which the range test
  // above accepts: both ends belong to the range.
  for (const char* args :
       {"--derivatives --rpm 0", "--derivatives --rpm -5", "--derivatives --rpm abc",
        "--derivatives --rpm nan", "--derivatives --rpm inf", "--derivatives --rpm 1e400",
        "--derivatives --rpm", "--derivatives --rpm=", "--rpm -1e-300",
        // Where omega^2 would overflow or every derivative underflow to zero.
        "--rpm 1e308", "--rpm 4.9e-324", "--rpm 1.000001e100", "--rpm 9.99999e-101"}) {
    const TableRun run = RunTable(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find("trimbol-table: "), std::string::npos) << args;
    EXPECT_EQ(run.out.find("step,"), std::string::npos) << args;
  }
}

TEST(TableProgramTest, SummaryIsOneFigureALineForEachPartOfTheMechanism) {
  const TableRun run = RunTable("--summary");
  ASSERT_EQ(run.exitCode, 0);
  const auto lines = Lines(run.out);
  // Fatal, since the first three lines are read by index below.
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "parameters = L1=1 L2=4 L3=4 L4=2 a1=3 b1=0 a2=2 b2=0");
  EXPECT_EQ(lines[1], "largest derivatives = at the steps");
  EXPECT_EQ(lines[2], "rocker (Psi, Ksi) assembled = the whole revolution");
  // Holds for headings as well as figures, so a reader can split each line at " = ".
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(" = "), std::string::npos) << line;
  }
  EXPECT_NE(run.out.find("\nPsi swing = "), std::string::npos);
  EXPECT_NE(run.out.find("\nslider (Tetta, Lt) assembled = the whole revolution\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("\ntravel-speed coefficient = "), std::string::npos);
  EXPECT_NE(run.out.find("largest |dPsi/dFi| = "), std::string::npos);
  EXPECT_EQ(run.out.find("step,"), std::string::npos);
  // Each part's figures after its line: Psi's and Ksi's, then Tetta's and Lt's.
  const std::size_t slider = run.out.find("slider (");
  // Compares places in the text: the rocker's figure has to stand before the slider's line.
  EXPECT_LT(run.out.find("largest |dKsi/dFi|"), slider);
  EXPECT_GT(run.out.find("largest |dTetta/dFi|"), slider);
  EXPECT_GT(run.out.find("Lt min = "), slider);

  const TableRun timed = RunTable("--summary --rpm 30");
  EXPECT_NE(timed.out.find("\ncrank speed = 30 rpm\n"), std::string::npos);
  EXPECT_NE(timed.out.find("largest |dPsi/dt| = "), std::string::npos);
  EXPECT_NE(timed.out.find(" rad/s^2\n"), std::string::npos);
  // Compared whole, so no line for a part and no figure may follow when there is no crank angle to
  // report on.
  EXPECT_EQ(RunTable("--summary --L3 100").out,
            "parameters = L1=1 L2=4 L3=100 L4=2 a1=3 b1=0 a2=2 b2=0\n"
            "assembled = nowhere: the mechanism cannot be assembled at any crank angle\n");
  EXPECT_EQ(RunTable("--summary --rpm 0", true).exitCode, 2);
}

TEST(TableProgramTest, SummaryGivesEachPartItsRangesAndEachAngleInDegrees) {
  const std::string out = RunTable("--summary --L1 2 --L2 5 --L3 6 --a1 7 --b1 0").out;
  // The rocker turns the whole revolution, the slider only from 15.81 to 113.58 degrees,
  // over steps 16 to 113: at both ends P2-X is tangent to the guide, Lt = -sqrt(21).
  EXPECT_NE(out.find("\nrocker (Psi, Ksi) assembled = the whole revolution\nPsi min = "),
            std::string::npos)
      << out;
  // The range has its exact ends, while the steps are the whole degrees inside it: 16 is the first
  // above 15.81 and 113 the last below 113.58. The step angles are multiples of the rounded
  // degree, as in 16 * 0.0174532925 = 0.27925268.
  EXPECT_NE(out.find("\nslider (Tetta, Lt) assembled = over 1 range of crank angle\n"
                     "slider range 1 from Fi = 0.2759669986876 rad (15.81\u00B0) to "
                     "1.9823131728624 rad (113.58\u00B0)\n"
                     "slider range 1 steps from Fi = 0.27925268 rad (16\u00B0) to 1.9722220525 "
                     "rad (113\u00B0)\n"
                     "slider range 1 Lt min = -4.582575694956 model units\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nslider range 1 Lt stroke = 1.4156470169584 model units\n"
                     "slider range 1 Lt limit position at Fi = 0.2759669986876 rad "
                     "(15.81\u00B0)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nPsi swing = 1.03155"), std::string::npos) << out;
  EXPECT_NE(out.find("\nslider range 1 Lt dead centre at Fi = 0.9969608742749 rad (57.12\u00B0)\n"),
            std::string::npos)
      << out;
  // The figures with the digits they hold: a step's crank angle as the model has it.
  EXPECT_NE(out.find(" = 5.969026035 rad (342\u00B0)\n"), std::string::npos) << out;
  // Long runs of zeros or nines appear when a double is printed with more digits than it holds, as
  // 0.1 becomes 0.10000000000000001 at 17 digits.
  EXPECT_EQ(out.find("000000"), std::string::npos) << out;
  EXPECT_EQ(out.find("99999"), std::string::npos) << out;
}

TEST(TableProgramTest, SummaryWritesZeroAsZeroAndARestAcrossTheStartInIncreasingOrder) {
  const std::string out =
      RunTable("--summary --L1 1 --L2 1 --L3 1 --L4 6 --a1 4 --b1=-4 --a2 2 --b2=-1").out;
  // The newlines on both sides make this exact: a minus sign or a tiny remainder in place of 0
  // fails.
  EXPECT_NE(out.find("\nPsi min = 0 rad\n"), std::string::npos) << out;
  // The rest runs from 180 degrees to the end of the turn. Its start is written a turn earlier, as
  // -180, so that the first angle is the smaller one.
  EXPECT_NE(out.find("\nLt at rest from Fi = -3.14159265359 rad (-180\u00B0) to 0 rad (0\u00B0)\n"),
            std::string::npos)
      << out;
  // Rounding residue of the size of 1e-16 would be written with such an exponent.
  EXPECT_EQ(out.find("e-1"), std::string::npos) << out;
}

TEST(TableProgramTest, HelpExitsWithZero) {
  // Standard error is not asked for here, so the usage text has to come on standard output.
  const TableRun run = RunTable("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Usage: trimbol-table"), std::string::npos);
}

}  // namespace
