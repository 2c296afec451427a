/*
 * Reads the text of an integer field as a 32-bit value, shortens such text without changing how it
 * reads, filters typed keys and steps the value. FieldIntegerOf decides whether a text names an
 * integer; ReadFieldInteger turns its refusal into 0, and stepping starts from that result.
 * CompactFieldText walks the same grammar in the same order (spaces, sign, prefix, digits,
 * limits), so a change to the rules in one must be matched in the other.
 */
#include "mechanism/field_text.h"

#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace

std::optional<std::int32_t> FieldIntegerOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Spaces are skipped only before the sign: in "- 5" the space stays in the rest and is refused
  // as a non-digit.
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return std::nullopt;

  std::size_t hexStart = 0;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    hexStart = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hexStart = 2;
  }

  if (hexStart != 0) {
    const std::string_view digits = rest.substr(hexStart);
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    std::uint32_t significant = 0;
    for (const char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      // Leading zeros do not count, so "$000000001" reads as 1. Stopping at a ninth significant
      // digit keeps the shift below from dropping high bits.
      if (value != 0 || d != 0) ++significant;
      if (significant > kHexMaxSignificantDigits) return std::nullopt;
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Two's complement wrap: the field is a 32-bit integer ("$FFFFFFFF" reads as -1).
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }

  std::int64_t magnitude = 0;
  for (const char c : rest) {
    if (!IsDecimalDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Testing after each digit bounds the magnitude by 2^31 before the next multiplication, so a
    // text of any length cannot overflow the 64-bit sum.
    if (magnitude > kInt32Magnitude) return std::nullopt;
  }
  // The loop lets 2147483648 through for the sake of "-2147483648"; without the minus sign it is
  // out of range.
  if (!negative && magnitude == kInt32Magnitude) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ReadFieldInteger(std::string_view text) {
  return FieldIntegerOf(text).value_or(0);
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
    // The single zero kept above matters when no significant digit follows: "$000" becomes "$0",
    // which names 0, whereas "$" alone is refused.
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
  // The longest result is 14 characters: a space, a sign, two zeros and ten digits.
  return out.append(significant);
}

bool AcceptsTypedText(std::string_view typed, std::string_view separator) {
  if (typed.empty()) return false;
  if (typed == separator) return true;
  // Only the characters are judged, not their order: "1-2" passes here, though FieldIntegerOf
  // refuses it.
  for (const char c : typed) {
    if (!IsDecimalDigit(c) && c != '+' && c != '-') return false;
  }
  return true;
}

// The sum is taken unsigned because signed overflow is undefined: 2147483647 plus one step gives
// -2147483648.
std::int32_t SteppedFieldValue(std::string_view text, std::int32_t steps) {
  const auto next =
      static_cast<std::uint32_t>(ReadFieldInteger(text)) + static_cast<std::uint32_t>(steps);
  return static_cast<std::int32_t>(next);
}

}  // namespace trimbol
