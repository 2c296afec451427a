// The program's one window: parameter fields, value labels, start button, menu and panel.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <chrono>
#include <string>

#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/mechanism_state.h"
#include "texts/texts.h"

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace trimbol {
namespace form {
struct FontStyle;
}

class IntegerField;
class PanelSurface;
class SizeLock;

inline constexpr std::chrono::milliseconds kTickInterval{kTickMilliseconds};

// On each timeout the window passes itself, as TickIo, to AnimationTick and hands the resulting
// pose to the surface; the private base keeps that interface from outside callers.
class TForm1 : public QMainWindow, private TickIo {
  Q_OBJECT

 public:
  explicit TForm1(texts::Language language = texts::kDefaultLanguage, QWidget* parent = nullptr);
  // Releases the OpenGL context through FormDestroy while the surface still exists; the child
  // widgets go later, in the base destructor.
  ~TForm1() override;

  const MechanismState& State() const { return state_; }
  texts::Language Language() const { return language_; }
  bool IsRunning() const;
  PanelSurface* Surface() const { return surface_; }

 signals:
  // A tick has run and its frame has been drawn.
  void FrameDrawn();

 public slots:
  void Timer1Timer();
  void BitBtn2Click();
  void N1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Runs last in the constructor: it reads spinEdit26_, and adjustSize must count the finished
  // menu bar before SizeLock takes the size.
  void FormCreate();
  void FormDestroy();
  void ParameterFieldChange();
  void SpinEdit26Change();

  // The view points into the field's own UTF-8 buffer, so it holds only until that field's text
  // changes.
  std::string_view FieldText(ParameterField field) const override;
  void SetLabelText(ValueLabel label, std::string_view text) override;
  // Call it while the label is hidden, or the grabbed picture would include the label's own text.
  void MakeOpaque(QLabel* label);

  void BuildMenu();
  void BuildLengthsBox();
  void BuildAnglesBox();
  IntegerField* AddField(QWidget* parent, const char* name, int x, int y, int value);
  QLabel* AddLabel(QWidget* parent, const char* name, int x, int y, const QString& caption,
                   const form::FontStyle& font);

  QString Caption(texts::TextId id) const;

  texts::Language language_;
  MechanismState state_;
  QString decimalSeparator_;
  std::string separatorUtf8_;

  QWidget* panel1_ = nullptr;
  PanelSurface* surface_ = nullptr;
  QWidget* surfaceContainer_ = nullptr;
  // Set by FormCreate; showEvent uses it without a null check, so it must exist before the first
  // show.
  SizeLock* sizeLock_ = nullptr;
  QPushButton* bitBtn2_ = nullptr;
  QTimer* timer1_ = nullptr;
  IntegerField* spinEdit26_ = nullptr;
  // Indexed by ParameterField and ValueLabel.
  std::array<IntegerField*, std::size(kParameterFields)> fields_{};
  std::array<QLabel*, std::size(kValueLabels)> valueLabels_{};
};

}  // namespace trimbol
