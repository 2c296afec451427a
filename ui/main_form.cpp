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
#include <map>
#include <string>
#include <string_view>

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

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}
QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

QColor ToQColor(form::Colour c) {
  return QColor(c.red, c.green, c.blue);
}
constexpr QRect ToQRect(form::Rect r) {
  return QRect(r.x, r.y, r.width, r.height);
}

const QColor kMoneyGreen = ToQColor(form::kMoneyGreen);
const QColor kNavy = ToQColor(form::kNavy);
const QColor kBlack = ToQColor(form::kBlack);
constexpr QRect kPanel1Rect = ToQRect(form::kPanel1.rect);
constexpr QSize kFieldSize(form::kFieldWidth, form::kFieldHeight);

// A fixed-size window: no maximise button, on any desktop that reads the hints.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

QFont Font(const form::FontStyle& style) {
  QFont font;
  QStringList families;
  for (const char* family : form::kFontFamilies) families << Text(family);
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(style.pixels);
  font.setBold(style.bold);
  font.setItalic(style.italic);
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

QGroupBox* AddGroupBox(QWidget* parent, const form::BoxDesign& design, const QString& caption) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(design.id);
  box->setGeometry(ToQRect(design.rect));
  box->setFont(Font(form::kBoxCaptionFont));
  SetColour(box, QPalette::WindowText, kNavy);
  Fill(box, kMoneyGreen);
  return box;
}

}  // namespace

TForm1::TForm1(texts::Language language, QWidget* parent)
    : QMainWindow(parent), language_(language) {
  setObjectName(form::kFormId);
  setWindowFlags(kWindowFlags);
  setWindowTitle(Caption(form::kTitle));
  setFont(Font(form::kWindowFont));
  Fill(this, kMoneyGreen);

  const QLocale locale;
  decimalSeparator_ = locale.decimalPoint();
  separatorUtf8_ = decimalSeparator_.toStdString();

  auto* client = new QWidget(this);
  client->setObjectName(form::kClientId);
  client->setFixedSize(form::kClientWidth, form::kClientHeight);
  Fill(client, kMoneyGreen);
  setCentralWidget(client);

  panel1_ = new QWidget(client);
  panel1_->setObjectName(form::kPanel1.id);
  panel1_->setGeometry(kPanel1Rect);
  Fill(panel1_, kMoneyGreen);
  surface_ = new PanelSurface;
  surface_->SetPanelColour(kMoneyGreen);
  surfaceContainer_ = QWidget::createWindowContainer(surface_, panel1_);
  surfaceContainer_->setObjectName(QString::fromUtf8(form::kPanel1.id) + "Surface");
  surfaceContainer_->setGeometry(0, 0, kPanel1Rect.width(), kPanel1Rect.height());

  BuildLengthsBox();
  BuildAnglesBox();

  bitBtn2_ = new QPushButton(Caption(form::kBitBtn2.startCaption), client);
  bitBtn2_->setObjectName(form::kBitBtn2.id);
  bitBtn2_->setGeometry(ToQRect(form::kBitBtn2.rect));
  bitBtn2_->setFont(Font(form::kButtonFont));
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
  timer1_->setObjectName(form::kTimerId);
  timer1_->setTimerType(Qt::PreciseTimer);
  timer1_->setInterval(kTickInterval);
  connect(timer1_, &QTimer::timeout, this, &TForm1::Timer1Timer);

  BuildMenu();
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
}

// The state is made with the window: at step 0, its reference pose all zero.
void TForm1::FormCreate() {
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
  bar->setObjectName(form::kMenuBarId);
  std::map<std::string_view, QMenu*> submenus;
  for (const form::MenuItem& item : form::kMenu) {
    QMenu* parent = item.parent ? submenus.at(item.parent) : nullptr;
    QAction* action = nullptr;
    if (item.kind == form::MenuKind::Submenu) {
      const QString caption = Caption(item.caption);
      QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
      submenus[item.id] = menu;
      action = menu->menuAction();
    } else {
      action =
          parent ? parent->addAction(Caption(item.caption)) : bar->addAction(Caption(item.caption));
    }
    action->setObjectName(item.id);
    if (std::string_view(item.id) == form::kExitItemId) {
      connect(action, &QAction::triggered, this, &TForm1::N1Click);
    }
  }
}

QLabel* TForm1::AddLabel(QWidget* parent, const char* name, int x, int y, const QString& caption,
                         const form::FontStyle& font) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setFont(Font(font));
  SetColour(label, QPalette::WindowText, kBlack);
  label->move(x, y);
  label->adjustSize();
  return label;
}

IntegerField* TForm1::AddField(QWidget* parent, const char* name, int x, int y, int value) {
  auto* field = new IntegerField(value, decimalSeparator_, parent);
  field->setObjectName(name);
  field->setFont(Font(form::kFieldFont));
  SetColour(field, QPalette::Text, kBlack);
  field->setGeometry(QRect(QPoint(x, y), kFieldSize));
  return field;
}

void TForm1::BuildLengthsBox() {
  QGroupBox* box =
      AddGroupBox(centralWidget(), form::kGroupBox3, Caption(form::kGroupBox3.caption));
  for (const FieldDesign& d : kFieldDesigns) {
    AddLabel(box, d.captionId, d.captionX, d.captionY, Text(form::FieldCaption(d.field)),
             form::kCaptionFont);
  }
  for (const FieldDesign& d : kFieldDesigns) {
    IntegerField* field = AddField(box, d.id, d.x, d.y, Parameter(d.field).designValue);
    fields_[static_cast<std::size_t>(d.field)] = field;
    connect(field, &IntegerField::TextChanged, this, &TForm1::ParameterFieldChange);
  }
}

void TForm1::BuildAnglesBox() {
  QGroupBox* box =
      AddGroupBox(centralWidget(), form::kGroupBox4, Caption(form::kGroupBox4.caption));
  for (const ValueDesign& d : kValueDesigns) {
    AddLabel(box, d.captionId, d.captionX, d.y, Text(form::ValueCaption(d.value)),
             form::kCaptionFont);
  }
  for (const ValueDesign& d : kValueDesigns) {
    QLabel* label =
        AddLabel(box, d.id, d.x, d.y, Text(form::ValueStartText(d.value)), form::kValueFont);
    label->hide();
    valueLabels_[static_cast<std::size_t>(d.value)] = label;
  }
  const form::ScaleFieldDesign& scale = form::kSpinEdit26;
  spinEdit26_ = AddField(box, scale.id, scale.x, scale.y, scale.value);
  spinEdit26_->hide();
  connect(spinEdit26_, &IntegerField::TextChanged, this, &TForm1::SpinEdit26Change);
}

QString TForm1::Caption(texts::TextId id) const {
  return QString::fromUtf8(texts::TextOf(id, language_));
}

bool TForm1::IsRunning() const {
  return timer1_->isActive();
}

void TForm1::BitBtn2Click() {
  if (timer1_->isActive()) {
    timer1_->stop();
    bitBtn2_->setText(Caption(form::kBitBtn2.startCaption));
    return;
  }
  timer1_->start();
  bitBtn2_->setText(Caption(form::kBitBtn2.stopCaption));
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
