// The program entry on Windows: the common controls, the one window, the message loop. The
// dialog-message handling gives Tab and Shift+Tab their walk through the controls.
// The common controls' header needs the base one first.
#include <windows.h>

#include <commctrl.h>

#include "win32/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  trimbol::win32::TForm1* form = trimbol::win32::TForm1::Create(instance, show);
  if (form == nullptr) return 1;
  const HWND window = form->Handle();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
