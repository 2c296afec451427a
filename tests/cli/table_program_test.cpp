// Runs the built trimbol-table program and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_table.h"

namespace {

using trimbol::testing_table::RunTable;
using trimbol::testing_table::TableRun;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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
  EXPECT_EQ(last[1], "6.2831853");
}

TEST(TableProgramTest, BothOptionFormsAndFieldTextsAreAccepted) {
  const TableRun joined = RunTable("--ticks=4 --a1=-5 '--L2=$4'");
  const TableRun separate = RunTable("--ticks 4 --a1 -5 --L2 4");
  ASSERT_EQ(joined.exitCode, 0);
  EXPECT_EQ(joined.out, separate.out);
  EXPECT_NE(joined.out, RunTable("--ticks 4").out);
  EXPECT_EQ(Lines(joined.out).size(), 5u);
}

TEST(TableProgramTest, UnreadableTextReadsAsZeroLikeTheWindowAndIsNoted) {
  const TableRun run = RunTable("--ticks 3 --L1 abc");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, RunTable("--ticks 3 --L1 0").out);
  // The note comes before the table is made, on standard error.
  EXPECT_EQ(RunTable("--ticks 3 --L1 abc", true).out,
            "trimbol-table: warning: --L1 'abc' is not an integer the field takes: it reads as 0, "
            "as in the window\n" +
                run.out);
  EXPECT_EQ(RunTable("--ticks 3 --L1 0", true).out, run.out);
}

TEST(TableProgramTest, NonFiniteValuesArePrintedByName) {
  const TableRun run = RunTable("--ticks 2 --L4 0");
  ASSERT_EQ(run.exitCode, 0);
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
    const TableRun run =
        trimbol::testing_program::RunCommand(std::string("sh -c \"'") + TRIMBOL_TABLE_PROGRAM +
                                             "' --ticks 100 2>&1 " + redirection + "\"");
    EXPECT_EQ(run.exitCode, 1) << redirection;
    EXPECT_EQ(run.out, std::string("trimbol-table: cannot write the table to standard output: ") +
                           reason + "\n")
        << redirection;
  }
}

TEST(TableProgramTest, APlainTableHasTheRecordedBytes) {
  std::ifstream recorded(TRIMBOL_SOURCE_DIR "/tests/cli/data/design_table.csv");
  ASSERT_TRUE(recorded);
  std::ostringstream want;
  want << recorded.rdbuf();
  EXPECT_EQ(RunTable("").out, want.str());
}

// The default table with each comma between cells made the separator and each point the
// decimal mark: what a spreadsheet of a decimal-comma locale must read back to the same numbers.
std::string Reformatted(const std::string& table, char separator, char decimal) {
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
  ASSERT_NE(plain.find("NAN"), std::string::npos);
  ASSERT_NE(plain.find("e-"), std::string::npos);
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
    EXPECT_EQ(run.out.find("step"), std::string::npos) << args;
  }
}

constexpr const char* kDerivativeNames[] = {"dPsi",  "dKsi",  "dTetta",  "dLt",
                                            "d2Psi", "d2Ksi", "d2Tetta", "d2Lt"};

TEST(TableProgramTest, DerivativesFollowThePlainColumnsWhichStayAsTheyAre) {
  const auto plain = Lines(RunTable("--ticks 400 --L1 2 --a1 4").out);
  const TableRun run = RunTable("--ticks 400 --L1 2 --a1 4 --derivatives");
  ASSERT_EQ(run.exitCode, 0);
  const auto rows = Lines(run.out);
  ASSERT_EQ(rows.size(), plain.size());
  const auto header = Cells(rows[0]);
  ASSERT_EQ(header.size(), 28u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(header[20 + i], std::string(kDerivativeNames[i]) + (i < 4 ? "/dFi" : "/dFi2"));
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].substr(0, plain[r].size() + 1), plain[r] + ",") << r;
    EXPECT_EQ(Cells(rows[r]).size(), 28u) << r;
  }
}

// The time derivatives against differences of the values over time: at 90 rpm a step of
// the crank takes (its angle's step) / (3 pi rad/s).
TEST(TableProgramTest, RpmGivesTheValuesRatesOfChangeOverTime) {
  const auto rows = Lines(RunTable("--ticks 60 --rpm 90").out);
  ASSERT_EQ(rows.size(), 61u);
  EXPECT_EQ(Cells(rows[0])[20], "dPsi/dt");
  EXPECT_EQ(Cells(rows[0])[27], "d2Lt/dt2");
  const double radiansPerSecond = 3.0 * 3.141592653589793;
  std::vector<std::vector<double>> cells;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<double> row;
    for (const std::string& cell : Cells(rows[r])) row.push_back(std::stod(cell));
    cells.push_back(row);
  }
  const double twoPi = 2.0 * 3.141592653589793;
  // Columns of Psi, Ksi, Tetta, Lt, and of their first and second derivatives.
  for (std::size_t v = 0; v < 4; ++v) {
    const std::size_t value = 2 + v, first = 20 + v, second = 24 + v;
    for (std::size_t r = 1; r + 1 < cells.size(); ++r) {
      const double dt = (cells[r + 1][1] - cells[r - 1][1]) / 2.0 / radiansPerSecond;
      // Psi may wrap by 2 pi between steps.
      const auto step = [&](double from, double to) {
        const double d = to - from;
        return v == 0 ? d - twoPi * std::round(d / twoPi) : d;
      };
      const double ahead = step(cells[r][value], cells[r + 1][value]);
      const double behind = step(cells[r - 1][value], cells[r][value]);
      const double rate = (ahead + behind) / (2.0 * dt);
      const double acceleration = (ahead - behind) / (dt * dt);
      // Differences over a degree agree to its square, about 3e-4 of the scale.
      EXPECT_NEAR(cells[r][first], rate, 1e-3 * (std::fabs(rate) + radiansPerSecond))
          << "row " << r << " value " << v;
      EXPECT_NEAR(cells[r][second], acceleration,
                  1e-2 * (std::fabs(acceleration) + radiansPerSecond * radiansPerSecond))
          << "row " << r << " value " << v;
    }
  }
}

TEST(TableProgramTest, RpmAtTheEndsOfItsRangeGivesFiniteNonZeroDerivatives) {
  for (const char* rpm : {"1e-100", "1e100"}) {
    const auto rows = Lines(RunTable(std::string("--ticks 3 --rpm ") + rpm).out);
    ASSERT_EQ(rows.size(), 4u) << rpm;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const auto cells = Cells(rows[r]);
      for (std::size_t i = 20; i < 28; ++i) {
        const double d = std::stod(cells.at(i));
        EXPECT_TRUE(std::isfinite(d) && d != 0.0) << rpm << " row " << r << ": " << cells[i];
      }
    }
  }
  EXPECT_NE(RunTable("--help").out.find("1e-100 to 1e100"), std::string::npos);
}

TEST(TableProgramTest, DerivativesOfValuesThatAreNotFiniteAreNan) {
  const auto rows = Lines(RunTable("--ticks 2 --L4 0 --derivatives").out);
  const auto second = Cells(rows.at(2));
  ASSERT_EQ(second.size(), 28u);
  EXPECT_NE(second[5].find("NAN"), std::string::npos);  // Lt, as its label shows it
  EXPECT_EQ(second[23], "NAN");                         // dLt
  EXPECT_EQ(second[27], "NAN");                         // d2Lt
  EXPECT_NE(second[20], "NAN");                         // Psi is finite, and so is dPsi
}

TEST(TableProgramTest, BadRpmExitsWithTwo) {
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
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "parameters = L1=1 L2=4 L3=4 L4=2 a1=3 b1=0 a2=2 b2=0");
  EXPECT_EQ(lines[1], "rocker (Psi, Ksi) assembled = the whole revolution");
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
  EXPECT_LT(run.out.find("largest |dKsi/dFi|"), slider);
  EXPECT_GT(run.out.find("largest |dTetta/dFi|"), slider);
  EXPECT_GT(run.out.find("Lt min = "), slider);

  const TableRun timed = RunTable("--summary --rpm 30");
  EXPECT_NE(timed.out.find("\ncrank speed = 30 rpm\n"), std::string::npos);
  EXPECT_NE(timed.out.find("largest |dPsi/dt| = "), std::string::npos);
  EXPECT_NE(timed.out.find(" rad/s^2\n"), std::string::npos);
  EXPECT_EQ(RunTable("--summary --L3 100").out,
            "parameters = L1=1 L2=4 L3=100 L4=2 a1=3 b1=0 a2=2 b2=0\n"
            "assembled = nowhere: the mechanism cannot be assembled at any crank angle\n");
  EXPECT_EQ(RunTable("--summary --rpm 0", true).exitCode, 2);
}

TEST(TableProgramTest, SummaryGivesEachPartItsRangesAndEachAngleInDegrees) {
  const std::string out = RunTable("--summary --L1 2 --L2 5 --L3 6 --a1 7 --b1 0").out;
  // The rocker turns the whole revolution, the slider only over steps 16 to 113.
  EXPECT_NE(out.find("\nrocker (Psi, Ksi) assembled = the whole revolution\nPsi min = "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nslider (Tetta, Lt) assembled = over 1 range of crank angle\n"
                     "slider range 1 from Fi = 0.27925268 rad (16\u00B0) to 1.9722220525 rad "
                     "(113\u00B0)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nPsi swing = 1.03155"), std::string::npos) << out;
  EXPECT_NE(out.find("\nslider range 1 Lt dead centre at Fi = 0.9969608742749 rad (57.12\u00B0)\n"),
            std::string::npos)
      << out;
  // The figures with the digits they hold: a step's crank angle as the model has it.
  EXPECT_NE(out.find(" = 5.969026035 rad (342\u00B0)\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("000000"), std::string::npos) << out;
  EXPECT_EQ(out.find("99999"), std::string::npos) << out;
}

TEST(TableProgramTest, SummaryWritesZeroAsZeroAndARestAcrossTheStartInIncreasingOrder) {
  const std::string out =
      RunTable("--summary --L1 1 --L2 1 --L3 1 --L4 6 --a1 4 --b1=-4 --a2 2 --b2=-1").out;
  EXPECT_NE(out.find("\nPsi min = 0 rad\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nLt at rest from Fi = -3.14159265359 rad (-180\u00B0) to 0 rad (0\u00B0)\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("e-1"), std::string::npos) << out;
}

TEST(TableProgramTest, HelpExitsWithZero) {
  const TableRun run = RunTable("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Usage: trimbol-table"), std::string::npos);
}

}  // namespace
