#include "cli/picture_file.h"

#include <QString>

namespace trimbol {

PictureFile::PictureFile(const std::string& path)
    : path_(path), file_(QString::fromStdString(path)) {
  // A picture replaces whatever had the name, even through a folder that is not writable by
  // a rename: never write into the old file in place.
  file_.setDirectWriteFallback(false);
}

bool PictureFile::Open() {
  return file_.open(QIODevice::WriteOnly);
}

bool PictureFile::Write(std::span<const std::uint8_t> bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  return file_.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

bool PictureFile::Write(std::string_view text) {
  const auto size = static_cast<qint64>(text.size());
  return file_.write(text.data(), size) == size;
}

bool PictureFile::Commit() {
  return file_.commit();
}

std::string PictureFile::Error() const {
  return "cannot write '" + path_ + "': " + file_.errorString().toStdString();
}

}  // namespace trimbol
