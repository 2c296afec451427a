// The room the labels' placing gives each text holds what Qt draws of it, in every font the
// pictures name, at the panel's size and a slide's, halo included.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <string>

#include "render/picture_labels.h"

namespace trimbol {
namespace {

TEST(LabelFontTest, EachTextsBoxHoldsItsGlyphsAndHalo) {
  const char* const texts[] = {"O",
                               "A",
                               "B",
                               "C",
                               "P1",
                               "P2",
                               "Fi = 0.0174532925",
                               "Psi = -3,14159265358979",
                               "Lt = -NAN",
                               "Tetta = 1E-5"};
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Arial"}) {
    for (const double size : {14.0, 29.0, 48.0}) {
      QFont font(QString::fromLatin1(family));
      font.setPixelSize(static_cast<int>(size));
      const QFontMetricsF metrics(font);
      const double halo = HaloPixels(size) / 2.0;
      for (const char* text : texts) {
        SCOPED_TRACE(std::string(family) + " " + std::to_string(size) + " " + text);
        const LabelBox box = TextBox({0.0, 0.0, text}, size);
        const QRectF ink = metrics.tightBoundingRect(QString::fromLatin1(text));
        EXPECT_LE(box.left, ink.left() - halo);
        EXPECT_GE(box.right, ink.right() + halo);
        EXPECT_LE(box.top, ink.top() - halo);
        EXPECT_GE(box.bottom, ink.bottom() + halo);
      }
    }
  }
}

}  // namespace
}  // namespace trimbol

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
