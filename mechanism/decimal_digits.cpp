#include "mechanism/decimal_digits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace trimbol {
namespace {

// An unsigned integer of up to 40 32-bit limbs, lowest first: enough for every double scaled
// by the powers of ten and two a conversion needs (5e-324 * 10^340 < 2^1200).
class Big {
 public:
  static constexpr std::size_t kLimbs = 40;

  explicit Big(std::uint64_t v = 0) {
    limbs_[0] = static_cast<std::uint32_t>(v);
    limbs_[1] = static_cast<std::uint32_t>(v >> 32);
  }
  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t p = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
  }
  void MultiplyByPowerOf10(int n) {
    for (; n >= 9; n -= 9) Multiply(1000000000u);
    for (; n > 0; --n) Multiply(10u);
  }
  void ShiftLeft(int bits) {
    const std::size_t whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    for (std::size_t i = kLimbs; i-- > 0;) {
      const std::uint64_t high = i >= whole ? limbs_[i - whole] : 0;
      const std::uint64_t low = i >= whole + 1 ? limbs_[i - whole - 1] : 0;
      limbs_[i] = static_cast<std::uint32_t>(((high << 32 | low) << part) >> 32);
    }
  }
  // The remainder, the quotient kept.
  std::uint32_t Divide(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (std::size_t i = kLimbs; i-- > 0;) {
      const std::uint64_t v = rest << 32 | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(v / divisor);
      rest = v % divisor;
    }
    return static_cast<std::uint32_t>(rest);
  }
  void Subtract(const Big& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - b.limbs_[i] - borrow;
      limbs_[i] = static_cast<std::uint32_t>(d);
      borrow = d < 0 ? 1 : 0;
    }
  }
  bool IsZero() const {
    return std::all_of(limbs_.begin(), limbs_.end(), [](std::uint32_t l) { return l == 0; });
  }
  friend int Compare(const Big& a, const Big& b) {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::array<std::uint32_t, kLimbs> limbs_{};
};

// x = mantissa * 2^exponent, the mantissa a whole number below 2^53.
struct Binary {
  std::uint64_t mantissa;
  int exponent;
};
Binary Split(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | std::uint64_t{1} << 52, biased - 1075};
}

// The digits of x / 10^k rounded to a whole number q with the remainder's comparison to a
// half (-1, 0, 1): x = m 2^e against 10^k, both sides scaled to whole numbers.
struct Quotient {
  std::uint64_t q;
  int half;
};
Quotient DivideByPowerOf10(const Binary& b, int k) {
  Big number(b.mantissa);
  Big unit(1);
  if (b.exponent > 0) number.ShiftLeft(b.exponent);
  if (b.exponent < 0) unit.ShiftLeft(-b.exponent);
  if (k > 0) unit.MultiplyByPowerOf10(k);
  if (k < 0) number.MultiplyByPowerOf10(-k);
  // Long division, a decimal digit at a time: the quotient is below 10^19 (a decimal exponent
  // guessed one too low gives one digit more than asked, up to 18).
  std::array<Big, 19> units;
  units[0] = unit;
  for (std::size_t j = 1; j < units.size(); ++j) {
    units[j] = units[j - 1];
    units[j].Multiply(10);
  }
  std::uint64_t q = 0;
  for (std::size_t j = units.size(); j-- > 0;) {
    int digit = 0;
    while (Compare(number, units[j]) >= 0) {
      number.Subtract(units[j]);
      ++digit;
    }
    q = q * 10 + static_cast<std::uint64_t>(digit);
  }
  number.Multiply(2);
  return {q, Compare(number, unit)};
}

std::uint64_t PowerOf10(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

void AppendScientificExact(std::string& out, double x, int precision) {
  const Binary b = Split(x);
  // The decimal exponent of x, from its binary one (it may be one too low; the digits say).
  int top = 63;
  while ((b.mantissa >> top & 1) == 0) --top;
  int exponent = static_cast<int>((b.exponent + top) * 0.30102999566398120);
  if (b.exponent + top < 0) --exponent;
  Quotient d{};
  for (;;) {
    d = DivideByPowerOf10(b, exponent - (precision - 1));
    if (d.q >= PowerOf10(precision)) {
      ++exponent;
    } else if (d.q < PowerOf10(precision - 1)) {
      --exponent;
    } else {
      break;
    }
  }
  if (d.half > 0 || (d.half == 0 && d.q % 2 == 1)) ++d.q;
  if (d.q == PowerOf10(precision)) {
    d.q /= 10;
    ++exponent;
  }
  char digits[20];
  for (int i = precision - 1; i >= 0; --i, d.q /= 10) digits[i] = static_cast<char>('0' + d.q % 10);
  out += digits[0];
  if (precision > 1) out.append(".").append(digits + 1, static_cast<std::size_t>(precision - 1));
  out += exponent < 0 ? "e-" : "e+";
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

void AppendWholeExact(std::string& out, double x) {
  const Binary b = Split(x);
  // A whole double has no fraction: a negative exponent only drops zero bits.
  Big number(b.exponent < 0 ? b.mantissa >> -b.exponent : b.mantissa);
  if (b.exponent > 0) number.ShiftLeft(b.exponent);
  // Nine digits at a time, lowest first.
  std::string reversed;
  do {
    std::uint32_t chunk = number.Divide(1000000000u);
    for (int i = 0; i < 9; ++i, chunk /= 10) reversed += static_cast<char>('0' + chunk % 10);
  } while (!number.IsZero());
  while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
  out.append(reversed.rbegin(), reversed.rend());
}

}  // namespace trimbol
