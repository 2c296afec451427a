// Drives and reads the running window from outside, as a user's clicks and keys would, for
// the tests under wine: trimbol-probe COMMAND...
//   wait                      until the window is shown (30 s at most)
//   read                      the five value labels, the button's caption and the eight fields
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
// The common controls' header needs the base one first.
#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form/window_design.h"
#include "win32/main_window.h"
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

int Fail(const char* message) {
  std::fprintf(stderr, "trimbol-probe: %s\n", message);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Fail("no command");
  const std::wstring command = argv[1];
  if (command == L"wait") {
    // Shown once it is whole: the window exists while its controls are still being made.
    const auto shown = [] { return Window() != nullptr && IsWindowVisible(Window()); };
    for (int i = 0; i < 300 && !shown(); ++i) Sleep(100);
    if (!shown()) return Fail("no window");
    std::printf("ready\n");
    return 0;
  }
  const HWND window = Window();
  if (window == nullptr) return Fail("no window");
  if (command == L"read") {
    for (int i = 0; i < 5; ++i)
      std::printf("%s\n", Utf8(Text(GetDlgItem(window, kFirstValueId + i))).c_str());
    std::printf("%s\n", Utf8(Text(GetDlgItem(window, kButtonId))).c_str());
    for (int i = 0; i < 8; ++i)
      std::printf("%s\n", Utf8(Text(GetDlgItem(window, kFirstFieldId + i))).c_str());
    return 0;
  }
  if (command == L"set" && argc == 4) {
    SendMessageW(Field(window, argv[2]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
    return 0;
  }
  if (command == L"type" && argc == 4) {
    HWND field = Field(window, argv[2]);
    for (const wchar_t* c = argv[3]; *c != 0; ++c) SendMessageW(field, WM_CHAR, *c, 1);
    return 0;
  }
  if (command == L"key" && argc == 4) {
    HWND field = Field(window, argv[2]);
    const std::wstring key = argv[3];
    if (key == L"enter") {
      SendMessageW(field, WM_CHAR, L'\r', 1);
    } else {
      SendMessageW(field, WM_KEYDOWN, key == L"up" ? VK_UP : VK_DOWN, 1);
    }
    return 0;
  }
  if (command == L"spin" && argc == 4) {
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
  if (command == L"click") {
    SendMessageW(GetDlgItem(window, kButtonId), BM_CLICK, 0, 0);
    return 0;
  }
  if (command == L"exit") {
    for (std::size_t i = 0; i < std::size(trimbol::form::kMenu); ++i) {
      if (std::string_view(trimbol::form::kMenu[i].id) == trimbol::form::kExitItemId) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(kFirstMenuId + static_cast<int>(i), 0), 0);
      }
    }
    return 0;
  }
  if (command == L"panel") {
    RECT r{};
    GetWindowRect(GetDlgItem(window, kPanelId), &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
  }
  if (command == L"repaint") {
    RedrawWindow(GetDlgItem(window, kPanelId), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
  }
  if (command == L"step") {
    std::printf("%ld\n", Step(window));
    return 0;
  }
  if (command == L"layout") {
    RECT client{};
    GetClientRect(window, &client);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    EnumChildWindows(window, &PrintPlace, reinterpret_cast<LPARAM>(window));
    return 0;
  }
  if (command == L"dpi" && argc == 3) {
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
  if (command == L"pace" && argc == 3) {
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
  return Fail("unknown command");
}
