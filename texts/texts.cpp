/*
 * Chooses the language of the texts and fits texts to it. An explicit request is matched strictly
 * and can be refused with a message, while the system's settings are matched leniently and always
 * end in some language. The remaining functions fill named places in a text and translate the
 * words inside a unit. No state is kept between calls; the environment is read anew each time.
 */
#include "texts/texts.h"

#include <cstdlib>

namespace trimbol::texts {

// The match is exact and case-sensitive, so "EN" is not found; LanguageOfSystem lowers its tags
// first.
std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const LanguageInfo& info : kLanguages) {
    if (code == info.code) return info.language;
  }
  return std::nullopt;
}

// The first tag that names a language decides, even if it is not in the table: for {"C",
// "de_DE.UTF-8", "ru_RU"}, "C" is skipped and "de" gives the fallback, without looking at "ru".
// The default is for lists that name no language at all.
Language LanguageOfSystem(std::span<const std::string> languages) {
  for (const std::string& tag : languages) {
    // The language is what comes before the region, the encoding or the modifier.
    const std::string_view name = std::string_view(tag).substr(0, tag.find_first_of("-_.@"));
    if (name.empty() || name == "C" || name == "POSIX") continue;
    std::string lower(name);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (const std::optional<Language> known = LanguageOfCode(lower)) return *known;
    return kFallbackLanguage;
  }
  return kDefaultLanguage;
}

// Returns at most one entry, the first variable that is set and not empty. LC_ALL=C therefore
// hides LANG.
std::vector<std::string> EnvironmentLanguages() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return {value};
  }
  return {};
}

// Values are inserted without being scanned again, so braces inside them stay as they are. An
// unknown name keeps its braces, and from an unclosed '{' on the text is copied unchanged.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(text.substr(0, open));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    bool found = false;
    for (const auto& [key, value] : values) {
      if (key == name) {
        out += value;
        found = true;
      }
    }
    if (!found) out.append(text.substr(open, close - open + 1));
    text.remove_prefix(close + 1);
  }
  return out.append(text);
}

// For "rad/s", "rad" is replaced at 0, '/' is copied, and "s" at 4 qualifies because a slash
// precedes it. A lone "s" stays.
std::string ShownUnit(std::string_view unit, Language language) {
  // Each word where it stands whole: "rad" not inside another word, "s" only after '/'.
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  struct Word {
    std::string_view written;
    TextId shown;
    bool afterSlash;
  };
  const Word words[] = {{"model units", TextId::UnitModel, false},
                        {"rad", TextId::UnitRad, false},
                        {"rpm", TextId::UnitRpm, false},
                        {"s", TextId::UnitSecond, true}};
  std::string out;
  for (std::size_t at = 0; at < unit.size();) {
    bool replaced = false;
    for (const Word& word : words) {
      const std::size_t end = at + word.written.size();
      if (unit.substr(at, word.written.size()) != word.written) continue;
      // Looks back in the source, not in the output, so translated text cannot affect the match.
      if (at > 0 && isLetter(unit[at - 1])) continue;
      if (end < unit.size() && isLetter(unit[end])) continue;
      if (word.afterSlash && (at == 0 || unit[at - 1] != '/')) continue;
      out += TextOf(word.shown, language);
      at = end;
      replaced = true;
      break;
    }
    if (!replaced) out += unit[at++];
  }
  return out;
}

std::string LanguageCodes() {
  std::string codes;
  for (const LanguageInfo& info : kLanguages) {
    codes += std::string(codes.empty() ? "" : " or ") + info.code;
  }
  return codes;
}

std::string LanguageProblem(std::string_view given) {
  return "the language must be " + LanguageCodes() + ", not '" + std::string(given) + "'";
}

// An empty result means either that nothing was asked, with problem untouched, or that the request
// was refused, with problem filled; callers must look at problem to tell. The option wins over the
// variable. An empty option is refused, but an empty variable counts as unset.
std::optional<Language> AskedLanguage(std::optional<std::string_view> option,
                                      std::string* problem) {
  if (!option) {
    const char* variable = std::getenv("TRIMBOL_LANGUAGE");
    if (variable == nullptr || *variable == '\0') return std::nullopt;
    option = variable;
  }
  const std::optional<Language> language = LanguageOfCode(*option);
  if (!language) *problem = LanguageProblem(*option);
  return language;
}

}  // namespace trimbol::texts
