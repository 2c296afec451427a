// The program's one window on Windows, with the controls the design names: edit controls with
// up-down buddies, static labels, group boxes, the bitmap button, the menu, the timer, and the
// panel as a child window with its own pixel format and WGL context.
#pragma once

// The common controls' header needs the base one first.
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/window_design.h"
#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"
#include "render/scene.h"

namespace trimbol::win32 {

// Control ids: the fields, the value labels and the button, in the design's order, so a
// test program can find each by its id.
inline constexpr int kFirstFieldId = 100;  // + ParameterField
inline constexpr int kScaleFieldId = 120;
inline constexpr int kFirstValueId = 200;  // + ValueLabel
inline constexpr int kButtonId = 300;
inline constexpr int kPanelId = 301;
inline constexpr int kFirstMenuId = 400;  // + index into the design's menu
inline constexpr UINT_PTR kTimerId = 1;
inline constexpr wchar_t kWindowClass[] = L"TForm1";
inline constexpr wchar_t kPanelClass[] = L"TPanel";

class TForm1 final : private TickIo {
 public:
  // Registers the classes and makes the window (FormCreate); null when it cannot be made.
  static TForm1* Create(HINSTANCE instance, int show, texts::Language language);
  HWND Handle() const { return window_; }

 private:
  TForm1() = default;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                    DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  void FormCreate();
  void FormDestroy();
  void BuildControls();
  // Places every control and sizes every font for the current dots per inch.
  void Layout();
  // A move to a screen of other dots per inch: the frame about a client area of the
  // design's size there, the controls laid out again.
  void DpiChanged(int dpi, const RECT& suggested);
  // The window's frame about a client area of the design's size, its top left corner there.
  void FitFrame(int left, int top);
  // Centred in its screen's work area where it fits, else at the area's top left: the title
  // bar, the menu and the first fields stay in reach on a small or highly scaled screen.
  void PlaceOnScreen();
  // After a change of screens: placed again unless it still lies wholly on one (or pinned to
  // its top left, as far on as it can be).
  void BackOnScreen();
  void CreateSurface();
  void Timer1Timer();
  // The last frame into the panel: a tick's new one, or the same again when uncovered.
  void DrawLastScene();
  void BitBtn2Click();
  void N1Click();
  void FieldChanged(int id);
  void StepField(int id, int steps);
  void DrawButton(const DRAWITEMSTRUCT& item);

  std::string_view FieldText(ParameterField field) const override;
  void SetLabelText(ValueLabel label, std::string_view text) override;

  // A text of the window in its language.
  std::wstring Caption(texts::TextId id) const;
  // Design pixels to the screen's, at its dots per inch.
  int Scaled(int pixels) const;

  // The design's font styles, in the order fonts_ holds them.
  enum class FontRole { kNone = -1, kBoxCaption, kCaption, kField, kButton };
  // How a control's size follows its text in the current font.
  enum class Fit { kRect, kText, kTextHeight, kOverEdge };
  struct Placement {
    HWND control;
    form::Rect rect;  // design pixels; under kText the size comes from the text
    FontRole font;
    Fit fit;
  };

  HWND window_ = nullptr;
  HWND panel_ = nullptr;
  HWND button_ = nullptr;
  HWND scaleField_ = nullptr;
  std::array<HWND, std::size(kParameterFields)> fields_{};
  std::array<HWND, std::size(kValueLabels)> values_{};
  std::array<std::string, std::size(kParameterFields)> fieldTexts_{};
  int dpi_ = 96;
  bool running_ = false;
  bool building_ = true;
  texts::Language language_ = texts::kDefaultLanguage;
  std::string separator_ = ".";
  MechanismState state_;
  std::optional<Scene> lastScene_;  // none before the first tick: the panel shows its colour
  HDC panelDc_ = nullptr;
  HGLRC glContext_ = nullptr;
  HBRUSH moneyGreen_ = nullptr;
  HIMAGELIST glyph_ = nullptr;
  std::vector<Placement> placements_;
  std::array<HFONT, 4> fonts_{};
};

}  // namespace trimbol::win32
