#include "cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace trimbol {
namespace {

constexpr std::chrono::milliseconds kRedrawInterval{100};

}  // namespace

Progress::Progress(std::string program, std::string unit)
    : program_(std::move(program)), unit_(std::move(unit)), terminal_(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
  Clear();
}

void Progress::Report(long long done, long long total) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (shown_ && now - last_ < kRedrawInterval && done != total) return;
  last_ = now;
  shown_ = true;
  // Carriage return and erase to the end of the line: the line is rewritten in place.
  std::fprintf(stderr, "\r%s: %s %lld of %lld\033[K", program_.c_str(), unit_.c_str(), done, total);
  std::fflush(stderr);
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace trimbol
