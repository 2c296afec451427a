// Writes the Windows program's pictures from the ones the window uses: the button's glyph as a
// BMP (the same drawing, silver where the button is transparent) and the icon as an ICO from
// the program's SVG icon. The Windows build takes the committed copies, win32/start_glyph.bmp
// and win32/trimbol.ico; with --check this program compares them with what it makes, pixel for
// pixel (an ICO's padding bytes are not the picture, and Qt leaves them as they were):
//   trimbol-windows-pictures [--check] GLYPH.bmp ICON.ico ICON.svg
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstring>

#include "ui/glyph.h"

namespace {

// The largest size an icon holds; Windows scales it down for the title bar and the taskbar.
constexpr int kIconSide = 48;

QImage Glyph() {
  return trimbol::StartGlyphImage().convertToFormat(QImage::Format_RGB888);
}

QImage Icon(const char* svgPath) {
  QSvgRenderer svg{QString::fromLocal8Bit(svgPath)};
  if (!svg.isValid()) return {};
  QImage icon(kIconSide, kIconSide, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  svg.render(&painter);
  painter.end();
  return icon;
}

bool SamePixels(const QImage& made, const char* path) {
  const QImage committed =
      QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_ARGB32);
  return !made.isNull() && made.convertToFormat(QImage::Format_ARGB32) == committed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 5 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 4 && !check) {
    std::fprintf(stderr, "usage: trimbol-windows-pictures [--check] GLYPH.bmp ICON.ico ICON.svg\n");
    return 2;
  }
  QGuiApplication application(argc, argv);
  const char* const* files = argv + (check ? 2 : 1);
  const QImage glyph = Glyph();
  const QImage icon = Icon(files[2]);
  if (check) {
    int status = 0;
    for (const auto& [made, path] : {std::pair{glyph, files[0]}, std::pair{icon, files[1]}}) {
      if (SamePixels(made, path)) continue;
      std::fprintf(stderr, "trimbol-windows-pictures: %s is not what the drawing makes now\n",
                   path);
      status = 1;
    }
    return status;
  }
  if (!glyph.save(files[0], "BMP")) {
    std::fprintf(stderr, "trimbol-windows-pictures: cannot write %s\n", files[0]);
    return 1;
  }
  if (icon.isNull() || !icon.save(files[1], "ICO")) {
    std::fprintf(stderr, "trimbol-windows-pictures: cannot write %s\n", files[1]);
    return 1;
  }
  return 0;
}
