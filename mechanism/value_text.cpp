#include "mechanism/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <version>

#include "mechanism/constants.h"
#include "mechanism/decimal_digits.h"

namespace trimbol {
namespace {

// Length in bytes of the UTF-8 character that starts s, clipped to s.
std::size_t FirstCharacterBytes(std::string_view s) {
  if (s.empty()) return 0;
  const auto lead = static_cast<unsigned char>(s.front());
  std::size_t bytes = 1;
  if (lead >= 0xF0) {
    bytes = 4;
  } else if (lead >= 0xE0) {
    bytes = 3;
  } else if (lead >= 0xC0) {
    bytes = 2;
  }
  return bytes < s.size() ? bytes : s.size();
}

// x in scientific notation with 15 significant digits, correctly rounded; returns the end.
// The C++ library of the WebAssembly build has no floating-point to_chars: there exact
// integer arithmetic gives the same digits (its printf would too, at ten times the size).
const char* ScientificDigits(char* out, std::size_t size, double x) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(out, out + size, x, std::chars_format::scientific, kValueTextPrecision - 1)
      .ptr;
#else
  std::string text;
  AppendScientificExact(text, x, kValueTextPrecision);
  const std::size_t n = std::min(text.size(), size);
  std::memcpy(out, text.data(), n);
  return out + n;
#endif
}

}  // namespace

ValueText FormatValue(double x, std::string_view separator) {
  ValueText out;
  const std::string_view sep = separator.substr(0, FirstCharacterBytes(separator));
  if (std::signbit(x) && !(x == 0.0)) out.Append('-');
  if (std::isnan(x)) {
    out.Append("NAN");
    return out;
  }
  if (std::isinf(x)) {
    out.Append("INF");
    return out;
  }
  if (x == 0.0) {
    out.Append('0');
    return out;
  }

  // "d.dddddddddddddde-XXX": correctly rounded to 15 significant digits.
  char sci[32];
  const char* end = ScientificDigits(sci, sizeof sci, std::fabs(x));
  char digits[kValueTextPrecision];
  int count = 0;
  const char* p = sci;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  // Exponent of 0.d1d2... * 10^e is one more than that of d1.d2... * 10^(e-1). The text is
  // not terminated, and from_chars takes no "+".
  int sciExponent = 0;
  const char* expStart = p + 1;
  if (expStart != end && *expStart == '+') ++expStart;
  std::from_chars(expStart, end, sciExponent);
  const int e = sciExponent + 1;

  if (e >= kFixedMinExponent && e <= kFixedMaxExponent) {
    if (e <= 0) {
      out.Append('0');
    } else {
      for (int k = 0; k < e; ++k) out.Append(k < count ? digits[k] : '0');
    }
    const int used = e > 0 ? e : 0;
    if (count > used) {
      out.Append(sep);
      for (int k = e; k < 0; ++k) out.Append('0');
      for (int k = used; k < count; ++k) out.Append(digits[k]);
    }
    return out;
  }

  out.Append(digits[0]);
  if (count > 1) {
    out.Append(sep);
    for (int k = 1; k < count; ++k) out.Append(digits[k]);
  }
  out.Append('E');
  int exponent = e - 1;
  if (exponent < 0) {
    out.Append('-');
    exponent = -exponent;
  }
  char expDigits[8];
  const auto expEnd = std::to_chars(expDigits, expDigits + sizeof expDigits, exponent).ptr;
  out.Append(std::string_view(expDigits, static_cast<std::size_t>(expEnd - expDigits)));
  return out;
}

}  // namespace trimbol
