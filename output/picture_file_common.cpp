// What the whole-file writer does the same way on every system; picture_file.cpp (POSIX) and
// picture_file_windows.cpp make, write and commit the hidden file.
#include <string>
#include <utility>

#include "output/picture_file.h"

namespace trimbol {

PictureFile::PictureFile(std::string path) : path_(std::move(path)), target_(path_) {}

PictureFile::~PictureFile() {
  Discard();
}

bool PictureFile::Fail(std::string reason) {
  error_ = std::move(reason);
  Discard();
  return false;
}

bool PictureFile::Write(std::span<const std::uint8_t> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PictureFile::Error() const {
  return "cannot write '" + path_ + "': " + error_;
}

}  // namespace trimbol
