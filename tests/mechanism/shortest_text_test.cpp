// The shortest double texts of the C library's printf against the C++ library's to_chars: the
// page's build has only the first, the table program the second, and their texts must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "mechanism/decimal_digits.h"
#include "mechanism/shortest_text.h"

namespace trimbol {
namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// The portable writer against the C++ library's to_chars, where there is one: random bit
// patterns, every power of two, short decimals, integers, and the neighbours of them all.
TEST(AppendShortestTest, ThePortableWriterIsToCharsByteForByte) {
  std::vector<double> xs = {0.0, -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                            1e22, 1e23, 9007199254740993.0, 0.1, 0.3, 123456789012345680000.0, 1e21,
                            1e-7, 0.000123, 100.0, 1234567.0, 9.5, 0.5, 1e15, 1e16,
                            // Whole numbers about 2^64, where the digits change source.
                            0x1p64, 0x1p64 - 2048.0, 1e19, 1e20};
  for (int e = -1074; e <= 1023; ++e) xs.push_back(std::ldexp(1.0, e));
  for (int e = -320; e <= 308; ++e) {
    for (const double m : {1.0, 2.5, 9.99, 1.2345}) xs.push_back(m * std::pow(10.0, e));
  }
  for (long long i = -2000; i <= 2000; ++i) xs.push_back(static_cast<double>(i * 7919));
  std::mt19937_64 random(20261225);
  for (int n = 0; n < 30000; ++n) {
    const std::uint64_t bits = random();
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    xs.push_back(x);
  }
  // Decimals of 14 to 17 digits, where one try at 15 digits must stop or must not.
  for (int n = 0; n < 20000; ++n) {
    const std::uint64_t bits = random();
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", 13 + n % 4, x);
    xs.push_back(std::strtod(text, nullptr));
  }
  const std::size_t base = xs.size();
  for (std::size_t i = 0; i < base; ++i) {
    xs.push_back(std::nextafter(xs[i], 0.0));
    xs.push_back(std::nextafter(xs[i], std::numeric_limits<double>::infinity()));
  }
  for (const double x : xs) {
    if (!std::isfinite(x)) continue;
    std::string portable;
    AppendShortestPortable(portable, x);
    char text[32];
    const std::string library(text, std::to_chars(text, text + sizeof text, x).ptr);
    ASSERT_EQ(portable, library) << std::hexfloat << x;
  }
}
#endif

// The exact writers against glibc's printf, exact at any precision: random bit patterns, the
// ends of the doubles, decimals next to a midpoint of the precision's digits (where the
// shortest digits alone would round the wrong way), whole numbers that are exact ties, and
// the neighbours of them all; at 15 digits (the window's) and a few others.
TEST(AppendScientificExactTest, IsPrintfByteForByte) {
  std::mt19937_64 random(20270102);
  const auto fromBits = [](std::uint64_t bits) {
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  };
  for (const int precision : {15, 1, 6, 16, 17}) {
    std::vector<double> xs = {5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.5, 1.0,
                              9.5, 99.5, 1e15, 1e16, 1e22, 1e23,
                              // Exact ties at 15 digits, to be rounded to even.
                              1234567890123455.0, 1234567890123465.0, 9999999999999995.0};
    for (int n = 0; n < 10000; ++n) {
      const double x = std::fabs(fromBits(random()));
      if (std::isfinite(x) && x > 0.0) xs.push_back(x);
    }
    for (int n = 0; n < 10000; ++n) {
      // A decimal of precision + 1 digits ending in 5, at any exponent.
      char text[64];
      std::uint64_t digits = random() % 9 + 1;
      for (int i = 1; i < std::min(precision, 17); ++i) digits = digits * 10 + random() % 10;
      std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(digits),
                    static_cast<int>(random() % 600) - 320);
      const double x = std::strtod(text, nullptr);
      if (std::isfinite(x) && x > 0.0) xs.push_back(x);
    }
    const std::size_t base = xs.size();
    for (std::size_t i = 0; i < base; ++i) {
      xs.push_back(std::nextafter(xs[i], 0.0));
      xs.push_back(std::nextafter(xs[i], std::numeric_limits<double>::infinity()));
    }
    for (const double x : xs) {
      if (!(x > 0.0) || !std::isfinite(x)) continue;
      std::string exact;
      AppendScientificExact(exact, x, precision);
      char text[64];
      std::snprintf(text, sizeof text, "%.*e", precision - 1, x);
      ASSERT_EQ(exact, text) << std::hexfloat << x << " at " << precision << " digits";
    }
  }
}

TEST(AppendWholeExactTest, IsPrintfByteForByte) {
  std::vector<double> xs = {1.0,    9.0,  10.0, 999999999.0,           1e9, 0x1p53, 0x1p63,
                            0x1p64, 1e22, 1e23, 1.7976931348623157e308};
  for (int e = 0; e <= 1023; ++e) xs.push_back(std::ldexp(1.0, e));
  std::mt19937_64 random(20270103);
  for (int n = 0; n < 5000; ++n) {
    const double x = std::floor(std::ldexp(1.0 + static_cast<double>(random() % 1000000) / 1e6,
                                           static_cast<int>(random() % 1023)));
    xs.push_back(x);
  }
  for (const double x : xs) {
    std::string exact;
    AppendWholeExact(exact, x);
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", x);
    ASSERT_EQ(exact, text) << std::hexfloat << x;
  }
}

}  // namespace
}  // namespace trimbol
