// The window's design as data: geometry, captions, colours, fonts and tab order. The Qt
// window and the web page are both built from it, so they cannot drift apart.
#pragma once

#include <cstddef>

#include "mechanism/animation_tick.h"
#include "render/scene.h"

namespace trimbol::form {

struct Rect {
  int x, y, width, height;
};
struct Colour {
  int red, green, blue;
};

inline constexpr const char* kTitle = "Мой тримбол";
inline constexpr Colour kMoneyGreen{192, 220, 192};
inline constexpr Colour kNavy{0, 0, 128};

// Client area below the menu: the right and bottom edges of the panel.
inline constexpr int kClientWidth = 1025;
inline constexpr int kClientHeight = 649;
inline constexpr Rect kPanel1{288, 0, kPanelWidth, kPanelHeight};
inline constexpr Rect kGroupBox3{0, 16, 281, 233};
inline constexpr Rect kGroupBox4{0, 360, 281, 265};
inline constexpr Rect kBitBtn2{32, 288, 201, 33};
inline constexpr int kFieldWidth = 49;
inline constexpr int kFieldHeight = 26;

inline constexpr int kControlFontPixels = 13;
inline constexpr int kWindowFontPixels = 11;
// "MS Sans Serif" where it exists, else the closest free sans-serif faces with Cyrillic.
inline constexpr const char* kFontFamilies[] = {"MS Sans Serif", "Microsoft Sans Serif",
                                                "Liberation Sans", "Arimo", "DejaVu Sans"};

inline constexpr const char* kStartCaption = "Запустить";
inline constexpr const char* kStopCaption = "Остановить работу";
inline constexpr const char* kLengthsBoxCaption = "Изменение длин:";
inline constexpr const char* kAnglesBoxCaption = "Расчет углов:";

// The menu bar: an action, a menu of one item, an action.
inline constexpr const char* kExitCaption = "Выход";
inline constexpr const char* kHelpCaption = "Справка";
inline constexpr const char* kDescriptionCaption = "Описание работы";
inline constexpr const char* kAboutCaption = "О программе";

// A field with its caption to the left: the caption is the parameter's name and "=", the
// start value the parameter's.
struct FieldDesign {
  const char* name;
  ParameterField field;
  int x, y;
  const char* label;
  int labelX, labelY;
};

// Ordered as the fields' tab order.
inline constexpr FieldDesign kFieldDesigns[] = {
    {"SpinEdit18", ParameterField::L1, 48, 32, "Label1", 8, 40},
    {"SpinEdit19", ParameterField::L2, 48, 80, "Label2", 8, 88},
    {"SpinEdit20", ParameterField::L3, 48, 128, "Label3", 8, 136},
    {"SpinEdit21", ParameterField::L4, 48, 176, "Label4", 8, 184},
    {"SpinEdit22", ParameterField::A1, 184, 32, "Label5", 136, 40},
    {"SpinEdit23", ParameterField::B1, 184, 80, "Label6", 136, 88},
    {"SpinEdit24", ParameterField::A2, 184, 128, "Label7", 136, 136},
    {"SpinEdit25", ParameterField::B2, 184, 176, "Label8", 136, 184},
};

// A value's caption ("Fi:") and, to its right, the label its text goes in, which starts as
// the value's name.
struct ValueDesign {
  const char* caption;
  int captionX;
  const char* label;
  int labelX;
  int y;
};

// Ordered as ValueLabel; the value labels are hidden until the first start.
inline constexpr ValueDesign kValueDesigns[] = {
    {"Label25", 8, "Label29", 104, 48},  {"Label30", 8, "Label31", 104, 96},
    {"Label33", 8, "Label34", 104, 144}, {"Label35", 8, "Label36", 104, 192},
    {"Label10", 8, "Label9", 104, 232},
};

// The hidden view-scale field.
inline constexpr int kSpinEdit26X = 72;
inline constexpr int kSpinEdit26Y = 224;

}  // namespace trimbol::form
