// Program entry: the application, its title, the one window and the message loop.
#include <QApplication>

#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8("Тримбол"));
  trimbol::TForm1 form1;
  form1.show();
  return QApplication::exec();
}
