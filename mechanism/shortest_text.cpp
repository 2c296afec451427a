#include "mechanism/shortest_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

#include "mechanism/decimal_digits.h"
#include "mechanism/detail/shortest_tables.h"

namespace trimbol {
namespace {

// 64 x 64 bits to 128, as two halves; from 32-bit halves where the compiler has no 128-bit
// integer (32-bit x86), or where a test asks for that way.
struct Wide {
  std::uint64_t low, high;
};
Wide Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(TRIMBOL_NO_INT128)
  __extension__ using Unsigned128 = unsigned __int128;
  const Unsigned128 p = static_cast<Unsigned128>(a) * b;
  return {static_cast<std::uint64_t>(p), static_cast<std::uint64_t>(p >> 64)};
#else
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {(middle << 32) | (p00 & 0xFFFFFFFFu), p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32)};
#endif
}

// (m * factor) >> shift for a factor of two halves and a shift of at least 64.
std::uint64_t MultiplyShift(std::uint64_t m, const std::uint64_t factor[2], int shift) {
  const Wide low = Multiply(m, factor[0]);
  const Wide high = Multiply(m, factor[1]);
  // (high * 2^64 + low) >> shift, with low's lower half dropped first.
  const std::uint64_t sum = low.high + high.low;
  const std::uint64_t carry = sum < low.high ? 1 : 0;
  const int s = shift - 64;
  const std::uint64_t top = high.high + carry;
  return s == 0 ? sum : (sum >> s) | (top << (64 - s));
}

// floor(log2(5^e)) + 1, floor(log10(2^e)) and floor(log10(5^e)), exact over the doubles'
// exponents.
int Pow5Bits(int e) {
  return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359u) >> 19) + 1;
}
int Log10Pow2(int e) {
  return static_cast<int>((static_cast<std::uint32_t>(e) * 78913u) >> 18);
}
int Log10Pow5(int e) {
  return static_cast<int>((static_cast<std::uint32_t>(e) * 732923u) >> 20);
}
bool MultipleOfPowerOf5(std::uint64_t v, int p) {
  int count = 0;
  while (v % 5 == 0) {
    v /= 5;
    ++count;
  }
  return count >= p;
}
bool MultipleOfPowerOf2(std::uint64_t v, int p) {
  return (v & ((std::uint64_t{1} << p) - 1)) == 0;
}

// The shortest decimal digits * 10^exponent that read back as a positive finite x, the
// nearest to x among them (Ulf Adams's Ryu): the bounds of x's rounding interval are scaled
// by a power of ten held to 125 bits, enough for every double, and digits are dropped while
// the bounds still differ.
struct Decimal {
  std::uint64_t digits;
  int exponent;
};
Decimal ShortestDecimal(double x) {
  constexpr int kMantissaBits = 52;
  constexpr int kBias = 1023;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
  const int biased = static_cast<int>(bits >> kMantissaBits);
  // x = m2 * 2^e2, with two bits more to hold the interval's halves.
  const int e2 = (biased == 0 ? 1 : biased) - kBias - kMantissaBits - 2;
  const std::uint64_t m2 = biased == 0 ? mantissa : (std::uint64_t{1} << kMantissaBits) | mantissa;
  const bool even = (m2 & 1) == 0;
  const std::uint64_t mv = 4 * m2;
  // Next to a power of two the interval below is half as wide.
  const std::uint64_t mmShift = mantissa != 0 || biased <= 1 ? 1 : 0;

  std::uint64_t vr, vp, vm;
  int e10;
  bool vmTrailingZeros = false;
  bool vrTrailingZeros = false;
  const auto scaled = [&](const std::uint64_t factor[2], int shift) {
    vr = MultiplyShift(4 * m2, factor, shift);
    vp = MultiplyShift(4 * m2 + 2, factor, shift);
    vm = MultiplyShift(4 * m2 - 1 - mmShift, factor, shift);
  };
  if (e2 >= 0) {
    const int q = Log10Pow2(e2) - (e2 > 3 ? 1 : 0);
    e10 = q;
    const int k = shortest::kPow5Bits + Pow5Bits(q) - 1;
    scaled(shortest::kPow5Inverse[q], -e2 + q + k);
    if (q <= 21) {
      // Only then can the interval's ends be exact multiples of 10^q.
      if (mv % 5 == 0) {
        vrTrailingZeros = MultipleOfPowerOf5(mv, q);
      } else if (even) {
        vmTrailingZeros = MultipleOfPowerOf5(mv - 1 - mmShift, q);
      } else {
        vp -= MultipleOfPowerOf5(mv + 2, q) ? 1 : 0;
      }
    }
  } else {
    const int q = Log10Pow5(-e2) - (-e2 > 1 ? 1 : 0);
    e10 = q + e2;
    const int i = -e2 - q;
    const int k = Pow5Bits(i) - shortest::kPow5Bits;
    scaled(shortest::kPow5[i], q - k);
    if (q <= 1) {
      vrTrailingZeros = true;
      if (even) {
        vmTrailingZeros = mmShift == 1;
      } else {
        --vp;
      }
    } else if (q < 63) {
      vrTrailingZeros = MultipleOfPowerOf2(mv, q);
    }
  }

  int removed = 0;
  // One digit fewer for the value and both bounds; the digit the value lost.
  const auto dropDigit = [&] {
    const std::uint64_t digit = vr % 10;
    vr /= 10;
    vp /= 10;
    vm /= 10;
    ++removed;
    return digit;
  };
  std::uint64_t lastRemoved = 0;
  std::uint64_t digits;
  if (vmTrailingZeros || vrTrailingZeros) {
    // The rare case: an end of the interval may be taken, or the value is a tie.
    while (vp / 10 > vm / 10) {
      vmTrailingZeros = vmTrailingZeros && vm % 10 == 0;
      vrTrailingZeros = vrTrailingZeros && lastRemoved == 0;
      lastRemoved = dropDigit();
    }
    if (vmTrailingZeros) {
      while (vm % 10 == 0) {
        vrTrailingZeros = vrTrailingZeros && lastRemoved == 0;
        lastRemoved = dropDigit();
      }
    }
    // An exact half rounds to even.
    if (vrTrailingZeros && lastRemoved == 5 && vr % 2 == 0) lastRemoved = 4;
    digits = vr + ((vr == vm && (!even || !vmTrailingZeros)) || lastRemoved >= 5 ? 1 : 0);
  } else {
    bool roundUp = false;
    while (vp / 10 > vm / 10) roundUp = dropDigit() >= 5;
    digits = vr + (vr == vm || roundUp ? 1 : 0);
  }
  return {digits, e10 + removed};
}

}  // namespace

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
  const Decimal d = ShortestDecimal(x);
  char digits[24];
  int count = 0;
  for (std::uint64_t v = d.digits; v != 0; v /= 10)
    digits[count++] = static_cast<char>('0' + v % 10);
  std::reverse(digits, digits + count);
  // The exponent of d.ddd.
  const int exponent = d.exponent + count - 1;
  // Scientific: d[.ddd]e+XX, the exponent of at least two digits.
  char scientific[40];
  int length = 0;
  scientific[length++] = digits[0];
  if (count > 1) {
    scientific[length++] = '.';
    for (int k = 1; k < count; ++k) scientific[length++] = digits[k];
  }
  scientific[length++] = 'e';
  scientific[length++] = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) scientific[length++] = static_cast<char>('0' + magnitude / 100);
  scientific[length++] = static_cast<char>('0' + magnitude / 10 % 10);
  scientific[length++] = static_cast<char>('0' + magnitude % 10);
  const std::string_view digitText(digits, static_cast<std::size_t>(count));
  // Fixed, the shorter one taken and fixed on a tie.
  if (exponent >= count - 1) {
    // A whole number in fixed form is written exactly, all its digits (as long as the
    // shortest digits padded with zeros).
    if (exponent + 1 <= length) {
      AppendWholeExact(out, x);
      return;
    }
  } else if (exponent >= 0) {
    if (count + 1 <= length) {
      out.append(digitText.substr(0, static_cast<std::size_t>(exponent + 1))).append(".");
      out.append(digitText.substr(static_cast<std::size_t>(exponent + 1)));
      return;
    }
  } else if (count + 1 - exponent <= length) {
    out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digitText);
    return;
  }
  out.append(scientific, static_cast<std::size_t>(length));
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

void AppendWithin(std::string& out, double x, double tolerance) {
  if (!std::isfinite(x)) {
    AppendShortest(out, x);
    return;
  }
  if (std::fabs(x) <= tolerance) {
    out += '0';
    return;
  }
  std::string text;
  AppendShortest(text, x);
  // Its digits and where the point stands: x = 0.digits * 10^point.
  std::string digits;
  int point = 0;
  bool seenPoint = false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      seenPoint = true;
    } else {
      if (!seenPoint) ++point;
      digits += text[i];
    }
  }
  if (i < text.size()) point += std::atoi(text.c_str() + i + 1);
  const std::size_t lead = digits.find_first_not_of('0');
  point -= static_cast<int>(lead);
  digits.erase(0, lead);
  // Fewer digits, rounded half up, until one reads back within the tolerance.
  for (std::size_t keep = 1; keep < digits.size(); ++keep) {
    std::string rounded = digits.substr(0, keep);
    int shift = point;
    if (digits[keep] >= '5') {
      std::size_t k = keep;
      while (k > 0 && rounded[k - 1] == '9') rounded[--k] = '0';
      if (k == 0) {
        rounded.insert(rounded.begin(), '1');
        ++shift;
      } else {
        ++rounded[k - 1];
      }
    }
    const std::string candidate =
        std::string(x < 0 ? "-0." : "0.") + rounded + "e" + std::to_string(shift);
#if defined(__cpp_lib_to_chars)
    double value = 0.0;
    std::from_chars(candidate.data(), candidate.data() + candidate.size(), value);
#else
    // Without a floating-point from_chars (the WebAssembly build's): strtod in the "C" locale.
    const double value = std::strtod(candidate.c_str(), nullptr);
#endif
    if (std::fabs(value - x) <= tolerance) {
      AppendShortest(out, value);
      return;
    }
  }
  out += text;
}

}  // namespace trimbol
