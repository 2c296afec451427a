// Qt for a command-line program that draws without a display: Qt's offscreen platform, with
// the desktop's theme, style and plugins set aside (they are for windows, and a theme that
// wants a display would stop Qt), and Qt's own notes kept off standard error, not its
// warnings.
#pragma once

#include <QStringList>

#include "manual/program_doc.h"

namespace trimbol {

// Before the program makes its QGuiApplication; Qt's warnings are then the program's notes.
void PrepareOffscreenQt(const ProgramDoc& doc);

// The faces kTextFonts names, for a QFont.
QStringList TextFontFamilies();

}  // namespace trimbol
