/*
 * Edits an integer as free text in a spin box. Typed keys are filtered before they reach the line
 * edit, but text already there is never corrected. Value and stepBy read the text through Utf8(),
 * and a step writes its result back with SetText, so it is announced by TextChanged just as typing
 * is.
 */
#include "ui/integer_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <cstdint>

#include "mechanism/field_text.h"

namespace trimbol {

IntegerField::IntegerField(int value, const QString& decimalSeparator, QWidget* parent)
    : QAbstractSpinBox(parent), decimalSeparator_(decimalSeparator) {
  // Connected before the first SetText, so that the initial value fills utf8_ too.
  connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
    utf8_ = text.toUtf8();
    emit TextChanged(text);
  });
  SetText(QString::number(value));
}

QString IntegerField::Text() const {
  return lineEdit()->text();
}

void IntegerField::SetText(const QString& text) {
  lineEdit()->setText(text);
}

int IntegerField::Value() const {
  return ReadFieldInteger(Utf8());
}

void IntegerField::stepBy(int steps) {
  SetText(QString::number(SteppedFieldValue(Utf8(), steps)));
}

QAbstractSpinBox::StepEnabled IntegerField::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

// Every text stands as it is; an unreadable one reads as 0 at the next tick.
QValidator::State IntegerField::validate(QString&, int&) const {
  return QValidator::Acceptable;
}
void IntegerField::fixup(QString&) const {}

bool IntegerField::Accepts(const QString& typed) const {
  return AcceptsTypedText(typed.toStdString(), decimalSeparator_.toStdString());
}

void IntegerField::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    event->ignore();  // only Up and Down step
    return;
  }
  const QString typed = event->text();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Control characters such as Backspace (0x08) or Ctrl+V (0x16) skip Accepts and go to the base
  // class, so pasted text is not checked here. Enter also types a control character, hence its
  // separate test by key.
  const bool control =
      !typed.isEmpty() && (typed.front().unicode() < 0x20 || typed.front().unicode() == 0x7f);
  if (enter || (!typed.isEmpty() && !control && !Accepts(typed))) {
    QApplication::beep();
    emit KeyRefused();
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

// The wheel does not step the field: scrolling over the window changes no parameter.
void IntegerField::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

}  // namespace trimbol
