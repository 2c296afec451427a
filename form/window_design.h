// The window's design as data: ids, geometry, captions, colours, fonts, the menu and the tab
// order. Every front end builds its window from this and writes none of it itself.
#pragma once

#include <cstddef>
#include <string>

#include "mechanism/parameters.h"
#include "render/scene.h"
#include "texts/texts.h"

namespace trimbol::form {

using texts::Language;
using texts::TextId;

struct Rect {
  int x, y, width, height;
};
struct Colour {
  int red, green, blue;
};
struct FontStyle {
  int pixels;
  bool bold;
  bool italic;
};

// The application's name, and the title of its window (in texts.h, as every text).
inline constexpr TextId kApplicationTitle = TextId::ApplicationName;
inline constexpr TextId kTitle = TextId::Title;
inline constexpr const char* kFormId = "Form1";

inline constexpr Colour kMoneyGreen{192, 220, 192};  // the window, the boxes and the panel
inline constexpr Colour kNavy{0, 0, 128};            // box captions and the button's caption
inline constexpr Colour kBlack{0, 0, 0};             // captions, values and the fields' texts

// The face the window was drawn in comes first, where the system has it; then the free faces
// closest to it in metrics that have Cyrillic, so that every caption keeps its width.
inline constexpr const char* kFontFamilies[] = {"MS Sans Serif", "Microsoft Sans Serif",
                                                "Liberation Sans", "Arimo", "DejaVu Sans"};
inline constexpr FontStyle kWindowFont{11, false, false};  // the menu
inline constexpr FontStyle kBoxCaptionFont{13, true, true};
inline constexpr FontStyle kCaptionFont{13, true, false};  // "L1=", "Fi:"
inline constexpr FontStyle kFieldFont{13, true, false};
inline constexpr FontStyle kValueFont{13, true, false};
inline constexpr FontStyle kButtonFont{13, true, false};

// Client area below the menu: the right and bottom edges of the panel.
inline constexpr int kClientWidth = 1025;
inline constexpr int kClientHeight = 649;
inline constexpr const char* kClientId = "ClientArea";

struct PanelDesign {
  const char* id;
  Rect rect;
};
inline constexpr PanelDesign kPanel1{"Panel1", {288, 0, kPanelWidth, kPanelHeight}};

struct BoxDesign {
  const char* id;
  Rect rect;
  TextId caption;
};
inline constexpr BoxDesign kGroupBox3{"GroupBox3", {0, 16, 281, 233}, TextId::LengthsBox};
inline constexpr BoxDesign kGroupBox4{"GroupBox4", {0, 360, 281, 265}, TextId::AnglesBox};

// The start button: its caption while stopped and while running.
struct ButtonDesign {
  const char* id;
  Rect rect;
  TextId startCaption;
  TextId stopCaption;
};
inline constexpr ButtonDesign kBitBtn2{"BitBtn2", {32, 288, 201, 33}, TextId::Start, TextId::Stop};

inline constexpr const char* kTimerId = "Timer1";

// The menu bar, in its order. An action runs when chosen; a submenu opens the items whose
// parent it is, listed after it.
enum class MenuKind { Action, Submenu };
struct MenuItem {
  const char* id;
  TextId caption;
  MenuKind kind;
  const char* parent;  // null on the bar
};
inline constexpr const char* kMenuBarId = "MainMenu1";
inline constexpr MenuItem kMenu[] = {
    {"N1", TextId::MenuExit, MenuKind::Action, nullptr},
    {"N2", TextId::MenuHelp, MenuKind::Submenu, nullptr},
    {"N3", TextId::MenuDescription, MenuKind::Action, "N2"},
    {"N4", TextId::MenuAbout, MenuKind::Action, nullptr},
};
// The one item that does something: it ends the program.
inline constexpr const char* kExitItemId = "N1";

inline constexpr int kFieldWidth = 49;
inline constexpr int kFieldHeight = 26;

// A field with its caption to the left.
struct FieldDesign {
  const char* id;
  ParameterField field;
  int x, y;
  const char* captionId;
  int captionX, captionY;
};

// In the lengths box, ordered as the tab order: the panel, these fields, the button.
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

// In the angles box: a value's caption and, to its right, the label its text goes in. The
// value labels are hidden until the first start.
struct ValueDesign {
  ValueLabel value;
  const char* captionId;
  int captionX;
  const char* id;
  int x;
  int y;
};

// Ordered as ValueLabel.
inline constexpr ValueDesign kValueDesigns[] = {
    {ValueLabel::Fi, "Label25", 8, "Label29", 104, 48},
    {ValueLabel::Psi, "Label30", 8, "Label31", 104, 96},
    {ValueLabel::Ksi, "Label33", 8, "Label34", 104, 144},
    {ValueLabel::Tetta, "Label35", 8, "Label36", 104, 192},
    {ValueLabel::Lt, "Label10", 8, "Label9", 104, 232},
};

// The hidden view-scale field, in the angles box.
struct ScaleFieldDesign {
  const char* id;
  int x, y;
  int value;
};
inline constexpr ScaleFieldDesign kSpinEdit26{"SpinEdit26", 72, 224, kDesignViewScale};

constexpr bool FieldsAreEachParameterOnce() {
  for (const ParameterField field : kParameterFields) {
    int seen = 0;
    for (const FieldDesign& d : kFieldDesigns) seen += d.field == field ? 1 : 0;
    if (seen != 1) return false;
  }
  return std::size(kFieldDesigns) == std::size(kParameterFields);
}
static_assert(FieldsAreEachParameterOnce());

constexpr bool ValuesAreInLabelOrder() {
  for (std::size_t i = 0; i < std::size(kValueDesigns); ++i) {
    if (kValueDesigns[i].value != kValueLabels[i]) return false;
  }
  return std::size(kValueDesigns) == std::size(kValueLabels);
}
static_assert(ValuesAreInLabelOrder());

constexpr const ValueDesign& Design(ValueLabel value) {
  return kValueDesigns[static_cast<std::size_t>(value)];
}

// The captions follow from the names: "L1=" beside a field, "Fi:" before a value, and the
// value's label shows its name until the first tick writes it.
inline std::string FieldCaption(ParameterField field) {
  return std::string(Parameter(field).name) + "=";
}
inline std::string ValueCaption(ValueLabel value) {
  return std::string(Value(value).name) + ":";
}
inline std::string ValueStartText(ValueLabel value) {
  return std::string(Value(value).name);
}

}  // namespace trimbol::form
