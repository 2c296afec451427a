// The left part of the window as the X server shows it after many ticks, each drawn over the
// last, pixel for pixel against a fresh window given the same ticks and drawn once at the end:
// nothing is left over from earlier, longer texts, and a text drawn over others is drawn as it
// is alone. (The texts, their font, colour and place are the design's: tests/ui/main_form_test.)
// Both pictures come from this build, so the fonts' and Qt's own antialiasing cannot differ.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <memory>
#include <string>

#include "ui/main_form.h"
#include "ui/panel_surface.h"

namespace trimbol {
namespace {

// The value labels' group box and everything left of the panel, menu bar included.
constexpr int kLeftPartWidth = 288;
constexpr int kTicks = 157;  // texts of many lengths on the way, each drawn over the last

struct LocaleCase {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
};

class LabelsScreenTest : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName().startsWith("wayland")) {
      GTEST_SKIP() << "a Wayland client cannot read the screen back";
    }
    QLocale::setDefault(QLocale(GetParam().language, GetParam().territory));
    // A steady text cursor: a blinking one would make the picture depend on the moment.
    QApplication::setCursorFlashTime(0);
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // The left part after the ticks; with drawEachTick false the window draws nothing from its
  // first tick to its last, then everything once.
  QImage LeftPartAfterTicks(bool drawEachTick) {
    auto form = std::make_unique<TForm1>();
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::qWait(200);
    form->BitBtn2Click();
    form->BitBtn2Click();  // stopped again: the timer adds no tick of its own
    for (int i = 0; i < kTicks; ++i) {
      form->Timer1Timer();
      // Each tick's texts reach the screen; otherwise only the last tick's, at the wait below.
      if (drawEachTick) QApplication::processEvents();
    }
    QTest::qWait(200);
    const QPoint origin = form->mapToGlobal(QPoint(0, 0));
    return form->screen()
        ->grabWindow(0, origin.x(), origin.y(), kLeftPartWidth, form->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
};

TEST_P(LabelsScreenTest, LeftPartAfterTicksIsPixelForPixelAsDrawnOnce) {
  const QImage shown = LeftPartAfterTicks(true);
  const QImage once = LeftPartAfterTicks(false);
  ASSERT_EQ(shown.size(), once.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != once.pixel(x, y) && differing++ == 0) first = {x, y};
    }
  }
  EXPECT_EQ(differing, 0) << "first at (" << first.x() << ", " << first.y() << ")";
}

INSTANTIATE_TEST_SUITE_P(Locales, LabelsScreenTest,
                         testing::Values(LocaleCase{"English", QLocale::English,
                                                    QLocale::UnitedStates},
                                         LocaleCase{"Russian", QLocale::Russian, QLocale::Russia}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace trimbol
