// Program entry: the application, its title, the one window and the message loop.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "cli/program_doc.h"
#include "trimbol/version.h"
#include "ui/application.h"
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
  trimbol::DescribeApplication();
  trimbol::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
