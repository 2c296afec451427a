// The whole-file writer on Windows: the same steps with the Windows calls, names in UTF-16.
#include <windows.h>

#include <random>
#include <string>

#include "output/picture_file.h"

namespace trimbol {
namespace {

// The first call measures and the second fills. The length is passed explicitly, so no terminator
// is counted in n, and empty text gives an empty string.
std::wstring Wide(const std::string& text) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

// The reasons as the POSIX build words them, so a message reads alike on every system.
std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_FILENAME_EXCED_RANGE:
      return "File name too long";
    case ERROR_INVALID_NAME:
      return "Invalid argument";
    // A code without a wording here keeps its number: ERROR_FILE_EXISTS comes out as "Windows
    // error 80".
    default:
      return "Windows error " + std::to_string(error);
  }
}

std::string::size_type LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

}  // namespace

// Closes before deleting, because the handle was opened without sharing and the delete would fail
// while it is held. Resetting both members makes a second call, such as the destructor's after
// Fail(), do nothing.
void PictureFile::Discard() {
  if (handle_ != nullptr) CloseHandle(handle_);
  handle_ = nullptr;
  if (!temporary_.empty()) {
    DeleteFileW(Wide(temporary_).c_str());
    temporary_.clear();
  }
}

bool PictureFile::Open() {
  if (path_.empty()) return Fail("no file name");
  const DWORD attributes = GetFileAttributesW(Wide(path_).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return Fail("it exists and is not a regular file; nothing was written to it");
  }
  const auto slash = LastSeparator(target_);
  // The slash stays with the folder: "out/x.gif" gives "out/" and "x.gif", and a hidden name like
  // "out/.x.gif.4711". Staying in the target's folder lets Commit() rename instead of copy.
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string hidden = folder + "." + base + "." + std::to_string(seed() % 1000000);
    // CREATE_NEW refuses a name that is already there, so a number in use never overwrites another
    // file; it costs one of the 100 attempts.
    HANDLE handle = CreateFileW(Wide(hidden).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = handle;
      temporary_ = hidden;
      return true;
    }
    // Only a name collision is worth another number; other errors end the attempts with their own
    // reason.
    if (GetLastError() != ERROR_FILE_EXISTS) return Fail(Reason(GetLastError()));
  }
  return Fail(Reason(ERROR_FILE_EXISTS));
}

bool PictureFile::Write(std::string_view text) {
  // After a failed step the handle is gone but error_ remains, so a later call repeats the first
  // reason.
  if (handle_ == nullptr) return Fail(error_.empty() ? "the file is not open" : error_);
  while (!text.empty()) {
    DWORD written = 0;
    // WriteFile counts in a DWORD, so longer text goes in pieces of at most 1 GiB: 2.5 GiB takes
    // at least three calls.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    if (!WriteFile(handle_, text.data(), piece, &written, nullptr)) {
      return Fail(Reason(GetLastError()));
    }
    // A successful call that wrote nothing would otherwise loop for ever.
    if (written == 0) return Fail(Reason(ERROR_DISK_FULL));
    text.remove_prefix(written);
  }
  return true;
}

bool PictureFile::Commit() {
  if (handle_ == nullptr) return Fail(error_.empty() ? "the file is not open" : error_);
  // On the disk before it takes the name: a crash leaves the old picture or the new one.
  if (!FlushFileBuffers(handle_)) return Fail(Reason(GetLastError()));
  // The unshared handle must be closed before the rename. temporary_ stays set until the move
  // succeeds, so a failure there still removes the hidden file.
  CloseHandle(handle_);
  handle_ = nullptr;
  const std::wstring hidden = Wide(temporary_);
  // The attribute would follow the file through the rename and leave the finished picture hidden.
  SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(hidden.c_str(), Wide(target_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Fail(Reason(GetLastError()));
  }
  temporary_.clear();
  return true;
}

}  // namespace trimbol
