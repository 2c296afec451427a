// An integer spin edit: no range, no correction, typed keys filtered.
#pragma once

#include <QAbstractSpinBox>
#include <QByteArray>
#include <QString>
#include <string_view>

namespace trimbol {

// Typing accepts digits, "+", "-", the locale's decimal separator and control keys other
// than Enter; anything else is refused with a beep. Pasted text is taken as it is. An
// invalid text stays as typed and reads as 0; the spin buttons and Up/Down step by 1.
class IntegerField : public QAbstractSpinBox {
  Q_OBJECT

 public:
  IntegerField(int value, const QString& decimalSeparator, QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  // The current text as UTF-8, kept up to date on every change.
  std::string_view Utf8() const { return {utf8_.constData(), static_cast<size_t>(utf8_.size())}; }
  // The text read as the tick reads it.
  int Value() const;

  void stepBy(int steps) override;

 signals:
  void TextChanged(const QString& text);
  // A typed key was refused.
  void KeyRefused();

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool Accepts(const QString& typed) const;

  QString decimalSeparator_;
  QByteArray utf8_;
};

}  // namespace trimbol
