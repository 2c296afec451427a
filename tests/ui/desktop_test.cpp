// The window on real desktops: requests to maximise or resize it, its pace, where it opens.
// The same cases run on X11 (with and without a window manager, small and scaled screens)
// and on Wayland.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>

#include "ui/desktop_fit.h"
#include "ui/main_form.h"

namespace trimbol {
namespace {

bool OnWayland() {
  return QGuiApplication::platformName().startsWith("wayland");
}

class DesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    designSize_ = form_.size();
  }

  // Waits until the window is back in the normal state at its design size, fixed again.
  bool SettlesAtDesignSize() {
    return QTest::qWaitFor(
        [&] {
          return form_.windowState() == Qt::WindowNoState && form_.size() == designSize_ &&
                 form_.windowHandle()->windowStates() == Qt::WindowNoState &&
                 form_.minimumSize() == designSize_ && form_.maximumSize() == designSize_;
        },
        3000);
  }

  TForm1 form_;
  QSize designSize_;
};

TEST_F(DesktopTest, OffersNeitherMaximiseNorResize) {
  EXPECT_FALSE(form_.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form_.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(form_.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form_.minimumSize(), designSize_);
  EXPECT_EQ(form_.maximumSize(), designSize_);
  EXPECT_EQ(form_.windowHandle()->minimumSize(), form_.windowHandle()->maximumSize());
}

struct SizeRequest {
  const char* name;
  std::function<void(TForm1&)> request;
};

void PrintTo(const SizeRequest& r, std::ostream* os) {
  *os << r.name;
}

class SizeRequestTest : public DesktopTest, public testing::WithParamInterface<SizeRequest> {};

// On Wayland a maximised window that keeps another size is a protocol error that ends the
// program: surviving the request is the first half of the test.
TEST_P(SizeRequestTest, IsRefusedAndTheWindowKeepsItsSizeAndWorks) {
  // Qt's Wayland title bar repaints as soon as the state changes, before the program has
  // had a chance to answer: the window's next commit must already fit the new state.
  QObject::connect(form_.windowHandle(), &QWindow::windowStateChanged, &form_,
                   [&](Qt::WindowState s) {
                     if (s != Qt::WindowNoState) form_.repaint();
                   });
  form_.BitBtn2Click();
  QSignalSpy frames(&form_, &TForm1::FrameDrawn);
  GetParam().request(form_);
  EXPECT_TRUE(SettlesAtDesignSize())
      << "state " << form_.windowState() << ", size " << form_.width() << "x" << form_.height();
  EXPECT_EQ(form_.centralWidget()->geometry().size(), QSize(1025, 649));
  // Repeated, as a user clicking the button again and again.
  GetParam().request(form_);
  EXPECT_TRUE(SettlesAtDesignSize());
  frames.clear();
  EXPECT_TRUE(frames.wait(1000)) << "the crank still turns";
  EXPECT_TRUE(form_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SizeRequestTest,
    testing::Values(
        // What Qt's own Wayland title bar does on a click of its maximise button.
        SizeRequest{"TitleBarMaximise",
                    [](TForm1& f) { f.windowHandle()->setWindowStates(Qt::WindowMaximized); }},
        SizeRequest{"ShowMaximized", [](TForm1& f) { f.showMaximized(); }},
        SizeRequest{"ShowFullScreen", [](TForm1& f) { f.showFullScreen(); }},
        SizeRequest{"ResizeWidget", [](TForm1& f) { f.resize(1400, 1000); }},
        SizeRequest{"ResizeNativeWindow", [](TForm1& f) { f.windowHandle()->resize(1400, 1000); }},
        SizeRequest{"ShrinkNativeWindow", [](TForm1& f) { f.windowHandle()->resize(300, 200); }}),
    [](const testing::TestParamInfo<SizeRequest>& row) { return std::string(row.param.name); });

// The timer paces the crank: 62.5 steps a second wherever the window runs, however slowly
// the display takes frames.
TEST_F(DesktopTest, CrankTurnsAtTheTimersPace) {
  constexpr int kSeconds = 3;
  QSignalSpy frames(&form_, &TForm1::FrameDrawn);
  QElapsedTimer clock;
  form_.BitBtn2Click();
  clock.start();
  QTest::qWait(kSeconds * 1000);
  const double perSecond = frames.count() * 1000.0 / static_cast<double>(clock.elapsed());
  form_.BitBtn2Click();
  const double design = 1000.0 / static_cast<double>(kTickInterval.count());
  EXPECT_GE(perSecond, 0.9 * design)
      << "steps a second on " << qPrintable(QGuiApplication::platformName());
  EXPECT_LE(perSecond, 1.01 * design);
}

TEST_F(DesktopTest, OpensInsideTheScreenCentredWhereItFits) {
  if (OnWayland()) GTEST_SKIP() << "a Wayland client neither chooses nor learns its position";
  // A window manager adds its frame after the window is mapped.
  QTest::qWait(300);
  const QRect available = form_.screen()->availableGeometry();
  const QRect frame = form_.frameGeometry();
  const QMargins margins(
      form_.geometry().left() - frame.left(), form_.geometry().top() - frame.top(),
      frame.right() - form_.geometry().right(), frame.bottom() - form_.geometry().bottom());
  if (frame.width() <= available.width()) {
    EXPECT_NEAR(frame.center().x(), available.center().x(), 1 + margins.left() + margins.right());
  } else {
    EXPECT_EQ(frame.left(), available.left());
  }
  if (frame.height() <= available.height()) {
    EXPECT_NEAR(frame.center().y(), available.center().y(), 1 + margins.top() + margins.bottom());
  } else {
    EXPECT_EQ(frame.top(), available.top());
  }
  const QMenuBar* bar = form_.menuBar();
  const QRect exit = bar->actionGeometry(form_.findChild<QAction*>("N1"));
  EXPECT_TRUE(available.contains(bar->mapToGlobal(exit.center()))) << "\"Выход\" is reachable";
  EXPECT_TRUE(available.contains(frame.topLeft())) << "the title bar is reachable";
}

struct PlaceCase {
  const char* name;
  QRect available;
  QSize frame;
  QPoint expected;
};

TEST(PlaceFrameTest, CentresWhereItFitsAndKeepsTheTopLeftInside) {
  const PlaceCase cases[] = {
      {"fits", {0, 0, 1280, 1024}, {1031, 700}, {124, 162}},
      {"too wide and tall", {0, 0, 800, 600}, {1031, 700}, {0, 0}},
      {"too tall only", {0, 0, 1200, 600}, {1031, 700}, {84, 0}},
      {"panel at the top", {0, 32, 800, 568}, {1031, 700}, {0, 32}},
      {"second screen", {1920, 0, 960, 540}, {1031, 700}, {1920, 0}},
      {"exact", {10, 20, 1031, 700}, {1031, 700}, {10, 20}},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(PlaceFrame(c.available, c.frame), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace trimbol
