// A value as the window's labels show it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trimbol {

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
