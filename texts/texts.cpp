#include "texts/texts.h"

namespace trimbol::texts {

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const LanguageInfo& info : kLanguages) {
    if (code == info.code) return info.language;
  }
  return std::nullopt;
}

Language LanguageOfSystem(std::span<const std::string> languages) {
  for (const std::string& tag : languages) {
    // The language is what comes before the region, the encoding or the modifier.
    const std::string_view name = std::string_view(tag).substr(0, tag.find_first_of("-_.@"));
    if (name.empty() || name == "C" || name == "POSIX") continue;
    std::string lower(name);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (const std::optional<Language> known = LanguageOfCode(lower)) return *known;
    return Language::English;
  }
  return kDefaultLanguage;
}

std::string LanguageProblem(std::string_view given) {
  std::string codes;
  for (const LanguageInfo& info : kLanguages) {
    codes += std::string(codes.empty() ? "" : " or ") + info.code;
  }
  return "the language must be " + codes + ", not '" + std::string(given) + "'";
}

}  // namespace trimbol::texts
