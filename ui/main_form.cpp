#include "ui/main_form.h"

#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "form/window_design.h"
#include "mechanism/parameters.h"
#include "render/scene.h"
#include "ui/desktop_fit.h"
#include "ui/glyph.h"
#include "ui/integer_field.h"
#include "ui/panel_surface.h"

namespace trimbol {
namespace {

using form::FieldDesign;
using form::kFieldDesigns;
using form::kValueDesigns;
using form::ValueDesign;

QColor ToQColor(form::Colour c) {
  return QColor(c.red, c.green, c.blue);
}
constexpr QRect ToQRect(form::Rect r) {
  return QRect(r.x, r.y, r.width, r.height);
}

const QColor kMoneyGreen = ToQColor(form::kMoneyGreen);
const QColor kNavy = ToQColor(form::kNavy);
constexpr QRect kPanel1Rect = ToQRect(form::kPanel1);
constexpr QRect kGroupBox3Rect = ToQRect(form::kGroupBox3);
constexpr QRect kGroupBox4Rect = ToQRect(form::kGroupBox4);
constexpr QRect kBitBtn2Rect = ToQRect(form::kBitBtn2);
constexpr QSize kFieldSize(form::kFieldWidth, form::kFieldHeight);

// A fixed-size window: no maximise button, on any desktop that reads the hints.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

QFont SansSerif(int pixels, bool bold, bool italic = false) {
  QFont font;
  QStringList families;
  for (const char* family : form::kFontFamilies) families << QString::fromUtf8(family);
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

void Fill(QWidget* widget, const QColor& colour) {
  SetColour(widget, QPalette::Window, colour);
  widget->setAutoFillBackground(true);
}

// Room past a text's advance for the overhang of its last glyph.
constexpr int kLabelSlack = 2;

QGroupBox* AddGroupBox(QWidget* parent, const char* name, const QRect& rect, const char* caption) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  box->setGeometry(rect);
  box->setFont(SansSerif(form::kControlFontPixels, true, true));
  SetColour(box, QPalette::WindowText, kNavy);
  Fill(box, kMoneyGreen);
  return box;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowFlags(kWindowFlags);
  setWindowTitle(QString::fromUtf8(form::kTitle));
  setFont(SansSerif(form::kWindowFontPixels, false));
  Fill(this, kMoneyGreen);

  const QLocale locale;
  decimalSeparator_ = locale.decimalPoint();
  separatorUtf8_ = decimalSeparator_.toStdString();

  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  client->setFixedSize(form::kClientWidth, form::kClientHeight);
  Fill(client, kMoneyGreen);
  setCentralWidget(client);

  panel1_ = new QWidget(client);
  panel1_->setObjectName("Panel1");
  panel1_->setGeometry(kPanel1Rect);
  Fill(panel1_, kMoneyGreen);
  surface_ = new PanelSurface;
  surface_->SetPanelColour(kMoneyGreen);
  surfaceContainer_ = QWidget::createWindowContainer(surface_, panel1_);
  surfaceContainer_->setObjectName("Panel1Surface");
  surfaceContainer_->setGeometry(0, 0, kPanel1Rect.width(), kPanel1Rect.height());

  BuildLengthsBox();
  BuildAnglesBox();

  bitBtn2_ = new QPushButton(QString::fromUtf8(form::kStartCaption), client);
  bitBtn2_->setObjectName("BitBtn2");
  bitBtn2_->setGeometry(kBitBtn2Rect);
  bitBtn2_->setFont(SansSerif(form::kControlFontPixels, true));
  SetColour(bitBtn2_, QPalette::ButtonText, kNavy);
  bitBtn2_->setIcon(StartGlyph());
  bitBtn2_->setIconSize(QSize(kGlyphSize, kGlyphSize));
  connect(bitBtn2_, &QPushButton::clicked, this, &TForm1::BitBtn2Click);

  // Tab order: the panel, the lengths box, the angles box, the button.
  QWidget* previous = surfaceContainer_;
  for (const FieldDesign& d : kFieldDesigns) {
    QWidget* next = fields_[static_cast<std::size_t>(d.field)];
    setTabOrder(previous, next);
    previous = next;
  }
  setTabOrder(previous, bitBtn2_);

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setTimerType(Qt::PreciseTimer);
  timer1_->setInterval(kTickInterval);
  connect(timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);

  BuildMenu();
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
}

void TForm1::FormCreate() {
  state_.StepCounter = 0;
  state_.Reference.A0.x = 0.0;
  state_.ViewScale = spinEdit26_->Value();
  surface_->CreateSurface();
  // Without OpenGL the native surface would show black and keep whatever covered it; the
  // panel under it shows its own colour and repaints itself.
  if (!surface_->HasContext()) surfaceContainer_->hide();
  adjustSize();
  sizeLock_ = new SizeLock(this, size());
  if (const QScreen* s = screen()) move(PlaceFrame(s->availableGeometry(), frameGeometry().size()));
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  sizeLock_->Watch();
}

void TForm1::FormDestroy() {
  surface_->DestroySurface();
}

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  QAction* n1 = bar->addAction(QString::fromUtf8(form::kExitCaption));
  n1->setObjectName("N1");
  connect(n1, &QAction::triggered, this, &TForm1::N1Click);
  QMenu* help = bar->addMenu(QString::fromUtf8(form::kHelpCaption));
  help->menuAction()->setObjectName("N2");
  help->addAction(QString::fromUtf8(form::kDescriptionCaption))->setObjectName("N3");
  bar->addAction(QString::fromUtf8(form::kAboutCaption))->setObjectName("N4");
}

QLabel* TForm1::AddLabel(QWidget* parent, const char* name, int x, int y, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setFont(SansSerif(form::kControlFontPixels, true));
  SetColour(label, QPalette::WindowText, Qt::black);
  label->move(x, y);
  label->adjustSize();
  return label;
}

IntegerField* TForm1::AddField(QWidget* parent, const char* name, int x, int y, int value) {
  auto* field = new IntegerField(value, decimalSeparator_, parent);
  field->setObjectName(name);
  field->setFont(SansSerif(form::kControlFontPixels, true));
  SetColour(field, QPalette::Text, Qt::black);
  field->setGeometry(QRect(QPoint(x, y), kFieldSize));
  return field;
}

void TForm1::BuildLengthsBox() {
  QGroupBox* box =
      AddGroupBox(centralWidget(), "GroupBox3", kGroupBox3Rect, form::kLengthsBoxCaption);
  for (const FieldDesign& d : kFieldDesigns) {
    const std::string caption = std::string(Parameter(d.field).name) + "=";
    AddLabel(box, d.label, d.labelX, d.labelY, QString::fromStdString(caption));
  }
  for (const FieldDesign& d : kFieldDesigns) {
    IntegerField* field = AddField(box, d.name, d.x, d.y, Parameter(d.field).designValue);
    fields_[static_cast<std::size_t>(d.field)] = field;
    connect(field, &IntegerField::TextChanged, this, &TForm1::ParameterFieldChange);
  }
}

void TForm1::BuildAnglesBox() {
  QGroupBox* box =
      AddGroupBox(centralWidget(), "GroupBox4", kGroupBox4Rect, form::kAnglesBoxCaption);
  for (std::size_t i = 0; i < std::size(kValueDesigns); ++i) {
    const ValueDesign& d = kValueDesigns[i];
    const std::string caption = std::string(kValues[i].name) + ":";
    AddLabel(box, d.caption, d.captionX, d.y, QString::fromStdString(caption));
  }
  for (std::size_t i = 0; i < std::size(kValueDesigns); ++i) {
    const ValueDesign& d = kValueDesigns[i];
    valueLabels_[i] =
        AddLabel(box, d.label, d.labelX, d.y, QString::fromStdString(std::string(kValues[i].name)));
    valueLabels_[i]->hide();
  }
  spinEdit26_ =
      AddField(box, "SpinEdit26", form::kSpinEdit26X, form::kSpinEdit26Y, kDesignViewScale);
  spinEdit26_->hide();
  connect(spinEdit26_, &IntegerField::TextChanged, this, &TForm1::SpinEdit26Change);
}

bool TForm1::IsRunning() const {
  return timer1_->isActive();
}

void TForm1::BitBtn2Click() {
  if (timer1_->isActive()) {
    timer1_->stop();
    bitBtn2_->setText(QString::fromUtf8(form::kStartCaption));
    return;
  }
  timer1_->start();
  bitBtn2_->setText(QString::fromUtf8(form::kStopCaption));
  for (QLabel* label : valueLabels_) {
    if (!label->isVisible()) MakeOpaque(label);
    label->show();
  }
}

// Where the box paints one flat colour under the label's place, as far right as the label may
// grow, the label fills itself with that colour and takes the whole place: a new text then
// repaints the label alone, never the box beneath it, needs no measuring, and a shorter text
// leaves nothing of a longer one. The colour is read from the box's own drawing, so whatever
// the style paints inside a box is kept; where it is not flat the label stays transparent.
void TForm1::MakeOpaque(QLabel* label) {
  QWidget* box = label->parentWidget();
  const QRect place(label->x(), label->y(), box->contentsRect().right() + 1 - label->x(),
                    label->height());
  const QImage drawn = box->grab(place).toImage();
  if (drawn.isNull()) return;
  const QRgb colour = drawn.pixel(0, 0);
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) != colour) return;
    }
  }
  Fill(label, QColor(colour));
  label->resize(place.size());
}

void TForm1::N1Click() {
  close();
}

void TForm1::ParameterFieldChange() {
  state_.ResetStep();
}

void TForm1::SpinEdit26Change() {
  state_.ViewScale = spinEdit26_->Value();
}

void TForm1::Timer1Timer() {
  const DrawnPose pose = AnimationTick(state_, *this, separatorUtf8_);
  surface_->RenderFrame(state_, pose);
  emit FrameDrawn();
}

std::string_view TForm1::FieldText(ParameterField field) const {
  return fields_[static_cast<std::size_t>(field)]->Utf8();
}

void TForm1::SetLabelText(ValueLabel label, std::string_view text) {
  QLabel* target = valueLabels_[static_cast<std::size_t>(label)];
  const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (value == target->text()) return;
  target->setText(value);
  if (target->autoFillBackground()) return;  // already as wide as it may grow
  // The label only grows, as far as the inside of its box: measuring the advance of the new
  // text is all the layout a tick needs, and an unchanged size repaints nothing around it.
  const int right = target->parentWidget()->contentsRect().right() + 1;
  const int needed =
      std::min(target->fontMetrics().horizontalAdvance(value) + kLabelSlack, right - target->x());
  if (needed > target->width()) target->resize(needed, target->height());
}

}  // namespace trimbol
