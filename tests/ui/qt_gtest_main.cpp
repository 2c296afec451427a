// GoogleTest's entry for the window tests.
#include <QApplication>

#include "qt_test_main.h"

int main(int argc, char** argv) {
  return RunTestsWithApplication<QApplication>(argc, argv);
}
