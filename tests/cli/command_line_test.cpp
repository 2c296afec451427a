// The option reader in process: how each command line ends, what it prints, what it reads.
#include "cli/command_line.h"
#include "cli/value_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/program_doc.h"
#include "mechanism/derivatives.h"
#include "mechanism/parameters.h"

namespace trimbol {
namespace {

// Runs the reader over words, as main gets them, with a text, a switch and a size option.
struct Parsed {
  // Set when the command line ends the program; empty when the program is to go on, and then the
  // fields below hold what was read.
  std::optional<ProgramExit> exit;
  CommandLine line;
  std::string text;
  bool flag = false;
  PictureSize size{1, 1};
};

// The options point into parsed, so the reader fills text, flag and size directly, while
// parameters, ticks and notes come back in line.
Parsed Parse(std::vector<std::string> words, TickRange ticks = kPictureTicks) {
  Parsed parsed;
  // The pointers borrow the strings of words, which must stay unchanged until the reader is done.
  // No null pointer follows the last word, unlike main's argv, so the count passed is the only
  // bound.
  std::vector<const char*> argv{"trimbol-render"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  const ProgramOption options[] = {TextOption("--output", &parsed.text),
                                   SwitchOption("--trace", &parsed.flag),
                                   SizeOption("--size", 100, &parsed.size)};
  parsed.exit = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), RenderProgramDoc(),
                                ticks, options, parsed.line);
  return parsed;
}

struct EndCase {
  std::vector<std::string> words;
  int status;
  const char* err;  // the one line on standard error, empty for none
};

TEST(ReadCommandLineTest, HelpVersionAndEveryUsageErrorEndTheProgramWithWhatToPrint) {
  // Values are refused just outside their range: 0 and 100001 ticks, a side of 101 where 100 is
  // the limit. A word that begins like an option is not taken as a value, so --ticks --help is an
  // error and not the help. In its own place --help ends the reading at once, and the --bogus
  // after it is not reported.
  const EndCase cases[] = {
      {{"--bogus"}, 2, "trimbol-render: unknown option '--bogus' (see trimbol-render --help)\n"},
      {{"extra"}, 2, "trimbol-render: unknown option 'extra' (see trimbol-render --help)\n"},
      {{"--L1"}, 2, "trimbol-render: option '--L1' needs a value (see trimbol-render --help)\n"},
      {{"--trace=yes"},
       2,
       "trimbol-render: option '--trace' takes no value (see trimbol-render --help)\n"},
      {{"--ticks", "0"},
       2,
       "trimbol-render: --ticks needs a whole number from 1 to 100000, not '0' (see "
       "trimbol-render --help)\n"},
      {{"--ticks=100001"},
       2,
       "trimbol-render: --ticks needs a whole number from 1 to 100000, not '100001' (see "
       "trimbol-render --help)\n"},
      {{"--ticks", "5x"},
       2,
       "trimbol-render: --ticks needs a whole number from 1 to 100000, not '5x' (see "
       "trimbol-render --help)\n"},
      {{"--size", "101x2"},
       2,
       "trimbol-render: --size needs WIDTHxHEIGHT, each 1 to 100, not '101x2' (see "
       "trimbol-render --help)\n"},
      {{"--L1", "--ticks", "1"},
       2,
       "trimbol-render: option '--L1' needs a value, not the option '--ticks' (see "
       "trimbol-render --help)\n"},
      {{"--output", "--size=3x3"},
       2,
       "trimbol-render: option '--output' needs a value, not the option '--size' (see "
       "trimbol-render --help)\n"},
      {{"--ticks", "--help"},
       2,
       "trimbol-render: option '--ticks' needs a value, not the option '--help' (see "
       "trimbol-render --help)\n"},
      {{"--L1", "2", "--help", "--bogus"}, 0, ""},
      {{"--version"}, 0, ""},
  };
  for (const EndCase& c : cases) {
    const Parsed parsed = Parse(c.words);
    ASSERT_TRUE(parsed.exit) << c.words.front();
    EXPECT_EQ(parsed.exit->status, c.status) << c.words.front();
    EXPECT_EQ(parsed.exit->err, c.err);
    // Status 2 leaves standard output empty; status 0, for help and version, fills it.
    EXPECT_EQ(parsed.exit->out.empty(), c.status != 0) << c.words.front();
  }
  EXPECT_EQ(Parse({"--help"}).exit->out, HelpText(RenderProgramDoc()));
  EXPECT_EQ(Parse({"--version"}).exit->out, VersionText(RenderProgramDoc()));
}

// A parameter text the field reads as 0 without naming 0 is still read so, with a note that
// names the parameter and the text; what names an integer, in any of the rule's forms, or a
// value for an option that is not a parameter, is not noted.
TEST(ReadCommandLineTest, ParameterTextsThatAreNoIntegerAreReadAsZeroAndNoted) {
  // A fraction, a number beyond 32 bits and an empty text earn a note. 0, -5, $F and a signed 0x1f
  // after blanks name integers and earn none; the second 2.5 belongs to --output, which is no
  // parameter. One dash does not make an option, so -5 is a value.
  const Parsed parsed = Parse({"--L1", "2.5", "--a1=99999999999", "--L2", "0", "--b1", "-5", "--L3",
                               "$F", "--L4", "  +0x1f", "--b2=", "--output", "2.5"});
  ASSERT_FALSE(parsed.exit);
  // The text stays as typed; the note changes nothing in the parameters.
  EXPECT_EQ(parsed.line.parameters[static_cast<std::size_t>(ParameterField::L1)], "2.5");
  const std::vector<std::string> expected = {
      "--L1 '2.5' is not an integer the field takes: it reads as 0, as in the window",
      "--a1 '99999999999' is not an integer the field takes: it reads as 0, as in the window",
      "--b2 '' is not an integer the field takes: it reads as 0, as in the window"};
  EXPECT_EQ(parsed.line.notes, expected);
  // -0 names zero, and $FFFFFFFF still fits in 32 bits.
  EXPECT_TRUE(Parse({"--L1", "-0", "--a2", "$FFFFFFFF"}).line.notes.empty());
}

TEST(ReadCommandLineTest, ReadsParametersTicksAndOwnOptionsInBothForms) {
  const Parsed parsed = Parse({"--L1", "$10", "--a1=-5", "--b2=", "--ticks=720", "--output",
                               "a.png", "--trace", "--size=30x40"});
  ASSERT_FALSE(parsed.exit);
  EXPECT_EQ(parsed.line.parameters[static_cast<std::size_t>(ParameterField::L1)], "$10");
  EXPECT_EQ(parsed.line.parameters[static_cast<std::size_t>(ParameterField::A1)], "-5");
  EXPECT_EQ(parsed.line.parameters[static_cast<std::size_t>(ParameterField::B2)], "");
  // L2 was not on the command line and keeps its design text, while --b2= replaced B2's with an
  // empty one.
  EXPECT_EQ(parsed.line.parameters[static_cast<std::size_t>(ParameterField::L2)], "4");
  EXPECT_EQ(parsed.line.ticks, 720);
  EXPECT_EQ(parsed.text, "a.png");
  EXPECT_TRUE(parsed.flag);
  EXPECT_EQ(parsed.size, (PictureSize{30, 40}));
  EXPECT_EQ(Parse({}).line.ticks, kPictureTicks.fallback);
  EXPECT_EQ(Parse({}).line.parameters, DesignParameterTexts());
}

TEST(ReadersTest, SizesValueListsAndOutputKindsSayWhatIsWrong) {
  // 0x10 fails for its zero width, and 1e2x3 because 1e2 is not read as 100. The reader's text has
  // neither the program's name nor the hint to --help; UsageError adds both.
  for (const char* bad : {"10", "0x10", "10x0", "10x-3", "x", "10x", "1e2x3", "101x1"}) {
    const Reading<PictureSize> size = ReadSize("--size", bad, 100);
    EXPECT_FALSE(size) << bad;
    EXPECT_EQ(size.wrong,
              std::string("--size needs WIDTHxHEIGHT, each 1 to 100, not '") + bad + "'");
  }
  EXPECT_EQ(*ReadSize("--size", "100x1", 100), (PictureSize{100, 1}));

  const std::pair<const char*, std::vector<ChartQuantity>> good[] = {
      {"Lt,Fi", {{ValueLabel::Lt, 0}, {ValueLabel::Fi, 0}}},
      {"psi", {{ValueLabel::Psi, 0}}},
      {"Psi, Lt", {{ValueLabel::Psi, 0}, {ValueLabel::Lt, 0}}},
      {" TETTA ,ksi", {{ValueLabel::Tetta, 0}, {ValueLabel::Ksi, 0}}},
      {"dPsi,d2lt,Psi", {{ValueLabel::Psi, 1}, {ValueLabel::Lt, 2}, {ValueLabel::Psi, 0}}},
  };
  // The quantities keep the list's order. Letter case and blanks around a name are ignored, so '
  // TETTA ,ksi' gives Tetta, then Ksi; d and d2 before a name give orders 1 and 2.
  for (const auto& [text, labels] : good) EXPECT_EQ(*ReadValueList(text), labels) << text;
  // The names it takes: every value's from the value table, then the derivatives' of those
  // that have them, first ones before second ones.
  std::string known;
  const auto add = [&](const std::string& name) { known += (known.empty() ? "" : ", ") + name; };
  for (const ValueInfo& value : kValues) add(std::string(value.name));
  for (const char* order : {"d", "d2"}) {
    for (const ValueLabel label : kDerivedValues) add(order + std::string(Value(label).name));
  }
  // A change to the value tables would move the expected messages along with it, so these two
  // checks tie the list to names written out.
  EXPECT_EQ(known.rfind("Fi, Psi, Ksi, Tetta, Lt, ", 0), 0u) << known;
  EXPECT_NE(known.find(", dPsi, dKsi, dTetta, dLt, d2Psi, d2Ksi, d2Tetta, d2Lt"), std::string::npos)
      << known;
  const std::pair<const char*, std::string> bad[] = {
      {"", "'' is not one of " + known},
      {"Psi,", "'' is not one of " + known},
      {"Psi Ksi", "'Psi Ksi' is not one of " + known},
      {"Phi", "'Phi' is not one of " + known},
      {"dFi", "'dFi' is not one of " + known},
      {"Psi,Psi", "'Psi' is listed twice"},
      {"psi,PSI", "'PSI' is listed twice"},
      {"dLt,DLT", "'DLT' is listed twice"},
  };
  // Only commas separate names: 'Psi Ksi' is one unknown name, and the comma ending 'Psi,' opens
  // an empty one. Repeats are found whatever the case, and the message quotes the later spelling.
  for (const auto& [text, wrong] : bad) EXPECT_EQ(ReadValueList(text).wrong, wrong) << text;

  const std::string_view kinds[] = {"png", "gif", "svg"};
  // The result is the index into kinds, 1 for gif, and the extension's case does not matter.
  EXPECT_EQ(*ReadOutputKind("a/B.GIF", kinds, "picture"), 1u);
  const std::pair<const char*, const char*> wrongKinds[] = {
      {"", "--output FILE is required"},
      {"picture", "'picture' has no extension; use .png, .gif or .svg"},
      {"dir.png/.png", "'dir.png/.png' has no extension; use .png, .gif or .svg"},
      {"a.jpg", "'.jpg' is not a kind of picture made here; use .png, .gif or .svg"},
  };
  for (const auto& [path, wrong] : wrongKinds) {
    // A dot in a folder's name does not count, and a file named only .png has no extension, so
    // dir.png/.png fails.
    EXPECT_EQ(ReadOutputKind(path, kinds, "picture").wrong, wrong) << path;
  }
}

TEST(ProgramExitTest, FailuresNameTheProgramFromItsDocumentation) {
  // A failure gets the program's name and a newline; a usage error gets the hint to --help as
  // well, and a status of its own.
  const ProgramExit failure = Failure(TableProgramDoc(), "cannot write");
  EXPECT_EQ(failure.status, kExitFailure);
  EXPECT_EQ(failure.err, "trimbol-table: cannot write\n");
  EXPECT_EQ(failure.out, "");
  EXPECT_EQ(UsageError(PlotProgramDoc(), "bad").err,
            "trimbol-plot: bad (see trimbol-plot --help)\n");
  EXPECT_EQ(UsageError(PlotProgramDoc(), "bad").status, kExitUsage);
}

}  // namespace
}  // namespace trimbol
