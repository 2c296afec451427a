// An independent value-text reference: the C library's "%.14e" digits, laid out by the rule.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace trimbol::testing_reference {

inline std::string ReferenceFormat(double x, std::string_view separator) {
  // Negative zero drops its sign, while a NaN keeps the one in its sign bit and so reads -NAN.
  const std::string sign = std::signbit(x) && x != 0.0 ? "-" : "";
  if (std::isnan(x)) return sign + "NAN";
  if (std::isinf(x)) return sign + "INF";
  if (x == 0.0) return "0";

  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  // One more than the printed exponent, so it counts the digits before the separator: 0.0174532925
  // prints as 1.74532925000000e-02, e is -1, and one zero goes between the separator and the
  // digits.
  const int e = std::atoi(p + 1) + 1;  // snprintf terminates its text
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string out = sign;
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += "0";
      out += separator;
      out += std::string(static_cast<std::size_t>(-e), '0') + digits;
    } else {
      // A number with fewer digits than its whole part is padded: 100 trims to the single digit 1
      // with e = 3, so two zeros follow.
      std::string whole = digits.substr(0, static_cast<std::size_t>(std::min(e, count)));
      whole += std::string(static_cast<std::size_t>(std::max(0, e - count)), '0');
      out += whole;
      if (count > e) {
        out += separator;
        out += digits.substr(static_cast<std::size_t>(e));
      }
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (count > 1) {
    out += separator;
    out += digits.substr(1);
  }
  return out + "E" + std::to_string(e - 1);
}

}  // namespace trimbol::testing_reference
