/*
 * Reads the title and version from shared constants and uses one application id twice, as the
 * desktop file name and as the theme name of the window icon.
 */
#include "ui/application.h"

#include <QApplication>
#include <QIcon>

#include "form/window_design.h"
#include "trimbol/version.h"

namespace trimbol {

void DescribeApplication() {
  QApplication::setApplicationName(QString::fromUtf8(form::kApplicationTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(kVersion.data(), kVersion.size()));
  const QString id = QString::fromUtf8(kApplicationId.data(), kApplicationId.size());
  QApplication::setDesktopFileName(id);
  QApplication::setWindowIcon(QIcon::fromTheme(id));
}

}  // namespace trimbol
