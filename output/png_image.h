// A picture as PNG bytes, with Qt's image writer; the programs write them whole with
// PictureFile, so a full disk is reported with its reason.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace trimbol {

// Nothing, with the writer's reason in *error, when the image cannot be encoded.
std::optional<QByteArray> EncodePng(const QImage& image, std::string* error);

}  // namespace trimbol
