// Drives and reads the running window from outside, as a user's clicks and keys would, for
// the tests under wine: trimbol-probe COMMAND...
//   wait                      until the window is shown (30 s at most)
//   read                      every value label, the button's caption and every field, a line
//                             each as "value Fi=TEXT", "button=TEXT", "field L1=TEXT"
//   set FIELD TEXT            a field's whole text, as a paste puts it (FIELD: the model's
//                             order, 0..7 for a1 b1 a2 b2 L1 L2 L3 L4)
//   type FIELD TEXT           each character as a typed key
//   key FIELD up|down|enter   an arrow key or Enter in a field
//   spin FIELD up|down        a click on the field's up-down arrows
//   click                     the start button
//   exit                      the menu's Выход
//   pace SECONDS              ticks a second, from the Fi label's steps
//   panel                     where the panel lies on the screen: x y width height
//   layout                    the client area's size, then each control's id and place in it
//   repaint                   the panel uncovered: invalidated, as a window moved off it does
//   step                      the step the Fi label shows
//   dpi DOTS                  the notice of a move to a screen of DOTS per inch
//   fit                       each box's caption and the button's two captions measured in
//                             their fonts at the window's scale: "fits" or what does not
//   pastelong FIELD N         N digits (a 1, then 0s) pasted through the clipboard
//   length FIELD              the field's text's length
//   pastetime FIELD N         the milliseconds a paste of N digits into the field takes
//   baretime paste|settext N  the same into a bare edit control of the probe's, or set whole
//   box TITLE                 a message box's text, then the box closed
//   texts                     the title and the group boxes' captions (wine keeps a menu's
//                             items in its own process, out of another's reach)
//   focus                     the id of the control with the keyboard focus (0: none)
//   press KEY                 tab or enter to the control with the focus, as typed
//   paneltext                 what the panel says where it cannot draw (empty where it can)
//   version FILE              a program file's version info: its product, version, company
//                             and description, a line each
//   icons FILE                the sides of the images in a program file's icon
//   frame                     the window's frame and its screen's work area: left top right
//                             bottom of each
//   displaychange X Y         the window moved to X, Y, then told the screens changed
// The common controls' header needs the base one first.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

#include "form/window_design.h"
#include "texts/texts.h"
#include "win32/main_window.h"
#include "win32/resources.h"
#include "win32/wide_text.h"

namespace {

using namespace trimbol::win32;

std::wstring Text(HWND control) {
  wchar_t buffer[512];
  const LRESULT n =
      SendMessageW(control, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
  return std::wstring(buffer, static_cast<std::size_t>(n));
}

HWND Window() {
  return FindWindowW(kWindowClass, nullptr);
}

HWND Field(HWND window, const wchar_t* index) {
  return GetDlgItem(window, kFirstFieldId + _wtoi(index));
}

// The step the Fi label shows: Fi is the step in radians.
long Step(HWND window) {
  std::wstring fi = Text(GetDlgItem(window, kFirstValueId));
  for (wchar_t& c : fi) {
    if (c == L',') c = L'.';
  }
  return std::lround(std::wcstod(fi.c_str(), nullptr) * 180.0 / 3.14159265358979323846);
}

BOOL CALLBACK PrintPlace(HWND control, LPARAM parent) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&r), 2);
  std::printf("%d %ld %ld %ld %ld\n", GetDlgCtrlID(control), r.left, r.top, r.right - r.left,
              r.bottom - r.top);
  return TRUE;
}

BOOL CALLBACK PrintGroupBox(HWND control, LPARAM) {
  wchar_t kind[16];
  GetClassNameW(control, kind, static_cast<int>(std::size(kind)));
  if (std::wstring(kind) == L"Button" &&
      (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
    std::printf("%s\n", Utf8(Text(control)).c_str());
  }
  return TRUE;
}

// A text's width in a design font at the given dots per inch.
int TextWidth(const std::wstring& text, const trimbol::form::FontStyle& style, int dpi) {
  HDC screen = GetDC(nullptr);
  HFONT font =
      CreateFontW(-MulDiv(style.pixels, dpi, USER_DEFAULT_SCREEN_DPI), 0, 0, 0,
                  style.bold ? FW_BOLD : FW_NORMAL, style.italic, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_SWISS, Wide(trimbol::form::kFontFamilies[0]).c_str());
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

struct FitCheck {
  HWND window;
  int dpi;
  bool fits = true;
};

// A box's caption starts one design font height in and must end as far before its right edge.
BOOL CALLBACK CheckGroupBox(HWND control, LPARAM data) {
  auto& check = *reinterpret_cast<FitCheck*>(data);
  wchar_t kind[16];
  GetClassNameW(control, kind, static_cast<int>(std::size(kind)));
  if (std::wstring(kind) != L"Button" ||
      (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX) {
    return TRUE;
  }
  RECT r{};
  GetWindowRect(control, &r);
  const std::wstring caption = Text(control);
  const int margin =
      MulDiv(trimbol::form::kBoxCaptionFont.pixels, check.dpi, USER_DEFAULT_SCREEN_DPI);
  const int width = TextWidth(caption, trimbol::form::kBoxCaptionFont, check.dpi);
  if (width + 2 * margin > r.right - r.left) {
    std::printf("%s: %d + %d > %ld\n", Utf8(caption).c_str(), width, 2 * margin, r.right - r.left);
    check.fits = false;
  }
  return TRUE;
}

int Fail(const char* message) {
  std::fprintf(stderr, "trimbol-probe: %s\n", message);
  return 2;
}

int Wait(HWND, wchar_t**) {
  // Shown once it is whole: the window exists while its controls are still being made.
  const auto shown = [] { return Window() != nullptr && IsWindowVisible(Window()); };
  for (int i = 0; i < 300 && !shown(); ++i) Sleep(100);
  if (!shown()) return Fail("no window");
  std::printf("ready\n");
  return 0;
}

int Version(HWND, wchar_t** argv) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[2], &ignored);
  std::string info(size, '\0');
  if (size == 0 || !GetFileVersionInfoW(argv[2], 0, size, info.data()))
    return Fail("no version info");
  struct Translation {
    WORD language, codePage;
  }* translations = nullptr;
  UINT bytes = 0;
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &bytes) ||
      bytes < sizeof(Translation)) {
    return Fail("no translation");
  }
  for (const wchar_t* name :
       {L"ProductName", L"ProductVersion", L"CompanyName", L"FileDescription"}) {
    wchar_t path[96];
    std::swprintf(path, std::size(path), L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
                  translations->codePage, name);
    wchar_t* value = nullptr;
    UINT length = 0;
    const bool found =
        VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &length) && length > 0;
    std::printf("%s\n", found ? Utf8(value).c_str() : "");
  }
  return 0;
}

int Icons(HWND, wchar_t** argv) {
  HMODULE file = LoadLibraryExW(argv[2], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HRSRC found = file == nullptr
                    ? nullptr
                    : FindResourceW(file, MAKEINTRESOURCEW(kIconResource), RT_GROUP_ICON);
  HGLOBAL loaded = found == nullptr ? nullptr : LoadResource(file, found);
  const auto* group = static_cast<const BYTE*>(loaded == nullptr ? nullptr : LockResource(loaded));
  if (group == nullptr) return Fail("no icon");
  // A group's directory: reserved, type and count (three WORDs), then 14 bytes an image,
  // its width first (0 for 256).
  const int count = group[4] | (group[5] << 8);
  for (int i = 0; i < count; ++i) {
    const int width = group[6 + 14 * i];
    std::printf("%s%d", i == 0 ? "" : " ", width == 0 ? 256 : width);
  }
  std::printf("\n");
  return 0;
}

int Read(HWND window, wchar_t**) {
  const auto print = [](const std::string& name, HWND control) {
    std::printf("%s=%s\n", name.c_str(), Utf8(Text(control)).c_str());
  };
  for (const trimbol::ValueInfo& value : trimbol::kValues) {
    print("value " + std::string(value.name),
          GetDlgItem(window, kFirstValueId + static_cast<int>(value.label)));
  }
  print("button", GetDlgItem(window, kButtonId));
  for (const trimbol::ParameterField field : trimbol::kParameterFields) {
    print("field " + std::string(trimbol::Parameter(field).name),
          GetDlgItem(window, kFirstFieldId + static_cast<int>(field)));
  }
  return 0;
}

int Set(HWND window, wchar_t** argv) {
  SendMessageW(Field(window, argv[2]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
  return 0;
}

int Type(HWND window, wchar_t** argv) {
  HWND field = Field(window, argv[2]);
  for (const wchar_t* c = argv[3]; *c != 0; ++c) SendMessageW(field, WM_CHAR, *c, 1);
  return 0;
}

int Key(HWND window, wchar_t** argv) {
  HWND field = Field(window, argv[2]);
  const std::wstring key = argv[3];
  if (key == L"enter") {
    SendMessageW(field, WM_CHAR, L'\r', 1);
  } else {
    SendMessageW(field, WM_KEYDOWN, key == L"up" ? VK_UP : VK_DOWN, 1);
  }
  return 0;
}

int Spin(HWND window, wchar_t** argv) {
  // The up-down sends its parent UDN_DELTAPOS; a click's notice is sent the same way.
  HWND field = Field(window, argv[2]);
  HWND updown = GetWindow(field, GW_HWNDNEXT);
  RECT r{};
  GetClientRect(updown, &r);
  const int y = std::wstring(argv[3]) == L"up" ? r.bottom / 4 : r.bottom * 3 / 4;
  SendMessageW(updown, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, y));
  SendMessageW(updown, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, y));
  return 0;
}

// N digits, a 1 and then 0s.
std::wstring Digits(const wchar_t* count) {
  std::wstring digits(static_cast<std::size_t>(std::max(1, _wtoi(count))), L'0');
  digits[0] = L'1';
  return digits;
}

// The text on the clipboard: 0, or Fail's status with the reason said.
int OnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return Fail("no clipboard");
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) {
    CloseClipboard();
    return Fail("no memory for the clipboard");
  }
  std::copy(text.c_str(), text.c_str() + text.size() + 1,
            static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  return 0;
}

int PasteLong(HWND window, wchar_t** argv) {
  if (const int failed = OnClipboard(Digits(argv[3]))) return failed;
  HWND field = Field(window, argv[2]);
  SendMessageW(field, EM_SETSEL, 0, -1);
  SendMessageW(field, WM_PASTE, 0, 0);
  return 0;
}

// How long a paste of N digits takes into an edit control, or setting them whole, painting
// included, in milliseconds.
int TimeEdit(HWND target, const std::wstring& digits, bool paste) {
  if (paste) {
    if (const int failed = OnClipboard(digits)) return failed;
    SendMessageW(target, EM_SETSEL, 0, -1);
  }
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (paste) {
    SendMessageW(target, WM_PASTE, 0, 0);
  } else {
    SendMessageW(target, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(digits.c_str()));
  }
  RedrawWindow(target, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  QueryPerformanceCounter(&end);
  constexpr double kMillisecondsPerSecond = 1000.0;
  std::printf("%.1f\n", static_cast<double>(end.QuadPart - start.QuadPart) *
                            kMillisecondsPerSecond / static_cast<double>(frequency.QuadPart));
  return 0;
}

// Into the program's field, its own handling of the change with it.
int PasteTime(HWND window, wchar_t** argv) {
  return TimeEdit(Field(window, argv[2]), Digits(argv[3]), true);
}

// Into a bare edit control of this process made as the fields are, pasted or set whole: what
// costs what, told apart from the program's own handling.
int BareTime(HWND, wchar_t** argv) {
  constexpr int kBareSide = 300;
  const HWND frame = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, kBareSide,
                                     kBareSide, nullptr, nullptr, nullptr, nullptr);
  const HWND target =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                      kBareSide, kBareSide / 10, frame, nullptr, nullptr, nullptr);
  SendMessageW(target, EM_SETLIMITTEXT, 0, 0);
  UpdateWindow(frame);
  const int status = TimeEdit(target, Digits(argv[3]), std::wstring_view(argv[2]) == L"paste");
  DestroyWindow(frame);
  return status;
}

// A message box titled TITLE, waited for (up to the wait's bound): its text printed, then
// closed as by its OK.
int Box(HWND, wchar_t** argv) {
  constexpr int kTries = 300;
  constexpr DWORD kTryMs = 100;
  constexpr int kMessageTextId = 0xFFFF;  // a message box's text, a static
  HWND box = nullptr;
  for (int i = 0; i < kTries && (box = FindWindowW(L"#32770", argv[2])) == nullptr; ++i) {
    Sleep(kTryMs);
  }
  if (box == nullptr) return Fail("no message box");
  const HWND text = GetDlgItem(box, kMessageTextId);
  std::wstring said(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
  said.resize(
      static_cast<std::size_t>(GetWindowTextW(text, said.data(), static_cast<int>(said.size()))));
  std::printf("%s\n", Utf8(said).c_str());
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return 0;
}

int Length(HWND window, wchar_t** argv) {
  std::printf("%ld\n",
              static_cast<long>(SendMessageW(Field(window, argv[2]), WM_GETTEXTLENGTH, 0, 0)));
  return 0;
}

int Click(HWND window, wchar_t**) {
  SendMessageW(GetDlgItem(window, kButtonId), BM_CLICK, 0, 0);
  return 0;
}

int Exit(HWND window, wchar_t**) {
  for (std::size_t i = 0; i < std::size(trimbol::form::kMenu); ++i) {
    if (std::string_view(trimbol::form::kMenu[i].id) == trimbol::form::kExitItemId) {
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(kFirstMenuId + static_cast<int>(i), 0), 0);
    }
  }
  return 0;
}

int Fit(HWND window, wchar_t**) {
  HDC screen = GetDC(nullptr);
  FitCheck check{window, GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(nullptr, screen);
  EnumChildWindows(window, &CheckGroupBox, reinterpret_cast<LPARAM>(&check));
  // The button: the glyph, the gap and each of its captions in the window's language (the
  // one whose title it shows), with a gap's room on both sides.
  RECT r{};
  GetWindowRect(GetDlgItem(window, kButtonId), &r);
  const std::wstring title = Text(window);
  for (const auto& info : trimbol::texts::kLanguages) {
    if (title != Wide(trimbol::texts::TextOf(trimbol::form::kTitle, info.language))) continue;
    for (const auto id :
         {trimbol::form::kBitBtn2.startCaption, trimbol::form::kBitBtn2.stopCaption}) {
      const std::wstring caption = Wide(trimbol::texts::TextOf(id, info.language));
      const int width =
          TextWidth(caption, trimbol::form::kButtonFont, check.dpi) +
          MulDiv(kGlyphPixels + kGlyphGap + 2 * kGlyphGap, check.dpi, USER_DEFAULT_SCREEN_DPI);
      if (width > r.right - r.left) {
        std::printf("%s: %d > %ld\n", Utf8(caption).c_str(), width, r.right - r.left);
        check.fits = false;
      }
    }
  }
  if (check.fits) std::printf("fits\n");
  return 0;
}

int Texts(HWND window, wchar_t**) {
  std::printf("%s\n", Utf8(Text(window)).c_str());
  EnumChildWindows(window, &PrintGroupBox, 0);
  return 0;
}

// The window's thread's focus, where it has one to give.
bool FocusOf(HWND window, GUITHREADINFO* thread) {
  thread->cbSize = sizeof *thread;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), thread) != FALSE;
}

int Focus(HWND window, wchar_t**) {
  GUITHREADINFO thread{};
  if (!FocusOf(window, &thread)) return Fail("no thread info");
  std::printf("%d\n", thread.hwndFocus == nullptr ? 0 : GetDlgCtrlID(thread.hwndFocus));
  return 0;
}

int Press(HWND window, wchar_t** argv) {
  GUITHREADINFO thread{};
  if (!FocusOf(window, &thread)) return Fail("no thread info");
  if (thread.hwndFocus == nullptr) return Fail("press tab|enter, with a focus");
  // Posted, as typed keys are: the window's message loop and its dialog handling take them.
  const WPARAM key = std::wstring(argv[2]) == L"tab" ? VK_TAB : VK_RETURN;
  PostMessageW(thread.hwndFocus, WM_KEYDOWN, key, 1);
  PostMessageW(thread.hwndFocus, WM_KEYUP, key, 0xC0000001);
  Sleep(200);
  return 0;
}

int Frame(HWND window, wchar_t**) {
  RECT frame{};
  GetWindowRect(window, &frame);
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &screen);
  std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom,
              screen.rcWork.left, screen.rcWork.top, screen.rcWork.right, screen.rcWork.bottom);
  return 0;
}

int DisplayChange(HWND window, wchar_t** argv) {
  SetWindowPos(window, nullptr, _wtoi(argv[2]), _wtoi(argv[3]), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(window, WM_DISPLAYCHANGE, 32,
               MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  return 0;
}

int PanelText(HWND window, wchar_t**) {
  std::printf("%s\n", Utf8(Text(GetDlgItem(window, kPanelId))).c_str());
  return 0;
}

int Panel(HWND window, wchar_t**) {
  RECT r{};
  GetWindowRect(GetDlgItem(window, kPanelId), &r);
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}

int Repaint(HWND window, wchar_t**) {
  RedrawWindow(GetDlgItem(window, kPanelId), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

int PrintStep(HWND window, wchar_t**) {
  std::printf("%ld\n", Step(window));
  return 0;
}

int Layout(HWND window, wchar_t**) {
  RECT client{};
  GetClientRect(window, &client);
  std::printf("client %ld %ld\n", client.right, client.bottom);
  EnumChildWindows(window, &PrintPlace, reinterpret_cast<LPARAM>(window));
  return 0;
}

int Dpi(HWND window, wchar_t** argv) {
  // The suggested frame lives in the window's process, as the system's notice has it.
  const int dpi = _wtoi(argv[2]);
  RECT frame{};
  GetWindowRect(window, &frame);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
  if (target == nullptr) return Fail("cannot open the window's process");
  void* remote = VirtualAllocEx(target, nullptr, sizeof frame, MEM_COMMIT, PAGE_READWRITE);
  if (remote == nullptr || !WriteProcessMemory(target, remote, &frame, sizeof frame, nullptr)) {
    return Fail("cannot write into the window's process");
  }
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
  VirtualFreeEx(target, remote, 0, MEM_RELEASE);
  CloseHandle(target);
  return 0;
}

int Pace(HWND window, wchar_t** argv) {
  const double seconds = _wtof(argv[2]);
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  long last = Step(window);
  long steps = 0;
  do {
    Sleep(5);
    const long step = Step(window);
    steps += (step - last + 360) % 360;
    last = step;
    QueryPerformanceCounter(&now);
  } while (static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart < seconds);
  std::printf("%.2f\n",
              steps / (static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart));
  return 0;
}

// A command of the probe: its name, how many arguments follow it (kAnyArguments: it reads
// what it needs), and whether it acts on the window, which must then be there.
constexpr int kAnyArguments = -1;
struct Command {
  const wchar_t* name;
  int arguments;
  bool onWindow;
  int (*run)(HWND window, wchar_t** argv);
};
constexpr Command kCommands[] = {
    {L"wait", kAnyArguments, false, Wait},
    {L"version", 1, false, Version},
    {L"icons", 1, false, Icons},
    {L"read", kAnyArguments, true, Read},
    {L"set", 2, true, Set},
    {L"type", 2, true, Type},
    {L"key", 2, true, Key},
    {L"spin", 2, true, Spin},
    {L"pastelong", 2, true, PasteLong},
    {L"length", 1, true, Length},
    {L"pastetime", 2, true, PasteTime},
    {L"baretime", 2, false, BareTime},
    {L"box", 1, false, Box},
    {L"click", kAnyArguments, true, Click},
    {L"exit", kAnyArguments, true, Exit},
    {L"fit", kAnyArguments, true, Fit},
    {L"texts", kAnyArguments, true, Texts},
    {L"focus", 0, true, Focus},
    {L"press", 1, true, Press},
    {L"frame", kAnyArguments, true, Frame},
    {L"displaychange", 2, true, DisplayChange},
    {L"paneltext", kAnyArguments, true, PanelText},
    {L"panel", kAnyArguments, true, Panel},
    {L"repaint", kAnyArguments, true, Repaint},
    {L"step", kAnyArguments, true, PrintStep},
    {L"layout", kAnyArguments, true, Layout},
    {L"dpi", 1, true, Dpi},
    {L"pace", 1, true, Pace},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Fail("no command");
  for (const Command& command : kCommands) {
    if (std::wstring_view(argv[1]) != command.name) continue;
    if (command.arguments != kAnyArguments && argc != command.arguments + 2) continue;
    if (!command.onWindow) return command.run(nullptr, argv);
    const HWND window = Window();
    if (window == nullptr) return Fail("no window");
    return command.run(window, argv);
  }
  return Fail("unknown command");
}
