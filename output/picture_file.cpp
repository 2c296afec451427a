#include "output/picture_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace trimbol {
namespace {

// The one hidden file in progress, for the signal handler: a program writes one picture at a
// time. The handler may only use what is safe in a signal: unlink, and ending by the signal.
char gHiddenPath[PATH_MAX];
volatile std::sig_atomic_t gHiddenArmed = 0;

// The signals that end a program, and those of a crash (in a driver, say), which would
// otherwise leave the hidden file behind.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGSEGV, SIGBUS};

extern "C" void RemoveHiddenAndDie(int signal) {
  if (gHiddenArmed != 0) unlink(gHiddenPath);
  // SA_RESETHAND put the default action back: ending by the signal tells the shell what
  // happened (status 128 + signal), as a program without a handler would.
  std::raise(signal);
}

void InstallCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : kCleanupSignals) {
    struct sigaction old{};
    sigaction(signal, nullptr, &old);
    // Under nohup or a shell's trap '' the signal stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = RemoveHiddenAndDie;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string Folder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void PictureFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    gHiddenArmed = 0;
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool PictureFile::Open() {
  if (path_.empty()) return Fail("no file name");
  mode_ = NewFileMode();
  struct stat existing{};
  if (stat(path_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      return Fail("it exists and is not a regular file; nothing was written to it");
    }
    mode_ = existing.st_mode & 07777;
    // Through a symlink the picture replaces the file it points to, and the link stays.
    struct stat link{};
    if (lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char resolved[PATH_MAX];
      if (realpath(path_.c_str(), resolved) == nullptr) return Fail(std::strerror(errno));
      target_ = resolved;
    }
  } else if (errno != ENOENT) {
    return Fail(std::strerror(errno));
  } else if (struct stat link{}; lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // A link to nothing is not written through: the file it would make is one nobody chose here.
    return Fail("it is a symbolic link to a file that does not exist; nothing was written");
  }
  const std::string hidden = Folder(target_) + "/." + BaseName(target_) + ".XXXXXX";
  if (hidden.size() >= sizeof gHiddenPath) return Fail(std::strerror(ENAMETOOLONG));
  InstallCleanup();
  std::memcpy(gHiddenPath, hidden.c_str(), hidden.size() + 1);
  gHiddenArmed = 1;
  // mkostemp fills in the name where the handler reads it, so a signal at any moment finds
  // the file's name or a name that was never made.
  fd_ = mkostemp(gHiddenPath, O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    gHiddenArmed = 0;
    return Fail(std::strerror(error));
  }
  temporary_ = gHiddenPath;
  if (fchmod(fd_, mode_) != 0) return Fail(std::strerror(errno));
  return true;
}

bool PictureFile::Write(std::string_view text) {
  if (fd_ < 0) return Fail(error_.empty() ? "the file is not open" : error_);
  while (!text.empty()) {
    const ssize_t written = write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(std::strerror(errno));
    }
    // A short write is retried: the next one reports the reason, such as a full disk.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool PictureFile::Commit() {
  if (fd_ < 0) return Fail(error_.empty() ? "the file is not open" : error_);
  // On the disk before it takes the name: a crash leaves the old picture or the new one.
  if (fsync(fd_) != 0 && errno != EINVAL) return Fail(std::strerror(errno));
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail(std::strerror(errno));
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(std::strerror(errno));
  gHiddenArmed = 0;
  temporary_.clear();
  return true;
}

}  // namespace trimbol
