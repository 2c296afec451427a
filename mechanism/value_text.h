// Text in and out of the model: reading a field as an integer, writing a value as text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trimbol {

// Reads a field text as a 32-bit integer: leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". A
// decimal value outside the 32-bit range, a ninth significant hexadecimal digit, an empty
// text or any other character makes the whole text read as 0. Hexadecimal has no range
// test, so "$FFFFFFFF" is -1.
std::int32_t ReadFieldInteger(std::string_view text);

// A short text that reads as the given one does whatever follows it: text + s and
// CompactFieldText(text) + s read as the same integer for every s. At most
// kMaxCompactFieldText bytes, so that a text of any length can be read in pieces.
std::string CompactFieldText(std::string_view text);
inline constexpr std::size_t kMaxCompactFieldText = 16;

// Whether a parameter field takes the text of one typed key: digits, "+" and "-", or the
// decimal separator (which the field shows but reads as 0). Enter and other keys are refused.
bool AcceptsTypedText(std::string_view typed, std::string_view separator);

// The field's value after `steps` steps of the spin arrows or Up/Down: the field holds a
// 32-bit integer, and a step past either end wraps around.
std::int32_t SteppedFieldValue(std::string_view text, std::int32_t steps);

// The shortest text that reads back as the same double, as std::to_chars writes it (fixed or
// scientific, whichever is shorter, fixed on a tie); NAN, INF and -INF for the others.
void AppendShortest(std::string& out, double x);
// The same from the C library's exact printf and strtod, for a library without a
// floating-point to_chars (the WebAssembly build's); AppendShortest uses it there.
void AppendShortestPortable(std::string& out, double x);

// The decimal separator is one character, at most this many bytes of UTF-8.
inline constexpr std::size_t kMaxSeparatorBytes = 4;

// A value text held without heap allocation; the longest is "-1.23456789012345E-308".
class ValueText {
 public:
  static constexpr std::size_t kCapacity = 24 + kMaxSeparatorBytes;

  std::string_view View() const { return {chars_.data(), size_}; }
  operator std::string_view() const { return View(); }  // NOLINT: a text is a text

  void Append(char c) { chars_[size_++] = c; }
  void Append(std::string_view s) {
    for (const char c : s) {
      Append(c);
    }
  }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t size_ = 0;
};

// General format with 15 significant digits: "NAN", "INF" (with "-" when the sign bit is
// set), "0" for either zero, fixed point for 0.d1d2... * 10^e with -3 <= e <= 15, else
// scientific as "1E-5" or "1.5E20". Only the first character of separator is used.
ValueText FormatValue(double x, std::string_view separator);

}  // namespace trimbol
