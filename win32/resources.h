// The resources the program's .rc gives it.
#pragma once

#define kIconResource 1
#define kGlyphResource 2

#ifndef RC_INVOKED
#include <windows.h>

namespace trimbol::win32 {

// The button's picture: its side, the colour it treats as transparent (silver), and the
// room between it and the caption.
inline constexpr int kGlyphPixels = 18;
inline constexpr COLORREF kGlyphTransparent = RGB(192, 192, 192);
inline constexpr int kGlyphGap = 4;

}  // namespace trimbol::win32
#endif
