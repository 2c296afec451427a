// Program entry: the application, its title, the one window and the message loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "cli/program_doc.h"
#include "trimbol/version.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(trimbol::VersionText(trimbol::WindowProgramDoc()).c_str(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(trimbol::HelpText(trimbol::WindowProgramDoc()).c_str(), stdout);
      return 0;
    }
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8("Тримбол"));
  QApplication::setApplicationVersion(
      QString::fromUtf8(trimbol::kVersion.data(), trimbol::kVersion.size()));
  // Matches the running window to its desktop entry and icon, on Wayland and X11 alike.
  const QString id =
      QString::fromUtf8(trimbol::kApplicationId.data(), trimbol::kApplicationId.size());
  QApplication::setDesktopFileName(id);
  QApplication::setWindowIcon(QIcon::fromTheme(id));
  trimbol::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
