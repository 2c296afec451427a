#pragma once

#include <optional>
#include <string>

#include "texts/texts.h"

namespace trimbol {

// Names the running program to the desktop (title, version, the desktop entry and its icon),
// on Wayland and X11 alike. Call once, after the QApplication exists.
void DescribeApplication(texts::Language language);

// The language asked for by --language CODE (or --language=CODE) among the arguments, else
// by TRIMBOL_LANGUAGE; none when neither is given. A code the window has not is a problem.
std::optional<texts::Language> AskedLanguage(int argc, char** argv, std::string* problem);

// The language asked for, else the desktop's (its UI languages, first preferred first).
// Needs the QApplication.
texts::Language WindowLanguage(std::optional<texts::Language> asked);

}  // namespace trimbol
