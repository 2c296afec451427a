// The option tables against the programs, their man pages and the README: one source, so
// none of them may lack what another has.
#include "manual/program_doc.h"
#include "chart/chart_svg.h"
#include "manual/program_limits.h"
#include "mechanism/parameters.h"
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/run_program.h"
#include "tests/run_table.h"
#include "trimbol/version.h"

namespace trimbol {
namespace {

// Exit code of the table program; what it printed (both streams) into out.
int RunTable(const std::string& args, std::string* out = nullptr) {
  const testing_table::TableRun run = testing_table::RunTable(args, true);
  if (out != nullptr) *out = run.out;
  return run.exitCode;
}

// A file that cannot be opened gives an empty string and no error, so callers have to notice a
// missing file by its absent text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the real program once for each documented option: exit code 0 means the option was taken, 2
// that the command line was refused.
TEST(ProgramDocTest, TheTableProgramTakesEveryDocumentedOptionAndNoOther) {
  for (const OptionDoc& option : TableProgramDoc().options) {
    const std::string flag(option.flag);
    // An option without an argument name is run alone, with no value and no tick count after it.
    if (option.argument.empty()) {
      EXPECT_EQ(RunTable(flag), 0) << flag;
    } else {
      // A value each option takes: a cell separator takes no number.
      const std::string value = flag == "--separator" ? " ';'" : flag == "--decimal" ? " ." : " 3";
      // No ticks are asked for, as only the reading of the options matters. For --ticks itself the
      // line becomes "--ticks 3 --ticks 0", so a repeated option has to be accepted too.
      EXPECT_EQ(RunTable(flag + value + " --ticks 0"), 0) << flag;
    }
  }
  // The picture program documents --scale, the table program does not; this one refusal stands for
  // the "no other" of the test's name.
  EXPECT_EQ(RunTable("--scale 3"), 2) << "an option the table does not document";
}

#if defined(TRIMBOL_RENDER_PROGRAM) && defined(TRIMBOL_PLOT_PROGRAM)
// Built only where the paths of both programs are defined. Both go through the same loop, so a
// value chosen below for an option has to suit each program that documents it.
TEST(ProgramDocTest, ThePictureProgramsTakeEveryDocumentedOptionAndNoOther) {
  struct Program {
    const ProgramDoc& doc;
    std::string path;
    std::string output;
  };
  const Program programs[] = {
      {RenderProgramDoc(), TRIMBOL_RENDER_PROGRAM, testing::TempDir() + "trimbol-doc-test.svg"},
      {PlotProgramDoc(), TRIMBOL_PLOT_PROGRAM, testing::TempDir() + "trimbol-doc-test.pdf"},
  };
  for (const Program& program : programs) {
    // Gives only the exit code. The path is quoted because the command is one string, in which a
    // space in a directory name would split it.
    const auto run = [&](const std::string& args) {
      return testing_program::RunCommand(testing_program::Quoted(program.path) + " " + args, true)
          .exitCode;
    };
    for (const OptionDoc& option : program.doc.options) {
      const std::string flag(option.flag);
      // A small number suits the options that take one; those that want a word, a size or a file
      // name replace it below. A new option of that sort needs its own line here, or its run ends
      // with a refusal.
      std::string value = " 3";
      if (flag == "--size") value = " 300x300";
      if (flag == "--output") value = " " + program.output;
      if (flag == "--values") value = " Fi,Lt";
      if (flag == "--style") value = " slide";
      if (flag == "--aspect") value = " equal";
      if (flag == "--language") value = " en";
      // Has to follow the choices by name and come before the additions below: those append a
      // second option to the value, and clearing it later would drop that option again.
      if (option.argument.empty()) value = "";
      // An animation's options want an animation: the SVG one, which needs no OpenGL.
      if (flag == "--every" || flag == "--frame-ms") value += " --animate";
      // Seconds are the crank speed's.
      if (flag == "--seconds") value += " --rpm 60";
      // Two ticks keep each run short, and the output goes to the temporary file whatever the
      // option under test is. For --output and --ticks the option therefore appears twice.
      EXPECT_EQ(run(flag + value + " --ticks 2 --output " + program.output), 0)
          << program.doc.name << " " << flag;
    }
    // An option neither table has must be refused by both programs.
    EXPECT_EQ(run("--frames 3 --output " + program.output), 2) << program.doc.name;
    EXPECT_EQ(testing_program::RunCommand(testing_program::Quoted(program.path) + " --version").out,
              VersionText(program.doc));
    // The runs of one program all write the same file, so one removal after the last of them is
    // enough.
    std::remove(program.output.c_str());
  }
}
#endif

TEST(ProgramDocTest, VersionIsTheProjectsVersionThenTheLicence) {
  std::string out;
  ASSERT_EQ(RunTable("--version", &out), 0);
  // The whole output is compared: the name and version on one line, the licence on the next, and
  // nothing after it.
  EXPECT_EQ(out, std::string("trimbol-table ") + TRIMBOL_PROJECT_VERSION + "\n" +
                     std::string(kLicence) + "\n");
  EXPECT_EQ(kVersion, TRIMBOL_PROJECT_VERSION);
  // The licence named is the one whose text the project carries.
  std::ifstream licenceFile(TRIMBOL_LICENSE);
  std::string title;
  ASSERT_TRUE(std::getline(licenceFile, title));
  // The licence text has to open with the first line of the licence file. The colon checked next
  // ends the name there, so a longer name that merely begins with that line does not pass.
  EXPECT_EQ(kLicence.substr(0, title.size()), title);
  EXPECT_EQ(kLicence.substr(title.size(), 1), ":");
}

TEST(ProgramDocTest, HelpAndManPageNameEveryOptionAndExitCode) {
  for (const ProgramDoc* doc : AllProgramDocs()) {
    const std::string help = HelpText(*doc);
    const std::string page = ManPage(*doc);
    // Searching backwards from position 0 can match only at the very start, so this reads "the
    // page begins with .TH".
    EXPECT_EQ(page.rfind(".TH ", 0), 0u) << doc->name;
    for (const OptionDoc& option : doc->options) {
      EXPECT_NE(help.find(option.flag), std::string::npos) << doc->name << " " << option.flag;
      std::string roffFlag;  // as the page writes it: every '-' escaped
      for (const char c : option.flag)
        roffFlag += c == '-' ? std::string("\\-") : std::string(1, c);
      // The flag is looked for with its bold marks on both sides: --size is sought as
      // \fB\-\-size\fR. The closing mark keeps a longer flag with the same beginning from standing
      // in for it.
      EXPECT_NE(page.find("\\fB" + roffFlag + "\\fR"), std::string::npos)
          << doc->name << " " << option.flag;
    }
    for (const ExitDoc& exit : doc->exits) {
      EXPECT_NE(page.find(".B " + std::to_string(exit.code) + "\n"), std::string::npos)
          << doc->name;
      // The spaces on both sides make the code a column of its own, so a digit inside some other
      // number does not count.
      EXPECT_NE(help.find("  " + std::to_string(exit.code) + "  "), std::string::npos) << doc->name;
    }
  }
}

// The Windows window takes the Linux window's options and says what they do in the same
// words; what it says of Qt, or the model's long text (too long for a message box), it leaves
// out.
TEST(ProgramDocTest, TheWindowsWindowHasTheWindowsOptionsAndNothingOfQt) {
  const ProgramDoc& onLinux = WindowProgramDoc();
  const ProgramDoc& onWindows = WindowsWindowProgramDoc();
  EXPECT_EQ(onWindows.name, onLinux.name);
  EXPECT_EQ(onWindows.summary, onLinux.summary);
  // Stops the test when the sizes differ, because the loop below uses one index for both lists and
  // would run past the shorter one.
  ASSERT_EQ(onWindows.options.size(), onLinux.options.size());
  for (std::size_t i = 0; i < onLinux.options.size(); ++i) {
    // Compared place by place, so the order of the options has to agree as well.
    EXPECT_EQ(onWindows.options[i].flag, onLinux.options[i].flag);
    EXPECT_EQ(onWindows.options[i].help, onLinux.options[i].help);
  }
  const std::string help = HelpText(onWindows);
  EXPECT_EQ(help.find("Qt"), std::string::npos) << help;
  EXPECT_EQ(help.find(ModelText().substr(0, 40)), std::string::npos) << help;
  // The same 40 characters must be found in the Linux help. Otherwise their absence from the
  // Windows help would prove nothing, for instance if the help broke the line within them.
  EXPECT_NE(HelpText(onLinux).find(ModelText().substr(0, 40)), std::string::npos);
  const std::string opening = std::string(onLinux.description.substr(0, 60));
  // Only the opening has to agree; the descriptions may part after it.
  EXPECT_EQ(onWindows.description.substr(0, 60), opening);
  EXPECT_NE(help.find("  2  "), std::string::npos) << help;
}

TEST(ProgramDocTest, HelpListsEachOptionOnceInColumnsWithinTheWidth) {
  for (const ProgramDoc* doc : AllProgramDocs()) {
    SCOPED_TRACE(std::string(doc->name));
    const std::string help = HelpText(*doc);
    // 0 means that no option has been seen yet. It cannot be a real column, since an option line
    // starts with two spaces.
    std::size_t helpColumn = 0;
    // The 10 is the length of the heading with its two line breaks, so reading starts at the first
    // option's line.
    std::istringstream lines(help.substr(help.find("\nOptions:\n") + 10));
    std::size_t listed = 0;
    // The first empty line ends the list of options.
    for (std::string line; std::getline(lines, line) && !line.empty();) {
      // Stands before the skip below, so that continued lines are held to the width too.
      EXPECT_LE(line.size(), 79u) << line;
      if (line.rfind("  -", 0) != 0) continue;  // a help text's next line
      ++listed;
      // Two spaces at least between the option and its help, and one column for all helps.
      const std::size_t gap = line.find("  ", 2);
      ASSERT_NE(gap, std::string::npos) << line;
      const std::size_t column = line.find_first_not_of(' ', gap);
      if (helpColumn == 0) helpColumn = column;
      EXPECT_EQ(column, helpColumn) << line;
    }
    // A missing option or one listed twice changes the count.
    EXPECT_EQ(listed, doc->options.size());
    for (const OptionDoc& option : doc->options) {
      EXPECT_FALSE(option.flag.empty());
      EXPECT_FALSE(option.help.empty()) << option.flag;
      // An option without an argument must not leave empty brackets behind.
      EXPECT_EQ(help.find("[]"), std::string::npos);
    }
  }
}

// The help text of one option of a program.
std::string OptionHelp(const ProgramDoc& doc, std::string_view flag) {
  for (const OptionDoc& option : doc.options) {
    if (option.flag == flag) return std::string(option.help);
  }
  // Marks the test as failed but lets it go on; the caller then searches an empty text, which
  // fails as well.
  ADD_FAILURE() << doc.name << " has no " << flag;
  return {};
}

std::string Range(const TickRange& ticks) {
  // Limits of 0 and 10 with a fallback of 5 give "0 to 10 (default 5)", the wording the help texts
  // have to use.
  return std::to_string(ticks.min) + " to " + std::to_string(ticks.max) + " (default " +
         std::to_string(ticks.fallback) + ")";
}

TEST(ProgramDocTest, RangesAndDefaultsAreTheConstantsTheProgramsUse) {
  for (const ProgramDoc* doc : {&TableProgramDoc(), &RenderProgramDoc(), &PlotProgramDoc()}) {
    for (const ParameterInfo& parameter : kParameters) {
      EXPECT_NE(OptionHelp(*doc, "--" + std::string(parameter.name))
                    .find("(default " + std::to_string(parameter.designValue) + ")"),
                std::string::npos)
          << doc->name << " " << parameter.name;
    }
  }
  // Each pair is a help text and a phrase it must contain. The phrases are put together from the
  // constants, so changing a constant without its help text fails here.
  const std::pair<std::string, std::string> cases[] = {
      {OptionHelp(TableProgramDoc(), "--ticks"), Range(kTableTicks)},
      {OptionHelp(RenderProgramDoc(), "--ticks"), Range(kPictureTicks)},
      {OptionHelp(PlotProgramDoc(), "--ticks"), Range(kPictureTicks)},
      {OptionHelp(RenderProgramDoc(), "--size"), "1 to " + std::to_string(kPictureMaxSide)},
      {OptionHelp(RenderProgramDoc(), "--size"),
       "(default " + std::to_string(kPanelWidth) + "x" + std::to_string(kPanelHeight)},
      {OptionHelp(PlotProgramDoc(), "--size"),
       std::to_string(kChartMinSide) + " to " + std::to_string(kChartMaxSide)},
      {OptionHelp(PlotProgramDoc(), "--rpm"), std::string(kCrankSpeeds.text)},
      {OptionHelp(PlotProgramDoc(), "--size"),
       "(default " + std::to_string(kChartWidth) + "x" + std::to_string(kChartHeight) + ")"},
      {OptionHelp(RenderProgramDoc(), "--scale"),
       "(default " + std::to_string(kDesignViewScale) + ")"},
  };
  for (const auto& [help, stated] : cases) EXPECT_NE(help.find(stated), std::string::npos) << help;
}

// The words of a text with its line breaks and spacing gone.
std::string Words(std::string_view text) {
  std::string words;
  std::istringstream in{std::string(text)};
  // Puts one space between words and none before the first: "a\n  b" becomes "a b". Texts wrapped
  // at different widths then compare equal.
  for (std::string word; in >> word;) words.append(words.empty() ? "" : " ").append(word);
  return words;
}

TEST(ProgramDocTest, TheReadmeExplainsTheValuesAsTheManPageDoes) {
  const std::string readme = ReadFile(TRIMBOL_README);
  const std::string heading = "\n## What the values are\n";
  const std::size_t from = readme.find(heading);
  ASSERT_NE(from, std::string::npos);
  // The section ends at the next heading of the same level. If it is the last one, the length
  // computed from npos is still larger than what remains, and substr stops at the end of the file.
  const std::size_t to = readme.find("\n## ", from + heading.size());
  std::string section;
  // Its text, without the diagram's picture line.
  std::istringstream lines(readme.substr(from + heading.size(), to - from - heading.size()));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("![", 0) != 0) section += line + "\n";
  }
  // The model's text opens with the heading as a sentence, so it is put back in front of the
  // section.
  EXPECT_EQ("What the values are. " + Words(section), Words(ModelText()));
  // And trimbol(1) holds it whole: its roff read back (each paragraph a .PP, "-" as "\-").
  std::string page = ManPage(WindowProgramDoc());
  // Undoes three of the page's marks, one after the other over the whole page. An escaped
  // backslash is not among them, so the model's text has to do without one.
  for (const auto& [escaped, plain] :
       {std::pair<std::string, std::string>{"\\-", "-"}, {"\\&", ""}, {".PP\n", "\n"}}) {
    for (std::size_t at = page.find(escaped); at != std::string::npos;
         at = page.find(escaped, at + plain.size())) {
      // The search goes on behind the replacement, so inserted text is not looked at again:
      // "\-\-x" becomes "--x" in two steps.
      page.replace(at, escaped.size(), plain);
    }
  }
  EXPECT_NE(Words(page).find(Words(ModelText())), std::string::npos);
}

// An English page names the window's controls as the English window writes them; the Russian
// caption follows each in parentheses, for a reader at a Russian desktop.
TEST(ProgramDocTest, TheEnglishPagesGiveTheEnglishCaptions) {
  // The descriptions are joined, so a caption has to be explained in at least one of them, not in
  // each.
  std::string all;
  for (const ProgramDoc* doc : AllProgramDocs()) all += std::string(doc->description) + "\n";
  for (const texts::TextId id :
       {texts::TextId::Start, texts::TextId::Stop, texts::TextId::MenuExit}) {
    const std::string english = texts::TextOf(id, texts::Language::English);
    const std::string russian = texts::TextOf(id, texts::Language::Russian);
    EXPECT_NE(all.find("\"" + english + "\" (\"" + russian + "\" in Russian)"), std::string::npos)
        << english;
    // No Russian caption stands alone.
    for (std::size_t at = all.find(russian); at != std::string::npos;
         at = all.find(russian, at + 1)) {
      // 13 is the length of the text compared. Sizes and positions are both in bytes, so the sum
      // lands right behind the caption although its letters take more than one byte.
      EXPECT_EQ(all.compare(at + russian.size(), 13, "\" in Russian)"), 0) << russian;
    }
  }
  // Equal positions mean that the first quoted caption of this kind is followed by "in Russian".
  // Where there is none, both searches give npos and agree too.
  EXPECT_EQ(all.find("Графики\""), all.find("Графики\" in Russian"));
}

TEST(ProgramDocTest, ReadmeNamesEveryOptionOfEveryProgram) {
  const std::string readme = ReadFile(TRIMBOL_README);
  // An unreadable file ends the test here with one failure instead of one for each option.
  ASSERT_FALSE(readme.empty());
  for (const ProgramDoc* doc : AllProgramDocs()) {
    EXPECT_NE(readme.find(doc->name), std::string::npos) << doc->name;
    for (const OptionDoc& option : doc->options) {
      EXPECT_NE(readme.find(option.flag), std::string::npos) << doc->name << " " << option.flag;
    }
  }
}

TEST(ProgramDocTest, ManPageEscapesWhatRoffWouldReadAsRequests) {
  constexpr OptionDoc options[] = {{"--x", "", "Backslash \\ and minus -1."}};
  // The description has a dot and a quote each at the start of a line, where roff takes them for
  // the start of a request. The zero-width \& in front turns such a line into plain text.
  const ProgramDoc doc{"demo", "a demo", ".starts with a dot\n'and a quote", options, {}, {}};
  const std::string page = ManPage(doc);
  EXPECT_NE(page.find("\n\\&.starts with a dot\n\\&'and a quote\n"), std::string::npos) << page;
  EXPECT_NE(page.find("Backslash \\e and minus \\-1."), std::string::npos) << page;
}

}  // namespace
}  // namespace trimbol
