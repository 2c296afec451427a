// Writes the Windows program's pictures from the ones the window uses: the button's glyph as a
// BMP (the same drawing, silver where the button is transparent) and the icon as an ICO from
// the program's SVG icon, at each size Windows shows (the title bar's 16 pixels to Explorer's
// 256), each image a PNG, as ICO files hold them from Windows Vista on. The Windows build takes
// the committed copies, win32/start_glyph.bmp and win32/trimbol.ico; with --check this program
// compares them with what it makes: the glyph pixel for pixel, the icon everywhere but on its
// edges, which Qt's SVG renderers of different releases antialias each their own way:
//   trimbol-windows-pictures [--check] GLYPH.bmp ICON.ico ICON.svg
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/glyph.h"

namespace {

// The sizes an icon holds, each drawn from the SVG at that size rather than scaled by Windows.
constexpr int kIconSides[] = {16, 24, 32, 48, 256};
// How far a flat area's channel may lie from the committed one's, in levels of 255: what
// rounding in a renderer can make of one colour.
constexpr int kIconLevels = 2;
// An ICO's header and each image's entry in its directory, in bytes.
constexpr int kIcoHeader = 6;
constexpr int kIcoEntry = 16;

QImage Glyph() {
  return trimbol::StartGlyphImage().convertToFormat(QImage::Format_RGB888);
}

std::vector<QImage> Icons(const char* svgPath) {
  QSvgRenderer svg{QString::fromLocal8Bit(svgPath)};
  if (!svg.isValid()) return {};
  std::vector<QImage> icons;
  for (const int side : kIconSides) {
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    svg.render(&painter);
    painter.end();
    icons.push_back(icon);
  }
  return icons;
}

// Little-endian numbers in the ICO's header and directory.
void AppendLittle(QByteArray& out, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}
quint32 ReadLittle(const QByteArray& in, qsizetype at, int bytes) {
  quint32 value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(in.at(at + i));
  return value;
}

// The ICO of the images, each a PNG: a header, a directory entry per image, the PNGs.
QByteArray Ico(const std::vector<QImage>& icons) {
  std::vector<QByteArray> pngs;
  for (const QImage& icon : icons) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    pngs.push_back(png);
  }
  QByteArray ico;
  AppendLittle(ico, 0, 2);
  AppendLittle(ico, 1, 2);  // an icon
  AppendLittle(ico, static_cast<quint32>(icons.size()), 2);
  quint32 offset = static_cast<quint32>(kIcoHeader + kIcoEntry * icons.size());
  for (std::size_t i = 0; i < icons.size(); ++i) {
    // A side of 256 is written as 0.
    AppendLittle(ico, static_cast<quint32>(icons[i].width()) & 0xFF, 1);
    AppendLittle(ico, static_cast<quint32>(icons[i].height()) & 0xFF, 1);
    AppendLittle(ico, 0, 2);   // no palette
    AppendLittle(ico, 1, 2);   // colour planes
    AppendLittle(ico, 32, 2);  // bits a pixel
    AppendLittle(ico, static_cast<quint32>(pngs[i].size()), 4);
    AppendLittle(ico, offset, 4);
    offset += static_cast<quint32>(pngs[i].size());
  }
  for (const QByteArray& png : pngs) ico += png;
  return ico;
}

// The images of an ICO this program wrote, in its order; none for another file.
std::vector<QImage> ReadIco(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray ico = file.readAll();
  if (ico.size() < kIcoHeader) return {};
  const auto count = static_cast<int>(ReadLittle(ico, 4, 2));
  std::vector<QImage> images;
  for (int i = 0; i < count; ++i) {
    const qsizetype at = kIcoHeader + kIcoEntry * i;
    if (at + kIcoEntry > ico.size()) return {};
    const quint32 size = ReadLittle(ico, at + 8, 4);
    const quint32 offset = ReadLittle(ico, at + 12, 4);
    if (offset + size > static_cast<quint32>(ico.size())) return {};
    images.push_back(QImage::fromData(
        ico.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(size)), "PNG"));
  }
  return images;
}

// The largest difference of a channel between two pixels.
int Levels(QRgb p, QRgb q) {
  int largest = 0;
  for (const int shift : {0, 8, 16, 24}) {
    const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
    largest = std::max(largest, std::abs(d));
  }
  return largest;
}

// A pixel whose neighbours within one pixel all have its colour, to within kIconLevels.
bool Flat(const QImage& image, int x, int y) {
  const QRgb centre = image.pixel(x, y);
  for (int v = std::max(y - 1, 0); v <= std::min(y + 1, image.height() - 1); ++v) {
    for (int u = std::max(x - 1, 0); u <= std::min(x + 1, image.width() - 1); ++u) {
      if (Levels(image.pixel(u, v), centre) > kIconLevels) return false;
    }
  }
  return true;
}

// How many pixels differ by more than kIconLevels where either picture is flat, or -1 where the
// pictures cannot be compared. Renderers antialias an edge each their own way, so an edge's
// pixels may differ; a changed colour shows in a flat area, and a shape moved by a pixel or more
// leaves flat pixels of the one picture where the other has none.
int Differing(const QImage& made, const QImage& committed) {
  if (made.isNull() || made.size() != committed.size()) return -1;
  const QImage a = made.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = committed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (Levels(a.pixel(x, y), b.pixel(x, y)) > kIconLevels && (Flat(a, x, y) || Flat(b, x, y)))
        ++differing;
    }
  }
  return differing;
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
  const std::vector<QImage> icons = Icons(files[2]);
  if (check) {
    int status = 0;
    // The glyph is the window's own drawing, not a renderer's: pixel for pixel.
    if (glyph.convertToFormat(QImage::Format_ARGB32) !=
        QImage(QString::fromLocal8Bit(files[0])).convertToFormat(QImage::Format_ARGB32)) {
      std::fprintf(stderr, "trimbol-windows-pictures: %s is not what the drawing makes now\n",
                   files[0]);
      status = 1;
    }
    const std::vector<QImage> committed = ReadIco(files[1]);
    bool same = !icons.empty() && committed.size() == icons.size();
    for (std::size_t i = 0; i < icons.size() && committed.size() == icons.size(); ++i) {
      const int differing = Differing(icons[i], committed[i]);
      if (differing != 0) {
        std::fprintf(stderr, "trimbol-windows-pictures: the %d-pixel icon differs in %d pixels\n",
                     kIconSides[i], differing);
        same = false;
      }
    }
    if (!same) {
      std::fprintf(stderr, "trimbol-windows-pictures: %s is not what the drawing makes now\n",
                   files[1]);
      status = 1;
    }
    return status;
  }
  if (!glyph.save(files[0], "BMP")) {
    std::fprintf(stderr, "trimbol-windows-pictures: cannot write %s\n", files[0]);
    return 1;
  }
  QFile ico(QString::fromLocal8Bit(files[1]));
  if (icons.empty() || !ico.open(QIODevice::WriteOnly) || ico.write(Ico(icons)) < 0) {
    std::fprintf(stderr, "trimbol-windows-pictures: cannot write %s\n", files[1]);
    return 1;
  }
  return 0;
}
