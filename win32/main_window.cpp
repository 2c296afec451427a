#include "win32/main_window.h"

#include <GL/gl.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <uxtheme.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "form/window_design.h"
#include "mechanism/field_text.h"
#include "render/gl_frame.h"
#include "render/scene.h"
#include "win32/resources.h"
#include "win32/wide_text.h"

namespace trimbol::win32 {
namespace {

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

COLORREF Rgb(form::Colour c) {
  return RGB(c.red, c.green, c.blue);
}

// The window is fixed in size: no maximise box, no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kUpDownWidth = 14;
// An edit control's sunken edge, which its right-aligned up-down covers to look one with it:
// two pixels at any scale.
constexpr int kEditEdge = 2;
// Room past a caption's advance for the overhang of its last glyph.
constexpr int kLabelSlack = 2;
constexpr int kBoxInset = 8;  // a value label reaches to its box's edge less this
// The system clock ticks every 15.6 ms unless a program asks for finer, and a timer fires on
// its ticks: a 16 ms timer would fire every second one, 32 ticks a second. Asked for while the
// crank runs, given back when it stops.
constexpr UINT kTimerResolutionMs = 1;

// The locale's decimal separator, as the fields show it and the labels write it.
std::string UserDecimalSeparator() {
  wchar_t text[8] = L".";
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8) <= 0) return ".";
  return Utf8(text);
}

bool IsField(int id) {
  return id >= kFirstFieldId && id < kFirstFieldId + static_cast<int>(std::size(kParameterFields));
}

HFONT MakeFont(int height, const form::FontStyle& style) {
  return CreateFontW(-height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, Wide(form::kFontFamilies[0]).c_str());
}

// In the order of TForm1::FontRole.
constexpr std::array<const form::FontStyle*, 4> kFontStyles{
    &form::kBoxCaptionFont, &form::kCaptionFont, &form::kFieldFont, &form::kButtonFont};

// The window's own dots per inch, from Windows 10 1607 on (a screen's scale can change
// without a new login); before that, the system's.
int WindowDpi(HWND window, int system) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  const auto get = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const UINT dpi = get != nullptr ? get(window) : 0;
  return dpi != 0 ? static_cast<int>(dpi) : system;
}

}  // namespace

int TForm1::Scaled(int pixels) const {
  return MulDiv(pixels, dpi_, USER_DEFAULT_SCREEN_DPI);
}

std::wstring TForm1::Caption(texts::TextId id) const {
  return Wide(texts::TextOf(id, language_));
}

TForm1* TForm1::Create(HINSTANCE instance, int show, texts::Language language) {
  auto* form = new TForm1;
  form->language_ = language;
  HDC screen = GetDC(nullptr);
  form->dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  form->moneyGreen_ = CreateSolidBrush(Rgb(form::kMoneyGreen));

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &TForm1::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Each at its own size from the icon's images: the title bar's small one is not the large
  // one scaled.
  windowClass.hIcon =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hbrBackground = form->moneyGreen_;
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  // The panel keeps its device context for the window's life: the GL context draws into it.
  WNDCLASSEXW panelClass = windowClass;
  panelClass.style = CS_OWNDC;
  panelClass.lpfnWndProc = &TForm1::PanelProc;
  panelClass.hIcon = nullptr;
  panelClass.hIconSm = nullptr;
  panelClass.lpszClassName = kPanelClass;
  RegisterClassExW(&panelClass);

  RECT frame{0, 0, form->Scaled(form::kClientWidth), form->Scaled(form::kClientHeight)};
  AdjustWindowRectEx(&frame, kWindowStyle, TRUE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  HWND window = CreateWindowExW(0, kWindowClass, form->Caption(form::kTitle).c_str(), kWindowStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr,
                                instance, form);
  if (window == nullptr) {
    delete form;
    return nullptr;
  }
  // The frame made for the system's scale, the client area fitted to the design at the window's,
  // then placed on its screen.
  RECT made{};
  GetWindowRect(window, &made);
  form->FitFrame(made.left, made.top);
  form->PlaceOnScreen();
  ShowWindow(window, show);
  UpdateWindow(window);
  // Typing goes to the first field of the tab order at once.
  SetFocus(form->fields_[static_cast<std::size_t>(form::kFieldDesigns[0].field)]);
  return form;
}

LRESULT CALLBACK TForm1::PanelProc(HWND panel, UINT message, WPARAM w, LPARAM l) {
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(GetParent(panel), GWLP_USERDATA));
  if (form != nullptr && message == WM_PAINT && form->glContext_ == nullptr) {
    // Without OpenGL the panel says why, on its own colour.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(panel, &paint);
    RECT r{};
    GetClientRect(panel, &r);
    FillRect(dc, &r, form->moneyGreen_);
    InflateRect(&r, -form->Scaled(kBoxInset), -form->Scaled(kBoxInset));
    const std::wstring text = WindowText(panel);
    HGDIOBJ old = SelectObject(dc, form->fonts_[static_cast<std::size_t>(FontRole::kCaption)]);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(form::kBlack));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(panel, &paint);
    return 0;
  }
  if (form == nullptr || !form->lastScene_) return DefWindowProcW(panel, message, w, l);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the frame covers it all
    case WM_PAINT: {
      // Uncovering shows the last frame again; it never draws a new step.
      PAINTSTRUCT paint;
      BeginPaint(panel, &paint);
      form->DrawLastScene();
      EndPaint(panel, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(panel, message, w, l);
  }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, w, l);
  const LRESULT result = form->Handle(message, w, l);
  if (message == WM_NCDESTROY) delete form;
  return result;
}

LRESULT TForm1::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      FormCreate();
      return 0;
    case WM_DESTROY:
      FormDestroy();
      PostQuitMessage(0);
      return 0;
    case WM_TIMER:
      if (w == kTimerId) Timer1Timer();
      return 0;
    case WM_DPICHANGED:
      DpiChanged(HIWORD(w), *reinterpret_cast<const RECT*>(l));
      return 0;
    case WM_DISPLAYCHANGE:
      // A screen made smaller, or taken away: the window comes back onto one.
      BackOnScreen();
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(w);
      if (l == 0 && HIWORD(w) == 0 && id >= kFirstMenuId &&
          id < kFirstMenuId + static_cast<int>(std::size(form::kMenu))) {
        if (std::string_view(form::kMenu[id - kFirstMenuId].id) == form::kExitItemId) N1Click();
      } else if (id == kButtonId && HIWORD(w) == BN_CLICKED) {
        BitBtn2Click();
      } else if (id == IDOK && GetFocus() == button_) {
        // Enter, which the dialog handling turns into IDOK: on the focused button it presses it.
        BitBtn2Click();
      } else if (HIWORD(w) == EN_CHANGE) {
        FieldChanged(id);
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(l);
      if (header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(l);
        StepField(static_cast<int>(GetDlgCtrlID(
                      reinterpret_cast<HWND>(SendMessageW(header->hwndFrom, UDM_GETBUDDY, 0, 0)))),
                  change->iDelta);
        return TRUE;  // the up-down's own position stays: it has no ends to meet
      }
      return 0;
    }
    case WM_DRAWITEM:
      if (w == kButtonId) DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(w);
      const bool box =
          (GetWindowLongW(reinterpret_cast<HWND>(l), GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
          GetDlgCtrlID(reinterpret_cast<HWND>(l)) == 0;
      SetTextColor(dc, Rgb(box ? form::kNavy : form::kBlack));
      SetBkColor(dc, Rgb(form::kMoneyGreen));
      return reinterpret_cast<LRESULT>(moneyGreen_);
    }
    default:
      return DefWindowProcW(window_, message, w, l);
  }
}

void TForm1::FormCreate() {
  dpi_ = WindowDpi(window_, dpi_);
  separator_ = UserDecimalSeparator();
  BuildControls();
  // The state's own start: step 0, the zero reference pose, the scale field's value.
  state_.ViewScale = form::kSpinEdit26.value;
  CreateSurface();
  building_ = false;
}

void TForm1::BuildControls() {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
  // The menu bar as the design lists it; a submenu takes the items whose parent it is.
  HMENU bar = CreateMenu();
  for (std::size_t i = 0; i < std::size(form::kMenu); ++i) {
    const form::MenuItem& item = form::kMenu[i];
    if (item.parent != nullptr) continue;
    const std::wstring caption = Caption(item.caption);
    if (item.kind == form::MenuKind::Submenu) {
      HMENU popup = CreatePopupMenu();
      for (std::size_t k = 0; k < std::size(form::kMenu); ++k) {
        if (form::kMenu[k].parent != nullptr &&
            std::string_view(form::kMenu[k].parent) == item.id) {
          AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(kFirstMenuId + static_cast<int>(k)),
                      Caption(form::kMenu[k].caption).c_str());
        }
      }
      AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
    } else {
      AppendMenuW(bar, MF_STRING, static_cast<UINT_PTR>(kFirstMenuId + static_cast<int>(i)),
                  caption.c_str());
    }
  }
  SetMenu(window_, bar);

  // Each control is made where its design puts it; Layout places and sizes it for the screen.
  const auto make = [&](DWORD exStyle, const wchar_t* kind, const std::wstring& text, DWORD style,
                        form::Rect r, int id, FontRole font, Fit fit = Fit::kRect) {
    HWND control =
        CreateWindowExW(exStyle, kind, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    placements_.push_back({control, r, font, fit});
    return control;
  };
  const auto offset = [](form::Rect r, const form::BoxDesign& box) {
    return form::Rect{r.x + box.rect.x, r.y + box.rect.y, r.width, r.height};
  };

  // In the window's order: the panel, the lengths box and its fields, the angles box, the
  // button. The panel takes no focus (it has nothing to type into): the tab stops are the
  // fields and the button. The boxes are drawn behind the controls laid over them, unthemed:
  // a themed group box draws its caption in the theme's colour, whatever WM_CTLCOLORSTATIC
  // says, and the captions are navy.
  panel_ = make(0, kPanelClass, L"", WS_VISIBLE | WS_CLIPSIBLINGS, form::kPanel1.rect, kPanelId,
                FontRole::kNone);
  const auto box = [&](const form::BoxDesign& design) {
    HWND made =
        make(0, L"BUTTON", Caption(design.caption), WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS,
             design.rect, 0, FontRole::kBoxCaption);
    SetWindowTheme(made, L"", L"");
  };
  box(form::kGroupBox3);
  for (const form::FieldDesign& d : form::kFieldDesigns) {
    const auto i = static_cast<std::size_t>(d.field);
    make(0, L"STATIC", Wide(form::FieldCaption(d.field)), WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
         offset({d.captionX, d.captionY, 0, 0}, form::kGroupBox3), -1, FontRole::kCaption,
         Fit::kText);
    fieldTexts_[i] = std::to_string(Parameter(d.field).designValue);
    // The field and its up-down share the design's width, the arrows at the right over the
    // field's edge (the right-aligned style draws them as one); placed here, not by the
    // up-down, which would keep its own width at any scale.
    const form::Rect r =
        offset({d.x, d.y, form::kFieldWidth, form::kFieldHeight}, form::kGroupBox3);
    HWND edit =
        make(WS_EX_CLIENTEDGE, L"EDIT", Wide(fieldTexts_[i]),
             WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, {r.x, r.y, r.width - kUpDownWidth, r.height},
             kFirstFieldId + static_cast<int>(i), FontRole::kField);
    SetWindowSubclass(edit, &TForm1::FieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
    // No limit but memory (the control's own is 30,000): a paste of any length comes in whole
    // and reads by the field rule, as in the other windows.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    HWND updown = make(0, UPDOWN_CLASSW, L"", WS_VISIBLE | UDS_ALIGNRIGHT,
                       {r.x + r.width - kUpDownWidth, r.y, kUpDownWidth, r.height}, -1,
                       FontRole::kNone, Fit::kOverEdge);
    SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SendMessageW(updown, UDM_SETRANGE32, 0, 2);
    SendMessageW(updown, UDM_SETPOS32, 0, 1);
    fields_[i] = edit;
  }
  box(form::kGroupBox4);
  for (const form::ValueDesign& d : form::kValueDesigns) {
    const auto i = static_cast<std::size_t>(d.value);
    make(0, L"STATIC", Wide(form::ValueCaption(d.value)), WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
         offset({d.captionX, d.y, 0, 0}, form::kGroupBox4), -1, FontRole::kCaption, Fit::kText);
    // A value label reaches to its box's edge: the longest text fits.
    values_[i] =
        make(0, L"STATIC", Wide(form::ValueStartText(d.value)), SS_LEFT | SS_NOPREFIX,
             offset({d.x, d.y, form::kGroupBox4.rect.width - d.x - kBoxInset, 0}, form::kGroupBox4),
             kFirstValueId + static_cast<int>(i), FontRole::kCaption, Fit::kTextHeight);
  }
  scaleField_ =
      make(WS_EX_CLIENTEDGE, L"EDIT", std::to_wstring(form::kSpinEdit26.value), ES_AUTOHSCROLL,
           offset({form::kSpinEdit26.x, form::kSpinEdit26.y, form::kFieldWidth, form::kFieldHeight},
                  form::kGroupBox4),
           kScaleFieldId, FontRole::kField);
  button_ = make(0, L"BUTTON", Caption(form::kBitBtn2.startCaption),
                 WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, form::kBitBtn2.rect, kButtonId,
                 FontRole::kButton);
  Layout();
}

void TForm1::Layout() {
  std::array<HFONT, 4> fonts{};
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    fonts[i] = MakeFont(Scaled(kFontStyles[i]->pixels), *kFontStyles[i]);
  }
  HDC dc = GetDC(window_);
  for (const Placement& p : placements_) {
    HFONT font = p.font == FontRole::kNone ? nullptr : fonts[static_cast<std::size_t>(p.font)];
    RECT r{Scaled(p.rect.x), Scaled(p.rect.y), Scaled(p.rect.x + p.rect.width),
           Scaled(p.rect.y + p.rect.height)};
    if (p.fit == Fit::kOverEdge) r.left -= kEditEdge;
    if (p.fit == Fit::kText || p.fit == Fit::kTextHeight) {
      // As large as the text in its font, with room for the overhang of its last glyph.
      HGDIOBJ old = SelectObject(dc, font);
      const std::wstring text = WindowText(p.control);
      SIZE size{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      SelectObject(dc, old);
      if (p.fit == Fit::kText) r.right = r.left + size.cx + Scaled(kLabelSlack);
      r.bottom = r.top + size.cy;
    }
    SetWindowPos(p.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (font != nullptr) SendMessageW(p.control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  ReleaseDC(window_, dc);
  // The button's glyph as large as the screen's scale makes its design size.
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
  const int glyph = Scaled(kGlyphPixels);
  HBITMAP picture = static_cast<HBITMAP>(LoadImageW(
      instance, MAKEINTRESOURCEW(kGlyphResource), IMAGE_BITMAP, glyph, glyph, LR_CREATEDIBSECTION));
  if (glyph_ != nullptr) ImageList_Destroy(glyph_);
  glyph_ = ImageList_Create(glyph, glyph, ILC_COLOR24 | ILC_MASK, 1, 0);
  ImageList_AddMasked(glyph_, picture, kGlyphTransparent);
  DeleteObject(picture);
  // The old fonts go once no control holds them.
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (fonts_[i] != nullptr) DeleteObject(fonts_[i]);
    fonts_[i] = fonts[i];
  }
}

void TForm1::FitFrame(int left, int top) {
  // The frame and the menu bar keep the size they have now; the client area becomes the
  // design's, scaled.
  RECT window{};
  RECT client{};
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  SetWindowPos(window_, nullptr, left, top,
               window.right - window.left - client.right + Scaled(form::kClientWidth),
               window.bottom - window.top - client.bottom + Scaled(form::kClientHeight),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The window's frame and the work area of the screen it is on (most of).
bool FrameAndWorkArea(HWND window, RECT& frame, RECT& work) {
  GetWindowRect(window, &frame);
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen)) return false;
  work = screen.rcWork;
  return true;
}

}  // namespace

void TForm1::PlaceOnScreen() {
  RECT frame{}, work{};
  if (!FrameAndWorkArea(window_, frame, work)) return;
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, work.left + std::max(0L, (work.right - work.left - width) / 2),
               work.top + std::max(0L, (work.bottom - work.top - height) / 2), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::BackOnScreen() {
  RECT frame{}, work{};
  if (!FrameAndWorkArea(window_, frame, work)) return;
  // Where it still lies wholly on the screen, or as well as it can (its top left in view), it
  // stays.
  const bool whole = frame.left >= work.left && frame.top >= work.top &&
                     frame.right <= work.right && frame.bottom <= work.bottom;
  const bool pinned = frame.left == work.left && frame.top == work.top;
  if (!whole && !pinned) PlaceOnScreen();
}

void TForm1::DpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  FitFrame(suggested.left, suggested.top);
  Layout();
  InvalidateRect(window_, nullptr, TRUE);
}

LRESULT CALLBACK TForm1::FieldProc(HWND field, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR data) {
  auto* form = reinterpret_cast<TForm1*>(data);
  if (message == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN)) {
    form->StepField(GetDlgCtrlID(field), w == VK_UP ? 1 : -1);
    return 0;
  }
  if (message == WM_CHAR) {
    const auto c = static_cast<wchar_t>(w);
    // Control keys pass, but Enter; a typed character passes the field rule or is refused.
    const bool control = c < L' ' && c != L'\r';
    if (!control &&
        (c == L'\r' || !AcceptsTypedText(Utf8(std::wstring_view(&c, 1)), form->separator_))) {
      MessageBeep(MB_OK);
      return 0;
    }
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(field, &TForm1::FieldProc, 0);
  return DefSubclassProc(field, message, w, l);
}

void TForm1::FieldChanged(int id) {
  if (building_) return;
  if (id == kScaleFieldId) {
    state_.ViewScale = ReadFieldInteger(Utf8(WindowText(scaleField_)));
    return;
  }
  if (!IsField(id)) return;
  const auto i = static_cast<std::size_t>(id - kFirstFieldId);
  // Held short: a paste of any length reads as the field rule says.
  fieldTexts_[i] = CompactFieldText(Utf8(WindowText(fields_[i])));
  state_.ResetStep();
}

void TForm1::StepField(int id, int steps) {
  if (!IsField(id)) return;
  const auto i = static_cast<std::size_t>(id - kFirstFieldId);
  const std::int32_t value = SteppedFieldValue(fieldTexts_[i], steps);
  SetWindowTextW(fields_[i], std::to_wstring(value).c_str());
  SendMessageW(fields_[i], EM_SETSEL, 0, -1);
}

std::string_view TForm1::FieldText(ParameterField field) const {
  return fieldTexts_[static_cast<std::size_t>(field)];
}

void TForm1::SetLabelText(ValueLabel label, std::string_view text) {
  SetWindowTextW(values_[static_cast<std::size_t>(label)], Wide(text).c_str());
}

void TForm1::CreateSurface() {
  panelDc_ = GetDC(panel_);
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  // The first step that fails, and Windows's error code, are what the panel then says.
  const char* failed = nullptr;
  const int format = ChoosePixelFormat(panelDc_, &request);
  if (format == 0) {
    failed = "ChoosePixelFormat";
  } else if (!SetPixelFormat(panelDc_, format, &request)) {
    failed = "SetPixelFormat";
  } else if ((glContext_ = wglCreateContext(panelDc_)) == nullptr) {
    failed = "wglCreateContext";
  }
  if (failed != nullptr) {
    const std::string reason =
        std::string(failed) + " failed, error " + std::to_string(GetLastError());
    SetWindowTextW(panel_,
                   Wide(texts::Filled(texts::TextOf(texts::TextId::PanelNoOpenGl, language_),
                                      {{"reason", reason}}))
                       .c_str());
    InvalidateRect(panel_, nullptr, TRUE);
  }
}

void TForm1::FormDestroy() {
  KillTimer(window_, kTimerId);
  if (running_) timeEndPeriod(kTimerResolutionMs);
  wglMakeCurrent(nullptr, nullptr);
  if (glContext_ != nullptr) wglDeleteContext(glContext_);
  if (glyph_ != nullptr) ImageList_Destroy(glyph_);
  for (HFONT font : fonts_) DeleteObject(font);
}

void TForm1::Timer1Timer() {
  const DrawnPose pose = AnimationTick(state_, *this, separator_);
  lastScene_ = BuildScene(state_, pose);
  DrawLastScene();
}

void TForm1::DrawLastScene() {
  // A failed setup leaves the panel undrawn while the rest works on.
  if (!lastScene_ || glContext_ == nullptr || !wglMakeCurrent(panelDc_, glContext_)) return;
  RECT r{};
  GetClientRect(panel_, &r);
  glViewport(0, 0, r.right, r.bottom);
  // A line as many pixels wide as a pixel of the design's panel takes.
  const float lineWidth = std::max(
      1.0f, std::round(static_cast<float>(r.right) / static_cast<float>(form::kPanel1.rect.width)));
  BeginGlFrame(lineWidth);
  DrawGlCommands(lastScene_->Commands());
  EndGlFrame();
  SwapBuffers(panelDc_);
}

void TForm1::BitBtn2Click() {
  if (running_) {
    KillTimer(window_, kTimerId);
    timeEndPeriod(kTimerResolutionMs);
    running_ = false;
    SetWindowTextW(button_, Caption(form::kBitBtn2.startCaption).c_str());
    return;
  }
  timeBeginPeriod(kTimerResolutionMs);
  SetTimer(window_, kTimerId, kTickMilliseconds, nullptr);
  running_ = true;
  SetWindowTextW(button_, Caption(form::kBitBtn2.stopCaption).c_str());
  for (HWND value : values_) ShowWindow(value, SW_SHOW);
}

void TForm1::N1Click() {
  DestroyWindow(window_);
}

// The button as a bitmap button draws it: the glyph left of the caption, both centred.
void TForm1::DrawButton(const DRAWITEMSTRUCT& item) {
  RECT r = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  const std::wstring caption = WindowText(item.hwndItem);
  SIZE size{};
  GetTextExtentPoint32W(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &size);
  const int gap = Scaled(kGlyphGap);
  const int glyph = Scaled(kGlyphPixels);
  const int width = glyph + gap + size.cx;
  const int shift = pushed ? 1 : 0;
  const int left = (r.left + r.right - width) / 2 + shift;
  const int middle = (r.top + r.bottom) / 2 + shift;
  ImageList_Draw(glyph_, 0, item.hDC, left, middle - glyph / 2, ILD_TRANSPARENT);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, Rgb(form::kNavy));
  TextOutW(item.hDC, left + glyph + gap, middle - size.cy / 2, caption.c_str(),
           static_cast<int>(caption.size()));
  if ((item.itemState & ODS_FOCUS) != 0) {
    InflateRect(&r, -Scaled(4), -Scaled(4));
    DrawFocusRect(item.hDC, &r);
  }
}

}  // namespace trimbol::win32
