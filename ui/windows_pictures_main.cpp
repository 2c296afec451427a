// Writes the Windows program's pictures from the ones the window uses: the button's glyph as a
// BMP (the same drawing, silver where the button is transparent) and the icon as an ICO from
// the program's SVG icon. The Windows build takes the committed copies, win32/start_glyph.bmp and
// win32/trimbol.ico, which a test compares with this program's:
//   trimbol-windows-pictures GLYPH.bmp ICON.ico ICON.svg
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

#include "ui/glyph.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: trimbol-windows-pictures GLYPH.bmp ICON.ico ICON.svg\n");
    return 2;
  }
  QGuiApplication application(argc, argv);
  if (!trimbol::StartGlyphImage().convertToFormat(QImage::Format_RGB888).save(argv[1], "BMP")) {
    std::fprintf(stderr, "trimbol-windows-pictures: cannot write %s\n", argv[1]);
    return 1;
  }
  QSvgRenderer svg{QString::fromLocal8Bit(argv[3])};
  // The largest size an icon holds; Windows scales it down for the title bar and the taskbar.
  constexpr int kIconSide = 48;
  QImage icon(kIconSide, kIconSide, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  svg.render(&painter);
  painter.end();
  if (!svg.isValid() || !icon.save(argv[2], "ICO")) {
    std::fprintf(stderr, "trimbol-windows-pictures: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
