// The choice of language: an explicit code, and the system's list of languages.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace trimbol::texts {
namespace {

// The language no table holds: zxx is the code for "no linguistic content" (ISO 639-2), so
// that adding a language never turns these cases into known ones.
constexpr const char* kNoLanguage = "zxx";

TEST(TextsTest, ACodeNamesItsLanguageExactly) {
  EXPECT_EQ(LanguageOfCode("ru"), Language::Russian);
  EXPECT_EQ(LanguageOfCode("en"), Language::English);
  for (const LanguageInfo& info : kLanguages) {
    EXPECT_EQ(LanguageOfCode(info.code), info.language) << info.code;
  }
  for (const char* code : {"", "RU", "en_US", kNoLanguage, " en", "english"}) {
    EXPECT_EQ(LanguageOfCode(code), std::nullopt) << code;
  }
  // Every code the table has, in its order, the window's own first.
  EXPECT_EQ(LanguageCodes().rfind("ru or en", 0), 0u) << LanguageCodes();
  for (const LanguageInfo& info : kLanguages) {
    EXPECT_NE(LanguageCodes().find(info.code), std::string::npos) << info.code;
  }
  EXPECT_EQ(LanguageProblem(kNoLanguage),
            "the language must be " + LanguageCodes() + ", not '" + kNoLanguage + "'");
}

struct SystemCase {
  std::vector<std::string> languages;
  Language want;
};

TEST(TextsTest, TheSystemsFirstNamedLanguageChooses) {
  const SystemCase cases[] = {
      {{}, Language::Russian},
      {{"C"}, Language::Russian},
      {{"POSIX"}, Language::Russian},
      {{"C.UTF-8"}, Language::Russian},
      {{""}, Language::Russian},
      {{"ru"}, Language::Russian},
      {{"ru-RU"}, Language::Russian},
      {{"ru_RU.UTF-8"}, Language::Russian},
      {{"RU_ru"}, Language::Russian},
      {{"en-US"}, Language::English},
      {{"en_GB.UTF-8@euro"}, Language::English},
      {{"zxx-DE", "ru-RU"}, Language::English},
      {{"uk-UA"}, Language::English},
      {{"C", "ru-RU"}, Language::Russian},
      {{"C", kNoLanguage}, Language::English},
  };
  for (const SystemCase& c : cases) {
    std::string named;
    for (const std::string& l : c.languages) named += "'" + l + "' ";
    EXPECT_EQ(LanguageOfSystem(c.languages), c.want) << named;
  }
}

TEST(TextsTest, EveryTextHasEveryLanguageAndTheRussianIsTheWindows) {
  for (const TextRow& row : kTexts) {
    for (const LanguageInfo& info : kLanguages) {
      EXPECT_NE(std::string(TextOf(row.id, info.language)), "") << row.key << " " << info.code;
    }
  }
  EXPECT_STREQ(TextOf(TextId::Title, Language::Russian), "Мой тримбол");
  EXPECT_STREQ(TextOf(TextId::Start, Language::Russian), "Запустить");
  EXPECT_STREQ(TextOf(TextId::Stop, Language::Russian), "Остановить работу");
  EXPECT_STREQ(TextOf(TextId::LengthsBox, Language::Russian), "Изменение длин:");
  EXPECT_STREQ(TextOf(TextId::AnglesBox, Language::Russian), "Расчет углов:");
  EXPECT_STREQ(TextOf(TextId::MenuExit, Language::Russian), "Выход");
}

// The units as the programs write them, word by word in a language; English keeps them.
TEST(TextsTest, AUnitIsShownInTheLanguagesWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"rad", "рад"},
      {"model units", "ед. модели"},
      {"rad/rad^2", "рад/рад^2"},
      {"model units/s^2", "ед. модели/с^2"},
      {"rad/s", "рад/с"},
      {"rpm", "об/мин"},
      {"rad (112.02°)", "рад (112.02°)"},
      {"", ""},
      {"radius s/x", "radius s/x"},
  };
  for (const auto& [written, russian] : cases) {
    EXPECT_EQ(ShownUnit(written, Language::Russian), russian) << written;
    EXPECT_EQ(ShownUnit(written, Language::English), written) << written;
  }
}

}  // namespace
}  // namespace trimbol::texts
