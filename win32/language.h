// The Windows program's language: --language CODE, then TRIMBOL_LANGUAGE, then the user's
// languages. A POSIX locale in the environment (LC_ALL, LC_MESSAGES, LANG, as wine and MSYS
// pass them on) names them first, as it does on Linux; else the user's UI languages do.
#pragma once

#include <optional>
#include <string>

#include "texts/texts.h"

namespace trimbol::win32 {

// Null with *problem set when the language asked for is not one the window has.
std::optional<texts::Language> ProgramLanguage(std::string* problem);

}  // namespace trimbol::win32
