// The pictures against the window: a PNG of trimbol-render is the panel's own framebuffer
// after the same ticks with the same field texts, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "ui/integer_field.h"
#include "ui/main_form.h"
#include "ui/panel_surface.h"

namespace trimbol {
namespace {

struct FieldText {
  const char* field;   // the window's field
  const char* option;  // trimbol-render's option
  const char* text;
};

struct PictureCase {
  const char* name;
  std::vector<FieldText> fields;
  int ticks;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

const PictureCase kCases[] = {
    {"StartValuesOneRevolution", {}, 360},
    // The first tick draws from the reference the fresh start holds.
    {"StartValuesFirstTick", {}, 1},
    {"LongerCrankPivotLeft", {{"SpinEdit18", "--L1", "2"}, {"SpinEdit22", "--a1", "-5"}}, 90},
    // The closure has no solution for most steps: non-finite points are left out.
    {"CannotBeAssembled", {{"SpinEdit18", "--L1", "9"}}, 45},
    {"HexadecimalAndInvalidTexts",
     {{"SpinEdit19", "--L2", "$5"}, {"SpinEdit25", "--b2", "1.5"}},
     200},
    {"HalfScale", {{"SpinEdit26", "--scale", "5"}}, 123},
    // A zero scale makes every scaled point non-finite: only the grid and the pivot at O.
    {"ZeroScale", {{"SpinEdit26", "--scale", "0"}}, 10},
};

class PictureTest : public testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    if (!form_.Surface()->HasContext()) GTEST_SKIP() << "no OpenGL context can be made here";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.Surface()));
    if (form_.Surface()->devicePixelRatio() != 1.0) GTEST_SKIP() << "pictures are at 100%";
    char dirTemplate[] = "/tmp/trimbol-picture-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir_ = dirTemplate;
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  TForm1 form_;
  std::string dir_;
};

TEST_P(PictureTest, PngIsThePanelsFramebufferAfterTheSameTicks) {
  std::string options;
  for (const FieldText& f : GetParam().fields) {
    form_.findChild<IntegerField*>(f.field)->SetText(QString::fromUtf8(f.text));
    options += std::string(" ") + f.option + " '" + f.text + "'";
  }
  for (int i = 0; i < GetParam().ticks; ++i) form_.Timer1Timer();
  const QImage panel = form_.Surface()->GrabFramebuffer().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(panel.isNull());

  const std::string png = dir_ + "/frame.png";
  const testing_program::ProgramRun run = testing_program::RunCommand(
      testing_program::Quoted(TRIMBOL_RENDER_PROGRAM) + options + " --ticks " +
          std::to_string(GetParam().ticks) + " --output " + png,
      true);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const QImage picture = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), panel.size());

  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < panel.height(); ++y) {
    for (int x = 0; x < panel.width(); ++x) {
      if (panel.pixel(x, y) == picture.pixel(x, y)) continue;
      if (differing++ == 0) first = {x, y};
    }
  }
  EXPECT_EQ(differing, 0) << "first at (" << first.x() << ", " << first.y() << ")";
  // Not a blank pair: the frame has its white links.
  EXPECT_GT(picture.pixelColor(368, 324).value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureTest, testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace trimbol
