// Saves a picture of the running window: trimbol_screenshot FILE [FRAMES], in the language the
// window would take (TRIMBOL_LANGUAGE, the locale's). Run it under an X server
// (scripts/screenshot.sh starts a virtual one).
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include <string>

#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: trimbol_screenshot FILE [FRAMES]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
  std::string problem;
  const auto asked = trimbol::AskedLanguage(1, argv, &problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "trimbol_screenshot: %s\n", problem.c_str());
    return 2;
  }
  trimbol::TForm1 form(trimbol::WindowLanguage(asked));
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  int drawn = 0;
  QObject::connect(&form, &trimbol::TForm1::FrameDrawn, [&] {
    if (++drawn == frames) form.BitBtn2Click();
  });
  QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  while (drawn < frames) QTest::qWait(10);
  QTest::qWait(200);
  const QRect area = form.frameGeometry();
  const QPixmap shot =
      form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
