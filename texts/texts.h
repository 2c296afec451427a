// Every text a user reads in the window, in each language: one row per text, one column per
// language. A new language is a new entry in kLanguages and a new column in kTexts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trimbol::texts {

enum class Language { Russian, English };

struct LanguageInfo {
  Language language;
  const char* code;  // as --language, TRIMBOL_LANGUAGE and ?lang= take it
  const char* name;  // in its own language, for a language choice
};
inline constexpr LanguageInfo kLanguages[] = {
    {Language::Russian, "ru", "Русский"},
    {Language::English, "en", "English"},
};
inline constexpr std::size_t kLanguageCount = std::size(kLanguages);
// Where the system names no language (C, POSIX), the window is the Russian one.
inline constexpr Language kDefaultLanguage = Language::Russian;

enum class TextId {
  ApplicationName,
  Title,
  LengthsBox,
  AnglesBox,
  Start,
  Stop,
  MenuExit,
  MenuHelp,
  MenuDescription,
  MenuAbout,
};

struct TextRow {
  TextId id;
  const char* key;  // the text's name in the page's design
  std::array<const char*, kLanguageCount> texts;
};

// Ordered as TextId; the Russian column is the window's own.
inline constexpr TextRow kTexts[] = {
    {TextId::ApplicationName, "applicationName", {"Тримбол", "Trimbol"}},
    {TextId::Title, "title", {"Мой тримбол", "My Trimbol"}},
    {TextId::LengthsBox, "lengthsBox", {"Изменение длин:", "Link lengths:"}},
    {TextId::AnglesBox, "anglesBox", {"Расчет углов:", "Computed angles:"}},
    {TextId::Start, "start", {"Запустить", "Start"}},
    {TextId::Stop, "stop", {"Остановить работу", "Stop"}},
    {TextId::MenuExit, "menuExit", {"Выход", "Exit"}},
    {TextId::MenuHelp, "menuHelp", {"Справка", "Help"}},
    {TextId::MenuDescription, "menuDescription", {"Описание работы", "How it works"}},
    {TextId::MenuAbout, "menuAbout", {"О программе", "About"}},
};

constexpr bool TextsAreComplete() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
    for (const char* text : kTexts[i].texts) {
      if (text == nullptr || *text == '\0') return false;
    }
  }
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    if (static_cast<std::size_t>(kLanguages[i].language) != i) return false;
  }
  return std::size(kTexts) == static_cast<std::size_t>(TextId::MenuAbout) + 1;
}
static_assert(TextsAreComplete(), "every text in every language, in the order of the ids");

constexpr const char* TextOf(TextId id, Language language) {
  return kTexts[static_cast<std::size_t>(id)].texts[static_cast<std::size_t>(language)];
}
constexpr const LanguageInfo& Info(Language language) {
  return kLanguages[static_cast<std::size_t>(language)];
}

// The language a code names exactly ("ru", "en"), as an explicit choice gives it.
std::optional<Language> LanguageOfCode(std::string_view code);

// The language of a system's list of languages, first preferred first, each a language tag
// or a locale name ("ru-RU", "en_US.UTF-8", "C"): Russian for Russian, English for any
// other language named; the default where none is ("C", "POSIX", empty).
Language LanguageOfSystem(std::span<const std::string> languages);

// What the programs print for a --language or TRIMBOL_LANGUAGE they cannot take.
std::string LanguageProblem(std::string_view given);

}  // namespace trimbol::texts
