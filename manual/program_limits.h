// The ranges and defaults the command-line programs take: the option reader enforces these,
// and --help and the manual pages state them from the same constants.
#pragma once

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "mechanism/constants.h"
#include "render/scene.h"

namespace trimbol {

struct TickRange {
  long long min;
  long long max;
  long long fallback;
};
// The table streams its rows, so any count is fine.
inline constexpr TickRange kTableTicks{0, 1'000'000'000, kStepsPerRevolution};
// Pictures and charts: a revolution by default; the bound keeps a mistyped count from running
// for hours, as they hold every tick at once where the table streams its rows.
inline constexpr TickRange kPictureTicks{1, 100'000, kStepsPerRevolution};

// A count of ticks as --ticks takes it: a whole number in decimal within the range.
inline std::optional<long long> ReadTickCount(std::string_view text, TickRange range) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  if (value < range.min || value > range.max) return std::nullopt;
  return value;
}

// A count handed over as a number (from a script) that --ticks would take.
constexpr bool TakesTickCount(double n, TickRange range) {
  return n >= static_cast<double>(range.min) && n <= static_cast<double>(range.max) &&
         n == static_cast<double>(static_cast<long long>(n));
}

// The crank speeds --rpm takes [revolutions a minute]. The time derivatives are those by Fi
// times omega or omega^2 (omega = 2 pi rpm / 60); between these bounds omega^2 stays within
// 1e-198 .. 1e202, so a derivative neither overflows nor loses its digits to underflow
// unless its own size is beyond 1e100 or below 1e-100.
struct NumberRange {
  double min;
  double max;
  const char* text;  // as --help and the messages write it
};
inline constexpr NumberRange kCrankSpeeds{1e-100, 1e100, "1e-100 to 1e100"};

// A number in decimal ("1500", "2.5", "1e3", no sign "+", no spaces) within the range, as --rpm
// takes it. The WebAssembly build's C++ library reads no double: there (and in a test that asks
// for it) the text is checked to be one from_chars reads and read by the C library's strtod,
// exact in musl and glibc.
inline std::optional<double> ReadNumber(std::string_view text, NumberRange range) {
  double value = 0.0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && \
    !defined(TRIMBOL_NO_DOUBLE_FROM_CHARS)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  value = std::strtod(std::string(text).c_str(), nullptr);
#endif
  // NaN fails both comparisons.
  if (!(value >= range.min && value <= range.max)) return std::nullopt;
  return value;
}

// A crank speed handed over as a number: 0 for none (derivatives by Fi), or one --rpm takes.
constexpr bool TakesCrankSpeed(double rpm) {
  return rpm == 0.0 || (rpm >= kCrankSpeeds.min && rpm <= kCrankSpeeds.max);
}

// A chart's size when none is asked for: pixels for a PNG, points for SVG and PDF.
inline constexpr int kChartWidth = 1000;
inline constexpr int kChartHeight = 600;

}  // namespace trimbol
