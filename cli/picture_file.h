// Writing a picture file whole or not at all: the bytes go to a file beside it, which takes
// the file's name only once everything is written. Encoders write into memory and hand the
// bytes over here: Qt's own writers do not notice a write that a full disk cut short.
#pragma once

#include <QSaveFile>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trimbol {

class PictureFile {
 public:
  explicit PictureFile(const std::string& path);

  // False with Error() set when the file cannot be made.
  bool Open();
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);
  // Renames the finished file into place; nothing is left when it fails.
  bool Commit();
  // Why the last step failed, naming the file: "cannot write 'x.gif': No space left on device".
  std::string Error() const;

 private:
  std::string path_;
  QSaveFile file_;
};

}  // namespace trimbol
