// Compares pictures pixel for pixel: same_pictures A1 B1 [A2 B2 ...]. Prints each pair's size
// and its count of differing pixels; exits 1 when a pair differs or cannot be read.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  int status = argc >= 3 && argc % 2 == 1 ? 0 : 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    const QImage a = QImage(argv[i]).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(argv[i + 1]).convertToFormat(QImage::Format_RGB32);
    long differing = -1;
    if (!a.isNull() && a.size() == b.size()) {
      differing = 0;
      for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
      }
    }
    std::printf("%s %s %dx%d %ld\n", argv[i], argv[i + 1], a.width(), a.height(), differing);
    if (differing != 0) status = 1;
  }
  return status;
}
