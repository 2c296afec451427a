// Program entry: the application, its title, the one window and the message loop.
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "manual/program_doc.h"
#include "trimbol/version.h"
#include "ui/application.h"
#include "ui/main_form.h"

namespace {

// While Qt opens the display, what it and the display libraries print is held back: when no
// display can be opened, Qt's last word is a fatal error that aborts the program, and one
// plain line says it better. When one opens, what was held is shown.
bool gOpeningDisplay = false;
QtMessageHandler gQtHandler = nullptr;
int gStandardError = -1;  // the real standard error while it is held back
int gHeld = -1;           // what was printed meanwhile

void HoldStandardError() {
  gHeld = memfd_create("trimbol-start", MFD_CLOEXEC);
  gStandardError = gHeld < 0 ? -1 : dup(STDERR_FILENO);
  if (gStandardError < 0) return;
  std::fflush(stderr);
  dup2(gHeld, STDERR_FILENO);
}

// Puts standard error back; with show, what was held goes out on it.
void ReleaseStandardError(bool show) {
  if (gStandardError < 0) return;
  std::fflush(stderr);
  dup2(gStandardError, STDERR_FILENO);
  close(gStandardError);
  gStandardError = -1;
  if (show && lseek(gHeld, 0, SEEK_SET) == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(gHeld, buf, sizeof buf)) > 0) {
      if (write(STDERR_FILENO, buf, static_cast<std::size_t>(n)) != n) break;
    }
  }
  close(gHeld);
  gHeld = -1;
}

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The display settings Qt was given, as the line names them.
std::string WhatWasTried(int argc, char** argv) {
  std::string platform = Setting("QT_QPA_PLATFORM");
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) platform = argv[i + 1];
  }
  std::string tried;
  const auto add = [&](const std::string& part) { tried += (tried.empty() ? "" : ", ") + part; };
  if (!platform.empty()) add("Qt platform '" + platform + "'");
  const std::string x11 = Setting("DISPLAY");
  const std::string wayland = Setting("WAYLAND_DISPLAY");
  if (!x11.empty()) add("X11 display '" + x11 + "'");
  if (!wayland.empty()) add("Wayland display '" + wayland + "'");
  if (x11.empty() && wayland.empty()) add("neither DISPLAY nor WAYLAND_DISPLAY is set");
  return tried;
}

int gArgc = 0;
char** gArgv = nullptr;

void QtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (gOpeningDisplay && type == QtFatalMsg) {
    ReleaseStandardError(false);
    const std::string name(trimbol::WindowProgramDoc().name);
    std::fprintf(stderr,
                 "%s: no display could be opened (%s); run it on a desktop, or on a virtual "
                 "display with xvfb-run\n",
                 name.c_str(), WhatWasTried(gArgc, gArgv).c_str());
    // Qt is half way through starting: nothing of it can be wound down.
    std::fflush(stderr);
    _exit(1);
  }
  if (gQtHandler != nullptr) {
    gQtHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    if (type == QtFatalMsg) std::abort();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(trimbol::VersionText(trimbol::WindowProgramDoc()).c_str(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(trimbol::HelpText(trimbol::WindowProgramDoc()).c_str(), stdout);
      return 0;
    }
  }
  std::string problem;
  const std::optional<trimbol::texts::Language> asked =
      trimbol::AskedLanguage(argc, argv, &problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", std::string(trimbol::WindowProgramDoc().name).c_str(),
                 problem.c_str());
    return 2;
  }
  gArgc = argc;
  gArgv = argv;
  gQtHandler = qInstallMessageHandler(QtMessage);
  gOpeningDisplay = true;
  HoldStandardError();
  QApplication application(argc, argv);
  gOpeningDisplay = false;
  ReleaseStandardError(true);
  const trimbol::texts::Language language = trimbol::WindowLanguage(asked);
  trimbol::DescribeApplication(language);
  trimbol::TForm1 form1(language);
  form1.show();
  return QApplication::exec();
}
