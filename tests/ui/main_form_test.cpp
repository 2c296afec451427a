// The real window driven as a user drives it: clicks, typed keys, menu choices.
#include "ui/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "form/window_design.h"
#include "mechanism/parameters.h"

#include "mechanism/constants.h"
#include "mechanism/detail/animation_tick_with.h"
#include "mechanism/solve_step.h"
#include "mechanism/value_text.h"
#include "tests/ui/typing.h"
#include "ui/application.h"
#include "ui/integer_field.h"
#include "ui/panel_surface.h"

namespace trimbol {
namespace {

const QString kStart = QString::fromUtf8("Запустить");
const QString kStop = QString::fromUtf8("Остановить работу");
// The expected text in Russian, whatever the locale of the run: a TForm1 built without a language
// shows Russian under both locale cases.
std::string Russian(texts::TextId id) {
  return texts::TextOf(id, texts::Language::Russian);
}

using testing_input::Type;

// A locale to run the whole suite under. The separator is the decimal sign that values are shown
// with and the one a field accepts from the keyboard.
struct LocaleCase {
  QLocale::Language language;
  QLocale::Territory territory;
  const char* separator;
};

// GoogleTest finds this by argument lookup and prints the separator in its messages instead of the
// raw bytes of the struct.
void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.separator;
}

// Builds a new window for each test and locale, so steps, edits and captions never carry over.
// Tests that need an exact step number call Timer1Timer themselves; those about real timing wait
// on the event loop.
class MainFormTest : public testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    // The default locale has to be in place before the window is constructed, since widgets take
    // up their locale when they are made.
    QLocale::setDefault(QLocale(GetParam().language, GetParam().territory));
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // A compositor may show the panel's own surface a little after the window.
    if (form_->Surface()->HasContext()) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Surface()));
    }
  }
  void TearDown() override {
    // The window goes first, so that it lives its whole life under one locale; only then is the
    // default put back for later tests.
    form_.reset();
    QLocale::setDefault(QLocale::c());
  }

  template <typename T>
  T* Find(const char* name) const {
    // A wrong name is reported here, with the name, but null still goes back to the caller:
    // GoogleTest's ASSERT macros return without a value, so they cannot stand in this function.
    T* found = form_->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QLabel* Label(const char* name) const { return Find<QLabel>(name); }
  IntegerField* Field(const char* name) const { return Find<IntegerField>(name); }
  QPushButton* Button() const { return Find<QPushButton>("BitBtn2"); }
  QAction* Action(const char* name) const { return Find<QAction>(name); }
  void ClickStart() const { QTest::mouseClick(Button(), Qt::LeftButton); }

  // The texts a tick at step n of the design values shows, in this locale's form.
  std::string Expected(ValueLabel label, int n) const {
    // Solved afresh from the design parameters, not read from the window. The result therefore
    // matches a label only while the fields hold their design values, or for a value that the
    // edited field does not affect.
    const StepResult r = SolveStep(DesignParameters(), n, kPsiStar);
    return std::string(FormatValue(tick_detail::ValueOf(r, label), GetParam().separator));
  }
  std::string Shown(ValueLabel label) const {
    return Label(form::Design(label).id)->text().toStdString();
  }
  // Every value's label, in the design's order, named by its value.
  void ExpectValueLabelsVisible(bool visible) const {
    for (const form::ValueDesign& d : form::kValueDesigns) {
      EXPECT_EQ(Label(d.id)->isVisible(), visible) << Value(d.value).name << " " << d.id;
    }
  }

  // Held by pointer because the window may be built only after SetUp has chosen the locale, and
  // must be destroyed before TearDown restores it.
  std::unique_ptr<TForm1> form_;
};

TEST_P(MainFormTest, StartsStoppedWithDesignValuesAndHiddenValueLabels) {
  EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("Мой тримбол"));
  EXPECT_EQ(Button()->text(), kStart);
  EXPECT_FALSE(form_->IsRunning());
  EXPECT_EQ(form_->State().StepCounter, 0);
  EXPECT_EQ(form_->State().ViewScale, kDesignViewScale);
  for (const form::ValueDesign& d : form::kValueDesigns) {
    EXPECT_TRUE(Label(d.captionId)->isVisible()) << Value(d.value).name << " " << d.captionId;
  }
  ExpectValueLabelsVisible(false);
  EXPECT_FALSE(Field("SpinEdit26")->isVisible());
  const std::pair<const char*, const char*> values[] = {
      {"SpinEdit18", "1"}, {"SpinEdit19", "4"}, {"SpinEdit20", "4"}, {"SpinEdit21", "2"},
      {"SpinEdit22", "3"}, {"SpinEdit23", "0"}, {"SpinEdit24", "2"}, {"SpinEdit25", "0"}};
  for (const auto& [name, text] : values) EXPECT_EQ(Field(name)->Text(), text) << name;
  // A null image tells "never drawn" from a frame that was drawn black.
  EXPECT_TRUE(form_->Surface()->GrabFramebuffer().isNull()) << "no frame before the first tick";
}

// The numbers are written out here on purpose, not taken from the design tables, so a change in
// those tables shows up as a failure.
TEST_P(MainFormTest, WindowHasTheDesignLayoutAndCannotBeResized) {
  EXPECT_EQ(form_->centralWidget()->size(), QSize(1025, 649));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  // The panel fills the client area to its right and bottom edges: 288 + 737 = 1025 wide and 649
  // high.
  EXPECT_EQ(Find<QWidget>("Panel1")->geometry(), QRect(288, 0, 737, 649));
  EXPECT_EQ(Find<QWidget>("GroupBox3")->geometry(), QRect(0, 16, 281, 233));
  EXPECT_EQ(Find<QWidget>("GroupBox4")->geometry(), QRect(0, 360, 281, 265));
  EXPECT_EQ(Button()->geometry(), QRect(32, 288, 201, 33));
  // Qt gives positions relative to the parent, so this one counts from the corner of its group
  // box, not of the window.
  EXPECT_EQ(Field("SpinEdit25")->geometry(), QRect(184, 176, 49, 26));
  EXPECT_EQ(Label("Label36")->pos(), QPoint(104, 192));
  const QTimer* timer = Find<QTimer>("Timer1");
  EXPECT_EQ(timer->interval(), 16);
  // Qt's default coarse timers may drift by about five per cent, which would show in the crank's
  // pace at so short an interval.
  EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
}

// Whatever the design says, the window shows: a change there is a change here.
TEST_P(MainFormTest, EveryComponentIsAsTheDesignHasIt) {
  // Checks the font that was asked for, not the one the system found: only the first family of the
  // list is compared, so the test passes on machines without that font.
  const auto expectFont = [](const QWidget* widget, const form::FontStyle& style) {
    EXPECT_EQ(widget->font().pixelSize(), style.pixels) << widget->objectName().toStdString();
    EXPECT_EQ(widget->font().bold(), style.bold) << widget->objectName().toStdString();
    EXPECT_EQ(widget->font().italic(), style.italic) << widget->objectName().toStdString();
    EXPECT_EQ(widget->font().families().first().toStdString(), form::kFontFamilies[0]);
  };
  const auto rgb = [](const form::Colour& c) { return QColor(c.red, c.green, c.blue); };
  EXPECT_EQ(form_->objectName().toStdString(), form::kFormId);
  EXPECT_EQ(form_->windowTitle().toStdString(), Russian(form::kTitle));
  // The application's name is global to the process and not part of the window, so it is set here
  // before it is read.
  DescribeApplication(texts::Language::Russian);
  EXPECT_EQ(QApplication::applicationName().toStdString(), Russian(form::kApplicationTitle));
  EXPECT_EQ(form_->palette().color(QPalette::Window), rgb(form::kMoneyGreen));
  expectFont(form_.get(), form::kWindowFont);
  EXPECT_EQ(Find<QWidget>(form::kClientId)->size(), QSize(form::kClientWidth, form::kClientHeight));
  const form::Rect& panel = form::kPanel1.rect;
  EXPECT_EQ(Find<QWidget>(form::kPanel1.id)->geometry(),
            QRect(panel.x, panel.y, panel.width, panel.height));
  for (const form::BoxDesign& box : {form::kGroupBox3, form::kGroupBox4}) {
    const auto* widget = Find<QGroupBox>(box.id);
    EXPECT_EQ(widget->geometry(), QRect(box.rect.x, box.rect.y, box.rect.width, box.rect.height));
    EXPECT_EQ(widget->title().toStdString(), Russian(box.caption));
    EXPECT_EQ(widget->palette().color(QPalette::WindowText), rgb(form::kNavy));
    expectFont(widget, form::kBoxCaptionFont);
  }
  const form::Rect& button = form::kBitBtn2.rect;
  EXPECT_EQ(Button()->geometry(), QRect(button.x, button.y, button.width, button.height));
  EXPECT_EQ(Button()->text().toStdString(), Russian(form::kBitBtn2.startCaption));
  EXPECT_EQ(Button()->palette().color(QPalette::ButtonText), rgb(form::kNavy));
  expectFont(Button(), form::kButtonFont);
  EXPECT_EQ(Find<QTimer>(form::kTimerId)->interval(), kTickMilliseconds);

  for (const form::FieldDesign& d : form::kFieldDesigns) {
    IntegerField* field = Field(d.id);
    EXPECT_EQ(field->geometry(), QRect(d.x, d.y, form::kFieldWidth, form::kFieldHeight));
    EXPECT_EQ(field->Text().toStdString(), std::to_string(Parameter(d.field).designValue));
    expectFont(field, form::kFieldFont);
    // The parent is checked as well as the geometry, because the same coordinates in another box
    // would put the field elsewhere in the window.
    EXPECT_EQ(field->parentWidget()->objectName().toStdString(), form::kGroupBox3.id);
    QLabel* caption = Label(d.captionId);
    EXPECT_EQ(caption->pos(), QPoint(d.captionX, d.captionY));
    EXPECT_EQ(caption->text().toStdString(), form::FieldCaption(d.field));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), rgb(form::kBlack));
    expectFont(caption, form::kCaptionFont);
  }
  for (const form::ValueDesign& d : form::kValueDesigns) {
    QLabel* caption = Label(d.captionId);
    // A caption and its value share one y in the design, so they cannot end up on different rows;
    // only their x differs.
    EXPECT_EQ(caption->pos(), QPoint(d.captionX, d.y));
    EXPECT_EQ(caption->text().toStdString(), form::ValueCaption(d.value));
    expectFont(caption, form::kCaptionFont);
    QLabel* value = Label(d.id);
    EXPECT_EQ(value->pos(), QPoint(d.x, d.y));
    EXPECT_EQ(value->text().toStdString(), form::ValueStartText(d.value));
    EXPECT_EQ(value->parentWidget()->objectName().toStdString(), form::kGroupBox4.id);
    expectFont(value, form::kValueFont);
  }
  EXPECT_EQ(Field(form::kSpinEdit26.id)->pos(), QPoint(form::kSpinEdit26.x, form::kSpinEdit26.y));

  const auto* bar = Find<QMenuBar>(form::kMenuBarId);
  std::vector<const QAction*> onBar;
  for (const QAction* action : bar->actions()) onBar.push_back(action);
  // Counts the bar's items met so far. Items without a parent must come in the design table in the
  // same order as on the bar, while items inside a submenu are checked for membership only.
  std::size_t next = 0;
  for (const form::MenuItem& item : form::kMenu) {
    const QAction* action = Action(item.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), Russian(item.caption));
    EXPECT_EQ(action->menu() != nullptr, item.kind == form::MenuKind::Submenu) << item.id;
    if (item.parent == nullptr) {
      // Stops before onBar is indexed past its end when the design has more top-level items than
      // the bar.
      ASSERT_LT(next, onBar.size());
      EXPECT_EQ(onBar[next++], action) << item.id << " is in its place on the bar";
    } else {
      const QMenu* parent = Action(item.parent)->menu();
      ASSERT_NE(parent, nullptr);
      EXPECT_TRUE(parent->actions().contains(action)) << item.id;
    }
  }
  // The loop alone would miss an extra item at the end of the bar; this count catches it.
  EXPECT_EQ(next, onBar.size());
}

TEST_P(MainFormTest, ButtonTogglesCaptionAndShowsValueLabels) {
  ClickStart();
  EXPECT_EQ(Button()->text(), kStop);
  EXPECT_TRUE(form_->IsRunning());
  ExpectValueLabelsVisible(true);
  EXPECT_EQ(Label("Label29")->text(), "Fi");  // design text until the first tick
  EXPECT_EQ(Label("Label36")->text(), "Tetta");
  ClickStart();
  EXPECT_EQ(Button()->text(), kStart);
  EXPECT_FALSE(form_->IsRunning());
  // Stopping hides nothing: once the first start has shown the value labels, they stay.
  ExpectValueLabelsVisible(true);
}

TEST_P(MainFormTest, FirstTickShowsStepOneInTheLocalesForm) {
  ClickStart();
  const long long presented = form_->Surface()->FramesPresented();
  // Called directly instead of waiting for the timer, so that exactly one step is taken and its
  // number is known.
  form_->Timer1Timer();
  EXPECT_EQ(form_->State().StepCounter, 1);
  // One step turns the crank by one degree: pi / 180 = 0.0174532925 rad to ten decimals.
  EXPECT_EQ(Shown(ValueLabel::Fi), std::string("0") + GetParam().separator + "0174532925");
  for (const ValueLabel label : kValueLabels) {
    EXPECT_EQ(Shown(label), Expected(label, 1)) << Value(label).name;
  }
  // One tick presents exactly one frame, no more and no fewer.
  EXPECT_EQ(form_->Surface()->FramesPresented(), presented + 1);
}

TEST_P(MainFormTest, RunningTimerTicksAndDraws) {
  ClickStart();
  QSignalSpy frames(form_.get(), &TForm1::FrameDrawn);
  ASSERT_TRUE(frames.wait(1000));
  EXPECT_GE(form_->State().StepCounter, 1);
  // The expected text is solved for the counter as it stands now, since more than one tick may
  // have passed during the wait.
  EXPECT_EQ(Shown(ValueLabel::Lt), Expected(ValueLabel::Lt, form_->State().StepCounter));
  ClickStart();
  const int counter = form_->State().StepCounter;
  frames.clear();
  // About six timer intervals of 16 ms, long enough for a timer left running to show itself.
  QTest::qWait(100);
  EXPECT_EQ(form_->State().StepCounter, counter) << "no tick while stopped";
  EXPECT_EQ(frames.count(), 0) << "no new frame while stopped";
}

TEST_P(MainFormTest, EditWhileRunningRestartsTheRevolution) {
  ClickStart();
  for (int i = 0; i < 5; ++i) form_->Timer1Timer();
  QTest::keyClicks(Field("SpinEdit18"), "2");  // L1 "1" -> "12"
  // The edit itself puts the counter back to 0 without stopping the crank, so the next tick is
  // step 1 and not step 6.
  EXPECT_EQ(form_->State().StepCounter, 0);
  form_->Timer1Timer();
  EXPECT_EQ(form_->State().StepCounter, 1);
  EXPECT_EQ(Shown(ValueLabel::Fi), std::string("0") + GetParam().separator + "0174532925");
  EXPECT_EQ(form_->State().L1, 12.0);
}

TEST_P(MainFormTest, StopKeepsTheStepAndEditWhileStoppedStartsAtStepOne) {
  ClickStart();
  for (int i = 0; i < 7; ++i) form_->Timer1Timer();
  ClickStart();
  ClickStart();
  form_->Timer1Timer();
  // Seven ticks, a stop and a start, then one more tick: a stop alone does not reset the counter,
  // only an edit does.
  EXPECT_EQ(form_->State().StepCounter, 8) << "start continues the revolution";
  ClickStart();

  QTest::keyClick(Field("SpinEdit21"), Qt::Key_Up);  // L4 2 -> 3
  EXPECT_EQ(Field("SpinEdit21")->Text(), "3");
  EXPECT_EQ(form_->State().StepCounter, 0);
  // The counter is already 0, but the label keeps step 8's text: labels are rewritten by a tick,
  // not by an edit.
  EXPECT_EQ(Shown(ValueLabel::Fi), Expected(ValueLabel::Fi, 8)) << "nothing visible changes";
  ClickStart();
  form_->Timer1Timer();
  EXPECT_EQ(form_->State().StepCounter, 1);
  // Expected solves with the design's L4 = 2 while the field now holds 3. The texts still agree
  // because Fi follows from the step alone; other values could not be compared this way.
  EXPECT_EQ(Shown(ValueLabel::Fi), Expected(ValueLabel::Fi, 1));
}

TEST_P(MainFormTest, FieldRefusesOtherCharactersWithABeep) {
  IntegerField* field = Field("SpinEdit22");
  field->selectAll();
  QTest::keyClicks(field, "-12");
  ASSERT_EQ(field->Text(), "-12");
  QSignalSpy refused(field, &IntegerField::KeyRefused);
  // The decimal sign of the other locale is refused like a letter, so each locale case tests the
  // opposite character.
  const QString other = QString(GetParam().separator) == "," ? "." : ",";
  Type(field, QString::fromUtf8("a e$") + other + QString::fromUtf8("ж"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->Text(), "-12");
  // Four characters of "a e$" (the space counts), the other separator, the Cyrillic letter and
  // Return make seven refusals.
  EXPECT_EQ(refused.count(), 7);

  QTest::keyClicks(field, QString("+") + GetParam().separator + "5");
  // Keys are judged one by one and not by the number they form, so "-12+.5" can be typed although
  // it is no integer. The count staying at 7 shows that none of these keys was refused.
  EXPECT_EQ(field->Text(), QString("-12+") + GetParam().separator + "5");
  EXPECT_EQ(refused.count(), 7);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->Text(), QString("-12+") + GetParam().separator);
}

TEST_P(MainFormTest, InvalidTextStaysAsTypedAndReadsAsZero) {
  IntegerField* field = Field("SpinEdit18");
  field->selectAll();
  QTest::keyClicks(field, QString("1") + GetParam().separator + "5");
  Button()->setFocus();  // leaving the field corrects nothing
  EXPECT_EQ(field->Text(), QString("1") + GetParam().separator + "5");
  ClickStart();
  form_->Timer1Timer();
  // "1.5" is not an integer, so the field reads as 0 and the tick goes on with L1 = 0 instead of
  // stopping with an error.
  EXPECT_EQ(form_->State().L1, 0.0);
  QTest::keyClick(field, Qt::Key_Up);  // steps from the value it reads as
  EXPECT_EQ(field->Text(), "1");
}

TEST_P(MainFormTest, SpinStepsByOneWithoutLimits) {
  IntegerField* field = Field("SpinEdit23");
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_Down);
  // From the design value 0, two steps down pass below zero: the field has no lower limit.
  EXPECT_EQ(field->Text(), "-2");
  QTest::keyClick(field, Qt::Key_PageUp);
  // Page Up is no larger step here; it leaves the text as it was.
  EXPECT_EQ(field->Text(), "-2");
  field->SetText("2147483647");
  field->stepBy(1);
  // The step wraps round in 32 bits: 2147483647 + 1 becomes -2147483648, with no clamp and no
  // error.
  EXPECT_EQ(field->Text(), "-2147483648");
  field->SetText("$FF");
  QTest::keyClick(field, Qt::Key_Up);
  // A leading "$" marks hexadecimal: $FF reads as 255, and one step up is written back in decimal
  // as 256. The "$" key is refused when typed, so such text comes only through SetText.
  EXPECT_EQ(field->Text(), "256");
}

TEST_P(MainFormTest, HiddenScaleFieldSetsTheViewScale) {
  Field("SpinEdit26")->SetText("20");
  // The scale changes with the text, before any tick. Text that is no number then gives 0, as in
  // the other fields.
  EXPECT_EQ(form_->State().ViewScale, 20);
  Field("SpinEdit26")->SetText("abc");
  EXPECT_EQ(form_->State().ViewScale, 0);
  ClickStart();
  form_->Timer1Timer();  // a zero scale draws non-finite points and the tick goes on
  form_->Timer1Timer();
  EXPECT_EQ(form_->State().StepCounter, 2);
}

TEST_P(MainFormTest, HelpItemsDoNothing) {
  // One tick first, so that the counter and the labels hold something a stray reset would visibly
  // change.
  ClickStart();
  form_->Timer1Timer();
  ClickStart();
  // Counting top-level widgets also catches a help window that is not modal, which the check of
  // the active modal widget would miss.
  const auto windowsBefore = QApplication::topLevelWidgets().size();
  const std::string fi = Shown(ValueLabel::Fi);
  const int counter = form_->State().StepCounter;
  Action("N3")->trigger();
  Action("N4")->trigger();
  // Lets queued events run, so a window opened with a delay would be counted too.
  QTest::qWait(50);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->IsRunning());
  EXPECT_EQ(Button()->text(), kStart);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(form_->State().StepCounter, counter);
  EXPECT_EQ(Shown(ValueLabel::Fi), fi);
}

// Exit is chosen while the crank is running, so closing must not depend on a stop first.
TEST_P(MainFormTest, ExitClosesTheWindow) {
  ClickStart();
  Action("N1")->trigger();
  EXPECT_FALSE(form_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Locales, MainFormTest,
                         testing::Values(LocaleCase{QLocale::English, QLocale::UnitedStates, "."},
                                         LocaleCase{QLocale::Russian, QLocale::Russia, ","}),
                         [](const testing::TestParamInfo<LocaleCase>& row) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the separator itself cannot serve as one.
                           return std::string(row.param.separator) == "," ? "Russian" : "English";
                         });

// Each language in the same window: its texts in every control, the window's size the same,
// and every text within its control (a box's caption within the box, the button's two captions
// within the button, the menu within the bar).
TEST(WindowLanguagesTest, EveryLanguageFitsTheSameWindow) {
  // Empty until the first language has been shown; that window's size becomes the measure for the
  // rest, so no size is written down here.
  std::optional<QSize> size;
  for (const texts::LanguageInfo& info : texts::kLanguages) {
    // Adds the language's code to any failure below, as the checks themselves do not name it.
    SCOPED_TRACE(info.code);
    TForm1 form(info.language);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto text = [&](texts::TextId id) {
      return QString::fromUtf8(texts::TextOf(id, info.language));
    };
    EXPECT_EQ(form.Language(), info.language);
    EXPECT_EQ(form.windowTitle(), text(form::kTitle));
    if (size) {
      EXPECT_EQ(form.size(), *size);
    } else {
      size = form.size();
    }
    for (const form::BoxDesign& box : {form::kGroupBox3, form::kGroupBox4}) {
      const auto* widget = form.findChild<QGroupBox*>(box.id);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->title(), text(box.caption));
      // A group box's minimum size hint takes in its title, so a hint no wider than the box means
      // that the caption is not cut off.
      EXPECT_LE(widget->minimumSizeHint().width(), widget->width()) << box.id;
    }
    auto* button = form.findChild<QPushButton*>(form::kBitBtn2.id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), text(form::kBitBtn2.startCaption));
    // The captions are set on the button directly, so the longer of the two is measured without
    // starting the crank.
    for (const texts::TextId caption : {form::kBitBtn2.startCaption, form::kBitBtn2.stopCaption}) {
      button->setText(text(caption));
      EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    }
    for (const form::MenuItem& item : form::kMenu) {
      const auto* action = form.findChild<QAction*>(item.id);
      ASSERT_NE(action, nullptr);
      EXPECT_EQ(action->text(), text(item.caption));
    }
    const auto* bar = form.findChild<QMenuBar*>(form::kMenuBarId);
    // The bar's hint is the width of all its items side by side; if it were wider than the window,
    // Qt would move the last ones into an overflow menu.
    EXPECT_LE(bar->sizeHint().width(), form.width());
  }
}

}  // namespace
}  // namespace trimbol
