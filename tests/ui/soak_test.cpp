// Monkey test: the real window, animating, under thousands of random user events. Seeded and
// bounded: TRIMBOL_SOAK_SEED and TRIMBOL_SOAK_EVENTS choose the run; the seed is printed.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "form/window_design.h"
#include "mechanism/constants.h"
#include "mechanism/detail/animation_tick_with.h"
#include "mechanism/field_text.h"
#include "mechanism/solve_step.h"
#include "mechanism/value_text.h"
#include "tests/ui/typing.h"
#include "ui/integer_field.h"
#include "ui/main_form.h"

namespace trimbol {
namespace {

// The order matters: the test's last part pairs entry i with entry i of its array of model values,
// so SpinEdit18 is checked against L1 and SpinEdit25 against b2.
const char* const kFieldNames[] = {"SpinEdit18", "SpinEdit19", "SpinEdit20", "SpinEdit21",
                                   "SpinEdit22", "SpinEdit23", "SpinEdit24", "SpinEdit25"};

// An unset or empty variable gives the fallback. Text without leading decimal digits gives 0, as
// strtoull does.
unsigned long long EnvNumber(const char* name, unsigned long long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// All choices come from one generator, so a seed repeats the same sequence of draws. When timer
// ticks fall between the events still depends on the machine. The form is held by reference and
// must outlive the monkey.
class Monkey {
 public:
  Monkey(TForm1& form, unsigned long long seed) : form_(form), random_(seed) {}

  // Gives 0 to n - 1; n must be at least 1, or the distribution's bounds would be reversed.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Draws 0 to maxLength code points. The QString can be longer in UTF-16 units, since the emoji
  // takes two.
  QString RandomText(int maxLength) {
    static const char32_t kPool[] = {
        U'0', U'1', U'7',  U'9', U'+', U'-', U',', U'.',      U'$',          U'x',  U'X',  U'F',
        U'a', U' ', U'\t', U'e', U'ж', U'Ё', U'€', U'\u066B', U'\U0001F600', U'\0', U'\n', U'\x7f'};
    QString text;
    const int length = Below(maxLength + 1);
    for (int i = 0; i < length; ++i) {
      const char32_t c = kPool[Below(static_cast<int>(std::size(kPool)))];
      // The explicit length of 1 lets the pool's NUL through as a character instead of ending the
      // text.
      text += QString::fromUcs4(&c, 1);
    }
    return text;
  }

  IntegerField* AnyField() {
    return form_.findChild<IntegerField*>(kFieldNames[Below(std::size(kFieldNames))]);
  }

  // Goes through the real clipboard and key shortcuts: Ctrl+A selects the old text, so that Ctrl+V
  // replaces it instead of adding to it.
  void Paste(IntegerField* field) {
    QString text;
    switch (Below(4)) {
      case 0:
        text = RandomText(40);
        break;
      case 1:
        // Between 1 and 20000 nines, mostly far beyond what an integer can hold.
        text = QString(Below(20000) + 1, QChar('9'));
        break;
      case 2: {
        const char* odd[] = {"$FFFFFFFF", "-2147483648", "2147483648", "0x", "  -0012", "1e9"};
        text = odd[Below(std::size(odd))];
        break;
      }
      default:
        // The default distribution runs from 0 to the largest int, so this branch gives no
        // negative numbers.
        text = QString::number(std::uniform_int_distribution<int>()(random_));
        break;
    }
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  }

  // One event out of twelve equal draws. Values 8 to 11 fall to the default, so a third of the
  // events only wait. The start button is clicked in 1/12 * 1/4 = 1/48 of them, about 62 times in
  // 3000.
  void Act() {
    switch (Below(12)) {
      case 0:  // rarely, so that the animation runs most of the time
        if (Below(4) == 0) {
          QTest::mouseClick(form_.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
        }
        break;
      case 1:
      case 2:
        testing_input::Type(AnyField(), RandomText(5));
        break;
      case 3: {
        const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Backspace, Qt::Key_Delete,
                                Qt::Key_Return, Qt::Key_PageUp, Qt::Key_Home,      Qt::Key_End};
        QTest::keyClick(AnyField(), keys[Below(std::size(keys))]);
        break;
      }
      case 4: {
        IntegerField* field = AnyField();  // the spin buttons at the field's right edge
        // Five pixels from the top or from the bottom edge, to hit the upper or the lower button.
        const int y = Below(2) == 0 ? 5 : field->height() - 5;
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 6, y));
        break;
      }
      case 5:
        Paste(AnyField());
        break;
      case 6: {
        // Repeated names are weights: N3 and N4 come up two times in five each, N1 once.
        const char* items[] = {"N3", "N4", "N3", "N4", "N1"};
        const char* item = items[Below(std::size(items))];
        form_.findChild<QAction*>(item)->trigger();
        // An action may leave the window hidden; it is shown again so that later events meet a
        // visible window.
        if (!form_.isVisible()) form_.show();
        break;
      }
      case 7:
        QTest::keyClick(&form_, Qt::Key_Tab);
        break;
      default:
        QTest::qWait(Below(12));
        break;  // lets the timer tick between events
    }
  }

 private:
  TForm1& form_;
  std::mt19937_64 random_;
};

TEST(SoakTest, WindowSurvivesRandomUseWhileAnimating) {
  const unsigned long long seed = EnvNumber(
      "TRIMBOL_SOAK_SEED",
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const unsigned long long events = EnvNumber("TRIMBOL_SOAK_EVENTS", 3000);
  std::printf("soak: seed %llu, %llu events (TRIMBOL_SOAK_SEED=%llu repeats this run)\n", seed,
              events, seed);
  // Puts the seed into the test's report as well, where the printed line may be lost.
  RecordProperty("seed", std::to_string(seed));

  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  long long frames = 0;
  // The animation is already started by the click above; frames are counted from here on.
  QObject::connect(&form, &TForm1::FrameDrawn, [&] { ++frames; });

  Monkey monkey(form, seed);
  for (unsigned long long i = 0; i < events; ++i) monkey.Act();
  std::printf("soak: %lld frames drawn\n", frames);
  EXPECT_GT(frames, 0);

  // Still responsive: a queued call runs promptly.
  bool answered = false;
  // A zero timer fires only when control returns to the event loop, so a loop stuck in some
  // handler would miss the two seconds.
  QTimer::singleShot(0, &form, [&] { answered = true; });
  QTRY_VERIFY_WITH_TIMEOUT(answered, 2000);

  // The labels match the model for whatever the fields hold now.
  if (form.IsRunning()) form.BitBtn2Click();
  // With the animation stopped, one tick by hand brings the state up to date with the fields'
  // final texts, and no later tick can change it during the checks.
  form.Timer1Timer();
  const MechanismState& s = form.State();
  const std::string separator = QLocale().decimalPoint().toStdString();
  // In the order of kFieldNames. The fields give whole numbers, so they are compared without a
  // tolerance.
  const double read[] = {s.L1, s.L2, s.L3, s.L4, s.a1, s.b1, s.a2, s.b2};
  for (std::size_t i = 0; i < std::size(kFieldNames); ++i) {
    const auto* field = form.findChild<IntegerField*>(kFieldNames[i]);
    EXPECT_EQ(read[i], ReadFieldInteger(field->Utf8())) << kFieldNames[i];
  }
  // The step is checked before it is used to solve again: it runs from 1 to kStepsPerRevolution,
  // not from 0.
  ASSERT_GE(s.StepCounter, 1);
  ASSERT_LE(s.StepCounter, kStepsPerRevolution);
  // Solves the same step afresh from the state, so each label is compared with a separately
  // computed value, formatted with the locale's decimal separator.
  const StepResult r = SolveStep(s, s.StepCounter, kPsiStar);
  for (const form::ValueDesign& d : form::kValueDesigns) {
    EXPECT_EQ(form.findChild<QLabel*>(d.id)->text().toStdString(),
              std::string(FormatValue(tick_detail::ValueOf(r, d.value), separator)))
        << Value(d.value).name;
  }
}

}  // namespace
}  // namespace trimbol
