/*
 * Encodes into a memory buffer, touching no file.
 */
#include "output/png_image.h"

#include <QBuffer>
#include <QImageWriter>

namespace trimbol {

std::optional<QByteArray> EncodePng(const QImage& image, std::string* error) {
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QImageWriter writer(&bytes, "png");
  // error must point to a string: a failure writes to it, success leaves it alone.
  if (!writer.write(image)) {
    *error = writer.errorString().toStdString();
    return std::nullopt;
  }
  return bytes.data();
}

}  // namespace trimbol
