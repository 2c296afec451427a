#include "cli/offscreen_qt.h"

#include <QString>
#include <QtGlobal>

#include "cli/command_line.h"
#include "mechanism/constants.h"

namespace trimbol {
namespace {

const ProgramDoc* gDoc = nullptr;

void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // Qt falls back to a folder of its own, which a picture or chart never uses.
  if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  Note(*gDoc, "Qt", message.toLocal8Bit().toStdString());
}

}  // namespace

void PrepareOffscreenQt(const ProgramDoc& doc) {
  gDoc = &doc;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_QPA_PLATFORM_PLUGIN_PATH",
                           "QT_QPA_GENERIC_PLUGINS", "QT_STYLE_OVERRIDE", "QT_PLUGIN_PATH"}) {
    qunsetenv(name);
  }
  qInstallMessageHandler(QtMessage);
}

QStringList TextFontFamilies() {
  return QString::fromUtf8(kTextFonts).split(QStringLiteral(", "));
}

}  // namespace trimbol
