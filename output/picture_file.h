// Writing a picture file whole or not at all: the bytes go to a hidden file beside it, which
// takes the file's name only once everything is written and flushed to the disk. Until then a
// SIGINT, SIGTERM or SIGHUP removes the hidden file before the program ends by that signal (on
// POSIX; on Windows the hidden file goes when the program ends in any way it can clean up).
// Names are UTF-8.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trimbol {

class PictureFile {
 public:
  explicit PictureFile(std::string path);
  // Removes the hidden file when the picture was not committed.
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // False with Error() set when the file cannot be made, or when the name is taken by
  // something that is not a regular file (a device, a folder, a pipe): that is never replaced.
  bool Open();
  // Every byte or false: a write cut short by a full disk is retried and then reports why.
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);
  // Puts the finished file in place of the name (of a symlink's target, keeping the link),
  // with the mode of the file it replaces; nothing is left when it fails.
  bool Commit();
  // Why the last step failed, naming the file: "cannot write 'x.gif': No space left on device".
  std::string Error() const;

 private:
  bool Fail(std::string reason);
  void Discard();

  std::string path_;
  std::string target_;
  std::string temporary_;
#ifdef _WIN32
  void* handle_ = nullptr;  // the hidden file's HANDLE
#else
  int fd_ = -1;
  mode_t mode_ = 0;
#endif
  std::string error_;
};

}  // namespace trimbol
