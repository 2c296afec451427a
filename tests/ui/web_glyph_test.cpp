// The web page's button picture is the window's: the committed PNG holds the same pixels,
// silver transparent. TRIMBOL_WRITE_WEB_GLYPH=file writes it anew.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "qt_test_main.h"
#include "ui/glyph.h"

namespace {

QImage WebGlyph() {
  QImage glyph = trimbol::StartGlyphImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb silver = glyph.pixel(0, 0);  // the picture's background, where no stroke is
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      if (glyph.pixel(x, y) == silver) glyph.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return glyph;
}

TEST(WebGlyphTest, TheCommittedPictureIsTheButtonsGlyph) {
  const QImage want = WebGlyph();
  if (const char* out = std::getenv("TRIMBOL_WRITE_WEB_GLYPH")) {
    ASSERT_TRUE(want.save(out));
  }
  const QImage got = QImage(TRIMBOL_WEB_GLYPH).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(got.isNull()) << TRIMBOL_WEB_GLYPH;
  EXPECT_EQ(got, want);
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsWithApplication<QGuiApplication>(argc, argv);
}
