/*
 * Settles the language in one pass from ProgramLanguage: the command line's code goes to the
 * shared texts rules first, and the system's list is gathered only when those name no language and
 * report no problem.
 */
#include "win32/language.h"

#include <windows.h>

#include <shellapi.h>

#include <string_view>
#include <vector>

#include "win32/wide_text.h"

namespace trimbol::win32 {
namespace {

// The code --language gives, the last one where it is given more than once.
std::optional<std::string> OptionCode() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return std::nullopt;
  std::optional<std::string> code;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view arg = argv[i];
    if (arg == L"--language") {
      // A trailing --language gives an empty code, not null, so it still counts as given. The ++i
      // takes the next argument as the code even if it starts with dashes.
      code = i + 1 < argc ? Utf8(argv[++i]) : std::string();
    } else if (arg.starts_with(L"--language=")) {
      code = Utf8(arg.substr(std::wstring_view(L"--language=").size()));
    }
  }
  // Frees the array and its strings together; code holds its own UTF-8 copy.
  LocalFree(argv);
  return code;
}

std::vector<std::string> UserLanguages() {
  if (std::vector<std::string> locale = texts::EnvironmentLanguages(); !locale.empty()) {
    return locale;
  }
  ULONG count = 0;
  ULONG size = 0;
  std::vector<std::string> languages;
  // With no buffer, the call only reports the length needed, in characters, closing nulls
  // included.
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
    return languages;
  }
  std::wstring names(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
    return languages;
  // Names separated by nulls, the list ended by an empty one.
  for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
    // For "de-DE", "en-US" the size is 13: the ends are 5 and 11, and the null at 12 stops the
    // loop.
    const std::size_t end = names.find(L'\0', start);
    languages.push_back(Utf8(std::wstring_view(names).substr(start, end - start)));
    start = end + 1;
  }
  return languages;
}

}  // namespace

std::optional<texts::Language> ProgramLanguage(std::string* problem) {
  const std::optional<std::string> code = OptionCode();
  const std::optional<texts::Language> asked = texts::AskedLanguage(code, problem);
  if (!problem->empty()) return std::nullopt;
  return asked ? *asked : texts::LanguageOfSystem(UserLanguages());
}

}  // namespace trimbol::win32
