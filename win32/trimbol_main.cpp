// The program entry on Windows: the common controls, the one window, the message loop. The
// dialog-message handling gives Tab and Shift+Tab their walk through the controls.
// The common controls' header needs the base one first.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <optional>
#include <string>

#include "win32/language.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  std::string problem;
  const std::optional<trimbol::texts::Language> language =
      trimbol::win32::ProgramLanguage(&problem);
  if (!language) {
    // Said where it was started from when that has a standard error, else in a box.
    const std::string line = "trimbol: " + problem + "\n";
    DWORD written = 0;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE ||
        !WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
      MessageBoxW(nullptr, trimbol::win32::Wide(problem).c_str(), L"trimbol", MB_ICONERROR);
    }
    return 2;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  trimbol::win32::TForm1* form = trimbol::win32::TForm1::Create(instance, show, *language);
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
