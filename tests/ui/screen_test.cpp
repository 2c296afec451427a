// What the X server actually shows of the panel, read back from the screen. These tests run
// alone (no other window may cover this one).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "ui/main_form.h"
#include "ui/panel_surface.h"

namespace trimbol {
namespace {

// Reads single pixels of the panel back from the screen, so it checks what is displayed and not
// what the program believes it drew. Each test ticks the form by hand, waits for the display to
// catch up and samples points through PanelAt. Two tests need an OpenGL context and the third runs
// only without one, so some are skipped in any one environment.
class ScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName().startsWith("wayland")) {
      GTEST_SKIP() << "a Wayland client cannot read the screen back";
    }
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    QTest::qWait(200);
  }

  // The colour on screen at a point of the panel given in view units (-1..1, y up).
  QColor PanelAt(double vx, double vy) {
    const QWidget* panel = form_.findChild<QWidget*>("Panel1");
    // Maps -1..1 to pixels and turns y over, as widget rows count downwards. On the 737 by 649
    // panel (0.55, 0.55) becomes 1.55 / 2 * 737 = 571 and 0.45 / 2 * 649 = 146. A vx of 1 or a vy
    // of -1 would fall just outside the panel.
    const QPoint local(static_cast<int>((vx + 1) / 2 * panel->width()),
                       static_cast<int>((1 - vy) / 2 * panel->height()));
    const QPoint global = panel->mapToGlobal(local);
    // Window 0 is the whole screen, so a window lying over the panel is what gets read.
    return form_.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
  }

  TForm1 form_;
};

TEST_F(ScreenTest, PanelShowsItsOwnColourUntilTheFirstTick) {
  if (!form_.Surface()->HasContext()) GTEST_SKIP() << "no OpenGL here";
  EXPECT_EQ(PanelAt(0.55, 0.55), QColor(192, 220, 192));
  EXPECT_EQ(PanelAt(-0.5, 0.0), QColor(192, 220, 192)) << "no axis before the first tick";
  form_.BitBtn2Click();
  form_.Timer1Timer();
  // Stopped before the wait below, whose event loop would otherwise let the timer draw further
  // steps.
  form_.BitBtn2Click();
  QTest::qWait(100);
  EXPECT_EQ(PanelAt(0.55, 0.55), QColor(0, 0, 0)) << "an empty grid cell";
  EXPECT_EQ(PanelAt(-0.55, 0.0).red(), 191) << "the x axis";
}

TEST_F(ScreenTest, UncoveredPanelShowsTheLastFrameAgain) {
  if (!form_.Surface()->HasContext()) GTEST_SKIP() << "no OpenGL here";
  form_.BitBtn2Click();
  for (int i = 0; i < 3; ++i) form_.Timer1Timer();
  form_.BitBtn2Click();
  const int step = form_.State().StepCounter;
  QWidget cover;
  cover.setGeometry(form_.geometry());
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  QTest::qWait(100);
  cover.hide();
  QTest::qWait(200);
  EXPECT_EQ(PanelAt(0.55, 0.55), QColor(0, 0, 0));
  EXPECT_EQ(PanelAt(-0.55, 0.0).red(), 191);
  EXPECT_EQ(form_.State().StepCounter, step) << "uncovering draws no new step";
}

// Run with QT_XCB_GL_INTEGRATION=none: neither GLX nor EGL.
TEST_F(ScreenTest, WithoutOpenGLThePanelKeepsItsColourAndTheWindowWorks) {
  if (form_.Surface()->HasContext()) GTEST_SKIP() << "OpenGL works here";
  const QColor moneyGreen(192, 220, 192);
  EXPECT_EQ(PanelAt(0.55, 0.55), moneyGreen);
  form_.BitBtn2Click();
  for (int i = 0; i < 3; ++i) form_.Timer1Timer();
  // Exact because no event loop has run since the start. The form is not stopped here, so its
  // timer goes on ticking through the waits below.
  EXPECT_EQ(form_.State().StepCounter, 3) << "the ticks run on";
  EXPECT_TRUE(form_.findChild<QLabel*>("Label29")->isVisible());
  QWidget cover;
  cover.setGeometry(form_.geometry());
  cover.setAutoFillBackground(true);
  QPalette palette = cover.palette();
  palette.setColor(QPalette::Window, Qt::red);
  cover.setPalette(palette);
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  QTest::qWait(100);
  // Without proof that the red cover was really displayed, the green found later could simply be
  // pixels that were never covered.
  ASSERT_EQ(PanelAt(0.55, 0.55), QColor(Qt::red)) << "the cover is on screen";
  cover.hide();
  QTest::qWait(200);
  for (const auto& [x, y] : {std::pair{0.55, 0.55}, {-0.55, 0.0}, {0.0, -0.9}}) {
    EXPECT_EQ(PanelAt(x, y), moneyGreen) << "uncovered at " << x << ", " << y;
  }
}

}  // namespace
}  // namespace trimbol
