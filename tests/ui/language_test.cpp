// The window's language: --language and TRIMBOL_LANGUAGE, then the desktop's languages.
// TRIMBOL_EXPECTED_LANGUAGE names what the desktop set up for the run should give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "texts/texts.h"
#include "ui/application.h"

namespace trimbol {
namespace {

using texts::Language;

// One command line and one state of the environment, with the answer they must give. An empty want
// with no problem means that nothing was asked; an empty want with a problem means that something
// was asked and refused.
struct AskedCase {
  std::vector<const char*> arguments;
  const char* variable;  // TRIMBOL_LANGUAGE, or null for unset
  std::optional<Language> want;
  bool problem;
};

// The refusals matter as much as the wins: a bad option is a problem even when the variable holds
// a good code, so "zxx" beside "en" gives no language. Of two options the last counts.
TEST(WindowLanguageTest, TheOptionWinsOverTheVariable) {
  const AskedCase cases[] = {
      {{}, nullptr, std::nullopt, false},
      {{}, "", std::nullopt, false},
      {{"--language", "en"}, nullptr, Language::English, false},
      {{"--language=ru"}, "en", Language::Russian, false},
      {{"-platform", "offscreen", "--language", "en"}, nullptr, Language::English, false},
      {{"--language", "ru", "--language", "en"}, nullptr, Language::English, false},
      {{}, "en", Language::English, false},
      {{}, "zxx", std::nullopt, true},  // "no linguistic content": no table holds it
      {{"--language", "zxx"}, "en", std::nullopt, true},
      {{"--language"}, nullptr, std::nullopt, true},
  };
  for (const AskedCase& c : cases) {
    // The program's name takes argv[0], so a case's arguments begin at index 1, as they do in
    // main.
    std::vector<char*> argv{const_cast<char*>("trimbol")};
    for (const char* a : c.arguments) argv.push_back(const_cast<char*>(a));
    // Set or unset on each pass, so no case inherits the variable of the one before. An empty
    // value is a case of its own and must read as unset.
    if (c.variable != nullptr) {
      setenv("TRIMBOL_LANGUAGE", c.variable, 1);
    } else {
      unsetenv("TRIMBOL_LANGUAGE");
    }
    std::string problem;
    const std::optional<Language> got =
        AskedLanguage(static_cast<int>(argv.size()), argv.data(), &problem);
    EXPECT_EQ(got, c.want) << argv.size() << " arguments, variable "
                           << (c.variable ? c.variable : "unset");
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
    // A language given outright passes through unchanged, whatever the variable holds at that
    // moment.
    EXPECT_EQ(WindowLanguage(Language::English), Language::English);
  }
  // The environment belongs to the whole process, so the last case's value must not reach later
  // tests.
  unsetenv("TRIMBOL_LANGUAGE");
}

TEST(WindowLanguageTest, TheDesktopsLanguageChoosesWhenNoneIsAsked) {
  const char* expected = std::getenv("TRIMBOL_EXPECTED_LANGUAGE");
  if (expected == nullptr) GTEST_SKIP() << "run with the desktop's language set up";
  const std::optional<Language> want = texts::LanguageOfCode(expected);
  ASSERT_TRUE(want) << expected;
  EXPECT_EQ(WindowLanguage(std::nullopt), *want)
      << "LANG=" << (std::getenv("LANG") ? std::getenv("LANG") : "")
      << " LANGUAGE=" << (std::getenv("LANGUAGE") ? std::getenv("LANGUAGE") : "");
}

}  // namespace
}  // namespace trimbol
