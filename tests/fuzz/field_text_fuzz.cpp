// The field rule on arbitrary bytes, against a reference that parses the same grammar with
// regular expressions and compares magnitudes as digit strings (arbitrary precision).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "mechanism/field_text.h"

namespace {

std::string WithoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "" : digits.substr(first);
}

// True when decimal digit string a (no leading zeros) is greater than b.
bool Greater(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() > b.size() : a > b;
}

std::int32_t Reference(const std::string& text) {
  static const std::regex decimal("^ *([+-]?)([0-9]+)$");
  static const std::regex hex("^ *([+-]?)(\\$|0[xX]|[xX])([0-9A-Fa-f]+)$");
  std::smatch m;
  if (std::regex_match(text, m, decimal)) {
    const bool negative = m[1] == "-";
    const std::string magnitude = WithoutLeadingZeros(m[2]);
    if (Greater(magnitude, negative ? "2147483648" : "2147483647")) return 0;
    const long long value = magnitude.empty() ? 0 : std::stoll(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
  }
  if (std::regex_match(text, m, hex)) {
    const std::string digits = WithoutLeadingZeros(m[3]);
    if (digits.size() > 8) return 0;
    std::uint32_t value =
        digits.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    if (m[1] == "-") value = ~value + 1u;
    return static_cast<std::int32_t>(value);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t got = trimbol::ReadFieldInteger(text);
  const std::int32_t want = Reference(text);
  if (got != want) {
    __builtin_printf("field \"%s\": read %d, reference %d\n", text.c_str(), got, want);
    std::abort();
  }
  return 0;
}
