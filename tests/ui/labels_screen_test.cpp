// The left part of the window as the X server shows it after many ticks, pixel for pixel
// against the picture the window gave before its value labels were made cheaper: the texts,
// their font, colour and place, and nothing left over from earlier, longer texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <cstdlib>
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
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QTest::qWait(200);
  }
  void TearDown() override {
    form_.reset();
    QLocale::setDefault(QLocale::c());
  }

  QImage LeftPart() const {
    const QPoint origin = form_->mapToGlobal(QPoint(0, 0));
    return form_->screen()
        ->grabWindow(0, origin.x(), origin.y(), kLeftPartWidth, form_->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  std::unique_ptr<TForm1> form_;
};

TEST_P(LabelsScreenTest, LeftPartAfterTicksIsPixelForPixelAsBefore) {
  form_->BitBtn2Click();
  form_->BitBtn2Click();  // stopped again: the timer adds no tick of its own
  for (int i = 0; i < kTicks; ++i) {
    form_->Timer1Timer();
    QApplication::processEvents();  // each tick's texts reach the screen
  }
  QTest::qWait(200);
  const QImage shown = LeftPart();
  const std::string name = std::string("left_part_") + GetParam().name + ".png";
  if (const char* out = std::getenv("TRIMBOL_WRITE_REFERENCE")) {
    ASSERT_TRUE(shown.save(QString::fromStdString(std::string(out) + "/" + name)));
    GTEST_SKIP() << "reference written";
  }
  const QImage reference =
      QImage(QString::fromStdString(std::string(TRIMBOL_UI_TEST_DATA) + "/" + name))
          .convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(reference.isNull()) << name;
  ASSERT_EQ(shown.size(), reference.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != reference.pixel(x, y) && differing++ == 0) first = {x, y};
    }
  }
  if (differing > 0 && std::getenv("TRIMBOL_SAVE_DIFFERENT") != nullptr) {
    shown.save(
        QString::fromStdString(std::string(std::getenv("TRIMBOL_SAVE_DIFFERENT")) + "/" + name));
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
