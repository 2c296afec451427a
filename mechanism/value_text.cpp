#include "mechanism/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <version>

#include "mechanism/constants.h"

namespace trimbol {
namespace {

constexpr std::uint32_t kHexMaxSignificantDigits = 8;
constexpr std::int64_t kInt32Magnitude = std::int64_t{1} << 31;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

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
// The C++ library of the WebAssembly build has no floating-point to_chars: there the C
// library's printf, exact in musl, gives the same digits.
const char* ScientificDigits(char* out, std::size_t size, double x) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::to_chars(out, out + size, x, std::chars_format::scientific, kValueTextPrecision - 1)
      .ptr;
#else
  const int n = std::snprintf(out, size, "%.*e", kValueTextPrecision - 1, x);
  return out + (n > 0 ? n : 0);
#endif
}

}  // namespace

std::int32_t ReadFieldInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return 0;

  std::size_t hexStart = 0;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    hexStart = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hexStart = 2;
  }

  if (hexStart != 0) {
    const std::string_view digits = rest.substr(hexStart);
    if (digits.empty()) return 0;
    std::uint32_t value = 0;
    std::uint32_t significant = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return 0;
      if (value != 0 || d != 0) ++significant;
      if (significant > kHexMaxSignificantDigits) return 0;
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Two's complement wrap: the field is a 32-bit integer ("$FFFFFFFF" reads as -1).
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }

  std::int64_t magnitude = 0;
  for (const char c : rest) {
    if (!IsDecimalDigit(c)) return 0;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kInt32Magnitude) return 0;
  }
  if (!negative && magnitude == kInt32Magnitude) return 0;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string CompactFieldText(std::string_view text) {
  // Past a fault nothing that follows can make the text an integer.
  const std::string kNeverInteger = "?";
  std::string out;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i > 0) out += ' ';  // any number of leading spaces reads as one
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
  const std::string_view rest = text.substr(i);
  // "0" may still become "0x": kept as it is.
  if (rest.size() < 2) return out.append(rest);

  std::size_t hexStart = 0;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    hexStart = 1;
  } else if (rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hexStart = 2;
  }
  out.append(rest.substr(0, hexStart));
  const std::string_view digits = rest.substr(hexStart);
  std::size_t zeros = 0;
  while (zeros < digits.size() && digits[zeros] == '0') ++zeros;
  const std::string_view significant = digits.substr(zeros);
  if (hexStart != 0) {
    for (const char c : significant) {
      if (HexDigit(c) < 0) return kNeverInteger;
    }
    if (significant.size() > kHexMaxSignificantDigits) return kNeverInteger;
    // Leading zeros of hexadecimal digits count for nothing.
    if (zeros > 0) out += '0';
    return out.append(significant);
  }
  std::int64_t magnitude = 0;
  for (const char c : significant) {
    if (!IsDecimalDigit(c)) return kNeverInteger;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kInt32Magnitude) return kNeverInteger;
  }
  // Two zeros stay two: "00x1" is no hexadecimal number, "0x1" is.
  out.append(zeros < 2 ? zeros : 2, '0');
  return out.append(significant);
}

void AppendShortestPortable(std::string& out, double x) {
  if (std::isnan(x)) {
    out += "NAN";
    return;
  }
  if (std::isinf(x)) {
    out += x < 0 ? "-INF" : "INF";
    return;
  }
  if (std::signbit(x)) out += '-';
  x = std::fabs(x);
  if (x == 0.0) {
    out += '0';
    return;
  }
  // The fewest significant digits that read back as x: printf's correctly rounded p digits,
  // or where the rounding interval is lopsided (next to a power of two) the p-digit number
  // one step beyond them on the interval's wide side, the nearest there.
  char text[40];
  std::string digits;
  int exponent = 0;
  // A normal double lies nearer to any decimal of up to 15 digits that reads back as it than
  // half the spacing of 15-digit decimals, so such a shortest text is x rounded to 15 digits
  // with its trailing zeros dropped: one try settles most numbers. (Subnormals are coarser.)
  constexpr int kSureDigits = 15;
  const bool normal = x >= std::numeric_limits<double>::min();
  if (normal) {
    std::snprintf(text, sizeof text, "%.*e", kSureDigits - 1, x);
    if (std::strtod(text, nullptr) == x) {
      char* e = std::strchr(text, 'e');
      exponent = std::atoi(e + 1);
      digits.assign(1, text[0]);
      digits.append(text + 2, e);
      while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    }
  }
  for (int p = normal ? kSureDigits + 1 : 1; p <= 17 && digits.empty(); ++p) {
    std::snprintf(text, sizeof text, "%.*e", p - 1, x);
    char* e = std::strchr(text, 'e');
    const int power = std::atoi(e + 1);
    std::string d(1, text[0]);
    if (p > 1) d.append(text + 2, e);
    const auto readsBack = [&](const std::string& candidate) {
      const std::string back =
          candidate.substr(0, 1) + "." + candidate.substr(1) + "e" + std::to_string(power);
      return std::strtod(back.c_str(), nullptr) == x;
    };
    if (readsBack(d)) {
      digits = d;
      exponent = power;
      break;
    }
    // The neighbour on x's other side: up if the rounded digits lie below x, else down.
    const bool below = std::strtod(text, nullptr) < x;
    std::string n = d;
    int i = static_cast<int>(n.size()) - 1;
    if (below) {
      while (i >= 0 && n[i] == '9') n[i--] = '0';
      if (i < 0) continue;  // 9.99 up is 10.0: one digit more, left to the next p
      ++n[i];
    } else {
      while (i >= 0 && n[i] == '0') n[i--] = '9';
      if (i == 0 && n[0] == '1') continue;  // 1.00 down is 0.999: as above
      --n[i];
    }
    if (readsBack(n)) {
      digits = n;
      exponent = power;
    }
  }
  const int count = static_cast<int>(digits.size());
  // Scientific: d[.ddd]e+XX, the exponent of at least two digits.
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific.append(".").append(digits, 1);
  std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += text;
  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number in fixed form is written exactly, all its digits (as long as the
    // shortest digits padded with zeros).
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", x);
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  out += fixed.size() <= scientific.size() ? fixed : scientific;
}

void AppendShortest(std::string& out, double x) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  if (std::isfinite(x)) {
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, x).ptr);
    return;
  }
#endif
  AppendShortestPortable(out, x);  // and the non-finite by name
}

bool AcceptsTypedText(std::string_view typed, std::string_view separator) {
  if (typed.empty()) return false;
  if (typed == separator) return true;
  for (const char c : typed) {
    if (!IsDecimalDigit(c) && c != '+' && c != '-') return false;
  }
  return true;
}

std::int32_t SteppedFieldValue(std::string_view text, std::int32_t steps) {
  const auto next =
      static_cast<std::uint32_t>(ReadFieldInteger(text)) + static_cast<std::uint32_t>(steps);
  return static_cast<std::int32_t>(next);
}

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
