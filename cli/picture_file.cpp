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
  // Unbuffered, so that a failed write keeps the system's reason ("File too large", "No space
  // left on device"); buffered, Qt reports only that a write failed.
  return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool PictureFile::Write(std::span<const std::uint8_t> bytes) {
  return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool PictureFile::Write(std::string_view text) {
  // A write cut short by a full disk reports no error; the next one does, with the reason.
  while (!text.empty()) {
    const qint64 written = file_.write(text.data(), static_cast<qint64>(text.size()));
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool PictureFile::Commit() {
  return file_.commit();
}

std::string PictureFile::Error() const {
  return "cannot write '" + path_ + "': " + file_.errorString().toStdString();
}

}  // namespace trimbol
