// The start button's picture, drawn here in a 16-colour style.
#pragma once

#include <QImage>
#include <QPixmap>

namespace trimbol {

inline constexpr int kGlyphSize = 18;

// An 18 x 18 picture in the 16 standard colours on silver: a framed square between two
// curved arrows, dark red on the left and dark blue on the right.
QImage StartGlyphImage();
// The same with the silver background made transparent, as the button shows it.
QPixmap StartGlyph();

}  // namespace trimbol
