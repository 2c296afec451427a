// Finds a panel's frame in a picture of a whole window:
//   panel_in_picture [--near] PICTURE FRAME...
// or, with --frames, whether two animations are the same frames, each within a pixel:
//   panel_in_picture --frames ANIMATION ANIMATION
// Prints the first frame the picture holds and where ("FRAME frame K at X Y": a GIF's K-th),
// or says that none is there and exits 1. A frame is there where the picture's part of its size is
// the frame pixel for pixel; with --near, where each lit pixel of either has one of its colour
// within a pixel in the other, as a browser's WebGL draws the ends of a line a pixel aside.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstring>

namespace {

int reach = 0;  // pixels a lit pixel may lie aside

bool Lit(QRgb c) {
  return qRed(c) != 0 || qGreen(c) != 0 || qBlue(c) != 0;
}

// Whether every lit pixel of `from` (its part at fx, fy of the size of `size`) has one of its
// colour within kReach in `in` (at ix, iy).
bool Covered(const QImage& from, int fx, int fy, const QImage& in, int ix, int iy, QSize size) {
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const QRgb c = from.pixel(fx + x, fy + y);
      if (!Lit(c)) continue;
      bool found = false;
      for (int dy = -reach; dy <= reach && !found; ++dy) {
        for (int dx = -reach; dx <= reach && !found; ++dx) {
          const int px = x + dx;
          const int py = y + dy;
          if (px < 0 || py < 0 || px >= size.width() || py >= size.height()) continue;
          found = in.pixel(ix + px, iy + py) == c;
        }
      }
      if (!found) return false;
    }
  }
  return true;
}

}  // namespace

// Frame k of one and of the other: the same size, each lit pixel of either with one of its
// colour within a pixel in the other, as many frames in both.
int SameFrames(const char* one, const char* other) {
  reach = 1;
  QImageReader a(one);
  QImageReader b(other);
  int frames = 0;
  for (QImage readA, readB; a.read(&readA);) {
    ++frames;
    if (!b.read(&readB)) {
      std::printf("%s has %d frames, %s more\n", other, frames - 1, one);
      return 1;
    }
    const QImage x = readA.convertToFormat(QImage::Format_RGB32);
    const QImage y = readB.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || !Covered(x, 0, 0, y, 0, 0, x.size()) ||
        !Covered(y, 0, 0, x, 0, 0, y.size())) {
      std::printf("frame %d differs by more than a pixel\n", frames);
      return 1;
    }
  }
  QImage more;
  if (frames == 0 || b.read(&more)) {
    std::printf("%s and %s do not have the same frames\n", one, other);
    return 1;
  }
  std::printf("%d frames alike within a pixel\n", frames);
  return 0;
}

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--frames") == 0) return SameFrames(argv[2], argv[3]);
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--near") == 0) {
    reach = 1;
    first = 2;
  }
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: panel_in_picture [--near] PICTURE FRAME...\n");
    return 2;
  }
  const char* const name = argv[first];
  const QImage picture = QImage(name).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) {
    std::fprintf(stderr, "panel_in_picture: cannot read %s\n", name);
    return 2;
  }
  int frames = 0;
  for (int i = first + 1; i < argc; ++i) {
    // A GIF's frames one by one, as its player shows them.
    QImageReader reader(argv[i]);
    for (QImage read; reader.read(&read);) {
      ++frames;
      const QImage frame = read.convertToFormat(QImage::Format_RGB32);
      const QSize size = frame.size();
      for (int y = 0; y + size.height() <= picture.height(); ++y) {
        for (int x = 0; x + size.width() <= picture.width(); ++x) {
          if (Covered(frame, 0, 0, picture, x, y, size) &&
              Covered(picture, x, y, frame, 0, 0, size)) {
            std::printf("%s frame %d at %d %d\n", argv[i], reader.currentImageNumber() + 1, x, y);
            return 0;
          }
        }
      }
    }
    if (frames == 0) {
      std::fprintf(stderr, "panel_in_picture: cannot read %s\n", argv[i]);
      return 2;
    }
  }
  std::printf("%s holds none of the %d frames\n", name, frames);
  return 1;
}
