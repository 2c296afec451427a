// The program entry on Windows: the command line, the common controls, the one window, the
// message loop. The dialog-message handling gives Tab and Shift+Tab their walk through the
// controls.
// The common controls' header needs the base one first.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>

#include "manual/program_doc.h"
#include "win32/language.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// How it ends instead of opening the window: the status and what it says.
struct Answer {
  int status = kExitOk;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

bool HasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A console shows UTF-16 as it is, whatever its code page; a file or a pipe takes the UTF-8.
bool Write(DWORD which, std::string_view text) {
  if (text.empty()) return true;
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = trimbol::win32::Wide(text);
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
           0;
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

// A window program has no console of its own: what it says goes to the handles it was given
// (a pipe, a file), else to the console it was started from, else into a message box.
int Say(const Answer& exit) {
  if (!HasHandle(STD_OUTPUT_HANDLE) && !HasHandle(STD_ERROR_HANDLE) &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    // Read access too: a console's mode, which tells it from a file, needs it.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      SetStdHandle(STD_OUTPUT_HANDLE, console);
      SetStdHandle(STD_ERROR_HANDLE, console);
    }
  }
  if (!Write(STD_OUTPUT_HANDLE, exit.out) || !Write(STD_ERROR_HANDLE, exit.err)) {
    const std::string& text = exit.out.empty() ? exit.err : exit.out;
    MessageBoxW(nullptr, trimbol::win32::Wide(text).c_str(),
                trimbol::win32::Wide(trimbol::WindowsWindowProgramDoc().name).c_str(),
                exit.status == kExitOk ? MB_ICONINFORMATION : MB_ICONERROR);
  }
  return exit.status;
}

// What the command line asks for instead of the window: --help, --version (the first of them
// given), or a refusal of an option it does not take.
std::optional<Answer> Answered() {
  const trimbol::ProgramDoc& doc = trimbol::WindowsWindowProgramDoc();
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return std::nullopt;
  std::optional<Answer> answer;
  for (int i = 1; i < argc && !answer; ++i) {
    const std::wstring_view arg = argv[i];
    if (arg == L"--help") answer = Answer{kExitOk, trimbol::HelpText(doc), {}};
    if (arg == L"--version") answer = Answer{kExitOk, trimbol::VersionText(doc), {}};
  }
  for (int i = 1; i < argc && !answer; ++i) {
    const std::wstring_view arg = argv[i];
    if (arg == L"--language") {
      ++i;  // its code, which the language's reading judges
    } else if (!arg.starts_with(L"--language=")) {
      answer = Answer{
          kExitUsage,
          {},
          trimbol::UsageErrorText(doc, "unknown option '" + trimbol::win32::Utf8(arg) + "'")};
    }
  }
  LocalFree(argv);
  return answer;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  if (const std::optional<Answer> answer = Answered()) return Say(*answer);
  std::string problem;
  const std::optional<trimbol::texts::Language> language =
      trimbol::win32::ProgramLanguage(&problem);
  if (!language) {
    const std::string name(trimbol::WindowsWindowProgramDoc().name);
    return Say({kExitUsage, {}, name + ": " + problem + "\n"});
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  trimbol::win32::TForm1* form = trimbol::win32::TForm1::Create(instance, show, *language);
  if (form == nullptr) return kExitFailure;
  const HWND window = form->Handle();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
