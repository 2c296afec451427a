/*
 * Checks the text FormatValue makes of a double: at most 15 significant digits, fixed or
 * scientific notation, and a decimal separator given by the caller. Tables of literal expected
 * texts pin down the edges, mostly through one helper that uses the point as separator. A sweep
 * over the exponent range then compares the results with ReferenceFormat, which reaches values no
 * table lists. The last test fills the stack before each call, since a result must not depend on
 * what earlier calls left there.
 */
#include "mechanism/value_text.h"

#include "tests/mechanism/reference_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace trimbol {
namespace {

struct FormatCase {
  double value;
  std::string expected;
};

// EXPECT rather than ASSERT lets the rest of a table run after a mismatch, and 17 significant
// digits in the message identify the double exactly.
void ExpectTexts(std::initializer_list<FormatCase> cases) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(std::string(FormatValue(c.value, ".")), c.expected)
        << std::setprecision(17) << c.value;
  }
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatValueTest, Examples) {
  // In decimal 3.14159265 / 180 is 0.0174532925, so rounding to 15 digits hides the binary error
  // and the trailing zeros are dropped.
  ExpectTexts({{1 * 3.14159265 / 180, "0.0174532925"},
               {360 * 3.14159265 / 180, "6.2831853"},
               {0.0001, "0.0001"},
               {0.00001, "1E-5"},
               {1e20, "1E20"},
               {3.141592653589793, "3.14159265358979"},
               {-3.141592653589793, "-3.14159265358979"}});
}

TEST(FormatValueTest, Special) {
  // Zero loses its sign, but a NaN and an infinity keep theirs.
  ExpectTexts({{0.0, "0"},
               {-0.0, "0"},
               {kNan, "NAN"},
               {std::copysign(kNan, -1.0), "-NAN"},
               {kInf, "INF"},
               {-kInf, "-INF"}});
}

TEST(FormatValueTest, FixedOrScientific) {
  // 0.000123 stays fixed while 0.0000123 turns scientific; at the other end 15 digits before the
  // point are written out and 1e15, with 16, is not. The exponent has neither a plus sign nor
  // leading zeros.
  ExpectTexts({{1.0, "1"},
               {-1.0, "-1"},
               {10.0, "10"},
               {0.5, "0.5"},
               {123456.789, "123456.789"},
               {0.001, "0.001"},
               {0.000123, "0.000123"},
               {0.0000123, "1.23E-5"},
               {-0.00001, "-1E-5"},
               {1e14, "100000000000000"},
               {999999999999999.0, "999999999999999"},
               {1e15, "1E15"},
               {1.5e20, "1.5E20"},
               {-2.5e-7, "-2.5E-7"},
               {1e-300, "1E-300"},
               {1e308, "1E308"}});
}

TEST(FormatValueTest, Rounding) {
  ExpectTexts({{0.1 + 0.2, "0.3"},
               {2.0 / 3.0, "0.666666666666667"},
               {1.0 / 3.0, "0.333333333333333"},
               {1234567890123456.0, "1.23456789012346E15"},
               // Rounding carries into a new digit and across the fixed/scientific edge.
               {999999999999999.875, "1E15"},
               {0.00009999999999999999, "0.0001"},
               {9.9999999999999995e-5, "0.0001"},
               {5e-324, "4.94065645841247E-324"},
               {std::numeric_limits<double>::max(), "1.79769313486232E308"},
               {-std::numeric_limits<double>::max(), "-1.79769313486232E308"}});
}

struct SeparatorCase {
  double value;
  std::string separator;
  std::string expected;
};

TEST(FormatValueTest, UsesTheFirstCharacterOfTheSeparator) {
  // The first character is a whole UTF-8 sequence, here of two or four bytes, while of ",." just
  // the comma counts. The expected literals are split because a hex escape would otherwise swallow
  // the digits after it.
  const SeparatorCase cases[] = {{1 * 3.14159265 / 180, ",", "0,0174532925"},
                                 {1.5e20, ",", "1,5E20"},
                                 {1e20, ",", "1E20"},
                                 {-2.5e-7, ",", "-2,5E-7"},
                                 {42.0, ",", "42"},
                                 {0.5, "\xd9\xab",
                                  "0\xd9\xab"
                                  "5"},
                                 {0.5, ",.", "0,5"},
                                 {-0.000123456789012345, "\xf0\x9f\x98\x80",
                                  "-0\xf0\x9f\x98\x80"
                                  "000123456789012345"}};
  for (const SeparatorCase& c : cases) {
    EXPECT_EQ(std::string(FormatValue(c.value, c.separator)), c.expected) << c.separator;
  }
}

TEST(FormatValueTest, MatchesTheCLibraryDigitsAcrossTheRange) {
  const double mantissas[] = {
      1.0, 1.5, 3.7860704823262, 9.99999999999999, 2.2250738585072014, 4.9406564584124654};
  // The ends go past what a double holds: 10^-324 rounds to 0, and 2.225 times 10^308 overflows to
  // infinity.
  for (int exponent = -324; exponent <= 308; ++exponent) {
    for (const double m : mantissas) {
      for (const double sign : {1.0, -1.0}) {
        const double x = sign * m * std::pow(10.0, exponent);
        for (const char* sep : {".", ","}) {
          ASSERT_EQ(std::string(FormatValue(x, sep)), testing_reference::ReferenceFormat(x, sep))
              << std::setprecision(17) << x;
        }
      }
    }
  }
}

// Leaves digits in the stack below the caller, where the next call's locals will lie.
[[gnu::noinline]] void FillStackWithDigits() {
  // volatile keeps the compiler from dropping writes that nothing reads.
  volatile char junk[4096];
  for (auto& c : junk) c = '7';
}

// Regression: the exponent was read past the end of the unterminated digit text, so digits
// left on the stack after "e-01" turned -0.3786 into -3.786E-10.
TEST(FormatValueTest, ExponentIsReadFromTheDigitsOnly) {
  for (const double x : {-0.378607048232627, 0.5, 1e-5, 123.0}) {
    // Filled again for each value, directly before the call, because the comparison below runs
    // other code over the same stack.
    FillStackWithDigits();
    const std::string text(FormatValue(x, "."));
    EXPECT_EQ(text, testing_reference::ReferenceFormat(x, ".")) << std::setprecision(17) << x;
  }
}

}  // namespace
}  // namespace trimbol
