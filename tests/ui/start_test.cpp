// The window program where no display can be opened: one line naming what was tried, exit 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/run_program.h"
#include "texts/texts.h"

namespace trimbol {
namespace {

using testing_program::ProgramRun;
using testing_program::Quoted;

struct NoDisplayCase {
  const char* environment;  // for env(1)
  const char* named;        // what the line names as tried
};

TEST(WindowStartTest, WithoutADisplayItSaysSoInOneLineAndExitsWithOne) {
  const NoDisplayCase cases[] = {
      {"-u DISPLAY -u WAYLAND_DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"-u WAYLAND_DISPLAY DISPLAY=:4711", "X11 display ':4711'"},
      {"-u DISPLAY WAYLAND_DISPLAY=no-such-socket QT_QPA_PLATFORM=wayland",
       "Qt platform 'wayland', Wayland display 'no-such-socket'"},
      {"-u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=no-such-socket QT_QPA_PLATFORM=wayland",
       "Wayland display 'no-such-socket'"},
  };
  for (const NoDisplayCase& c : cases) {
    const ProgramRun run = testing_program::RunCommand(
        std::string("env ") + c.environment + " " + Quoted(TRIMBOL_WINDOW_PROGRAM), true);
    EXPECT_EQ(run.exitCode, 1) << c.environment << ": " << run.out;
    EXPECT_EQ(run.out.rfind("trimbol: no display could be opened (", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
}

// A language the window has not is refused before any display is looked for.
TEST(WindowStartTest, ALanguageItHasNotIsRefusedWithTwo) {
  // zxx, "no linguistic content", is a code no table of languages will hold.
  const char* const cases[] = {"--language zxx", "--language=EN", "--language", "--language ''"};
  for (const char* arguments : cases) {
    const ProgramRun run = testing_program::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TRIMBOL_WINDOW_PROGRAM) + " " + arguments,
        true);
    EXPECT_EQ(run.exitCode, 2) << arguments << ": " << run.out;
    EXPECT_EQ(run.out.rfind("trimbol: the language must be ru or en", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(", not '"), std::string::npos) << run.out;
  }
  const ProgramRun fromVariable = testing_program::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY TRIMBOL_LANGUAGE=zxx " + Quoted(TRIMBOL_WINDOW_PROGRAM),
      true);
  EXPECT_EQ(fromVariable.exitCode, 2) << fromVariable.out;
  EXPECT_EQ(fromVariable.out, "trimbol: " + texts::LanguageProblem("zxx") + "\n");
  // A language it has goes on to open the window, here to find no display.
  const ProgramRun english = testing_program::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TRIMBOL_WINDOW_PROGRAM) + " --language en",
      true);
  EXPECT_EQ(english.exitCode, 1) << english.out;
}

}  // namespace
}  // namespace trimbol
