/*
 * Checks the text rules for fields and values: reading a field as a 32-bit integer, compacting a
 * text that arrives in pieces, writing doubles in shortest form or with up to 15 significant
 * digits, and accepting or stepping what is typed. Most tests are tables of inputs and expected
 * results whose failure messages show the input. Compaction is judged by reading the compacted
 * text and the whole one and comparing the integers. FormatValue is also swept against
 * ReferenceFormat, which takes its digits from snprintf.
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

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The text is a std::string so that a case can hold a zero byte, as "1\0" with length 2 does.
struct FieldCase {
  std::string text;
  std::int32_t expected;
};

void ExpectReads(std::initializer_list<FieldCase> cases) {
  for (const FieldCase& c : cases) {
    EXPECT_EQ(ReadFieldInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ReadFieldIntegerTest, Decimal) {
  // The hundred zeros before the 5 show that leading zeros do not count towards the range.
  ExpectReads({{"0", 0},
               {"1", 1},
               {"-1", -1},
               {"+7", 7},
               {"   42", 42},
               {"  -42", -42},
               {"00012", 12},
               {std::string(100, '0') + "5", 5},
               {"-0", 0}});
}

TEST(ReadFieldIntegerTest, DecimalRange) {
  // A decimal outside the range reads as 0; it is neither clamped nor wrapped, so 4294967295 is
  // not -1.
  ExpectReads({{"2147483647", kMax},
               {"+2147483647", kMax},
               {"-2147483648", kMin},
               {"2147483648", 0},
               {"-2147483649", 0},
               {"4294967295", 0},
               {"99999999999999999999999999", 0},
               {"-99999999999999999999999999", 0}});
}

TEST(ReadFieldIntegerTest, Hexadecimal) {
  // Hexadecimal gives the 32-bit pattern, so $FFFFFFFF is -1, and a minus sign negates modulo
  // 2^32: -$FFFFFFFF is 1 and -$80000000 is itself again. More than eight digits after the leading
  // zeros read as 0.
  ExpectReads({{"$FF", 255},
               {"$ff", 255},
               {"xFF", 255},
               {"XFF", 255},
               {"0xFF", 255},
               {"0X1a", 26},
               {"+0x10", 16},
               {"-$10", -16},
               {"  $A", 10},
               {"$FFFFFFFF", -1},
               {"$7FFFFFFF", kMax},
               {"$80000000", kMin},
               {"-$80000000", kMin},
               {"-$FFFFFFFF", 1},
               {"$100000000", 0},
               {"0x123456789", 0},
               {"$0000000000000001", 1},
               {"$00000000FFFFFFFF", -1}});
}

TEST(ReadFieldIntegerTest, Junk) {
  // One bad character makes the whole text 0 instead of keeping the number before it, so "12 " is
  // not 12. Leading spaces are allowed, but not a leading tab, a space after the sign or a zero
  // byte at the end.
  ExpectReads({{"", 0},    {"-", 0},        {"+", 0},      {"abc", 0},
               {"12 ", 0}, {"1 2", 0},      {"- 1", 0},    {"\t5", 0},
               {"1.5", 0}, {"1,5", 0},      {"--1", 0},    {"+-1", 0},
               {"1e3", 0}, {"$", 0},        {"0x", 0},     {"x", 0},
               {"$G", 0},  {"0x-1", 0},     {"$ 1", 0},    {"00x5", 0},
               {"5$", 0},  {"\xd9\xa1", 0}, {"12\xff", 0}, {std::string("1\0", 2), 0},
               {"   ", 0}});
}

// A text read in pieces, compacted after each, reads as the whole text: for random texts of
// the characters the rule cares about, split at every place.
TEST(CompactFieldTextTest, ReadsAsTheWholeTextWhateverFollows) {
  const char kAlphabet[] = " +-0019xX$aFg.\xd0";
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(20261225);
  for (int n = 0; n < 20000; ++n) {
    std::string text(random() % 24, ' ');
    // The array's size less one leaves out the terminating zero byte.
    for (char& c : text) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
    // Both ends are included: an empty head must compact to something that changes nothing, and
    // with an empty tail the compacted text must read right by itself.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string head = text.substr(0, cut);
      const std::string compact = CompactFieldText(head);
      // The bound holds for junk too, which is what lets a caller keep only the compacted text.
      ASSERT_LE(compact.size(), kMaxCompactFieldText) << head;
      ASSERT_EQ(ReadFieldInteger(compact + text.substr(cut)), ReadFieldInteger(text))
          << "'" << text << "' cut at " << cut << " as '" << compact << "'";
    }
  }
}

TEST(CompactFieldTextTest, KeepsWhatLongTextsMean) {
  const std::string spaces(1'400'000, ' ');
  const std::string zeros(1'400'000, '0');
  // Shortening must not change the meaning. Many zeros before x1 are no hexadecimal prefix, yet
  // cut down to a single zero they would read as 0x1, which is 1. Likewise a 1 followed by zeros
  // has to stay out of range however many of them are dropped.
  const std::pair<std::string, std::int32_t> cases[] = {
      {spaces + "42", 42}, {"-" + zeros + "7", -7}, {"$" + zeros + "FFFFFFFF", -1},
      {zeros + "x1", 0},   {"1" + zeros, 0},        {std::string(1'400'000, '9'), 0},
  };
  for (const auto& [text, value] : cases) {
    // Read in pieces of 4096 bytes, as the page hands a long paste over.
    std::string held;
    for (std::size_t at = 0; at < text.size(); at += 4096) {
      // Compacting after each piece keeps the held text short, so a step handles little more than
      // 4096 bytes instead of all that came before.
      held = CompactFieldText(held + text.substr(at, 4096));
    }
    EXPECT_EQ(ReadFieldInteger(held), value) << text.substr(0, 20);
    EXPECT_EQ(ReadFieldInteger(text), value) << text.substr(0, 20);
  }
}

// The same texts in every build, whichever writer it has; the non-finite by name.
TEST(AppendShortestTest, WritesTheShortestFixedOrScientific) {
  // The shorter of the two forms wins, and fixed wins a tie: 0.000123 and 1.23e-04 both take eight
  // characters. 123456789012345683968 has 21 characters against 22 for 1.2345678901234568e+20, and
  // as a fixed integer it shows the double's exact value, not the shortest digits padded with
  // zeros.
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {1e22, "1e+22"},
      {1e-7, "1e-07"},
      {0.000123, "0.000123"},
      {123456789012345680000.0, "123456789012345683968"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.30000000000000004, "0.30000000000000004"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& [x, text] : cases) {
    // Appended to what is there.
    std::string shortest = "x=";
    std::string portable = "x=";
    AppendShortest(shortest, x);
    AppendShortestPortable(portable, x);
    EXPECT_EQ(shortest, std::string("x=") + text);
    EXPECT_EQ(portable, std::string("x=") + text);
  }
}

struct FormatCase {
  double value;
  std::string expected;
};

void ExpectTexts(std::initializer_list<FormatCase> cases) {
  for (const FormatCase& c : cases) {
    // Seventeen digits in the message identify the double exactly, where the default six could
    // show neighbours alike.
    EXPECT_EQ(std::string(FormatValue(c.value, ".")), c.expected)
        << std::setprecision(17) << c.value;
  }
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatValueTest, Examples) {
  // With the full double 3.141592653589793, the digits stop at the fifteenth, so the final 3 is
  // dropped.
  ExpectTexts({{1 * 3.14159265 / 180, "0.0174532925"},
               {360 * 3.14159265 / 180, "6.2831853"},
               {0.0001, "0.0001"},
               {0.00001, "1E-5"},
               {1e20, "1E20"},
               {3.141592653589793, "3.14159265358979"},
               {-3.141592653589793, "-3.14159265358979"}});
}

TEST(FormatValueTest, Special) {
  // Negative zero loses its sign here, unlike in AppendShortest, and a NaN shows its sign bit. The
  // sign is set with copysign because a comparison or a plain minus is no dependable way to choose
  // it.
  ExpectTexts({{0.0, "0"},
               {-0.0, "0"},
               {kNan, "NAN"},
               {std::copysign(kNan, -1.0), "-NAN"},
               {kInf, "INF"},
               {-kInf, "-INF"}});
}

TEST(FormatValueTest, FixedOrScientific) {
  // The form depends on the size, not on which is shorter: 0.000123 is fixed and 0.0000123
  // scientific, and 999999999999999 is the last integer written out before 1E15.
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
  // The form is chosen after rounding to 15 digits, so 999999999999999.875 is written as 1E15. The
  // largest double rounds up to 1.79769313486232E308, which is beyond the double range, so these
  // texts need not read back as the same value.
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
  // The first character is a whole UTF-8 sequence, two bytes in one case and four in another,
  // while ",." gives only the comma. The expected literals are split after the separator because a
  // digit right behind \xab would be taken into the escape.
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
  // The ends go past the double range on purpose: the power underflows to zero at -324, and at 308
  // the larger mantissas overflow to infinity, so the sweep also compares signed zeros and
  // infinities.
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
  // Volatile keeps the writes, which could otherwise be dropped because nothing reads the array.
  volatile char junk[4096];
  for (auto& c : junk) c = '7';
}

// Regression: the exponent was read past the end of the unterminated digit text, so digits
// left on the stack after "e-01" turned -0.3786 into -3.786E-10.
TEST(FormatValueTest, ExponentIsReadFromTheDigitsOnly) {
  for (const double x : {-0.378607048232627, 0.5, 1e-5, 123.0}) {
    // This has to come directly before FormatValue, since another call in between could overwrite
    // the digits.
    FillStackWithDigits();
    const std::string text(FormatValue(x, "."));
    EXPECT_EQ(text, testing_reference::ReferenceFormat(x, ".")) << std::setprecision(17) << x;
  }
}

}  // namespace
}  // namespace trimbol

namespace {

struct TypedCase {
  const char* typed;
  const char* separator;
  bool accepted;
};

TEST(FieldRuleTest, TypedKeysAreDigitsSignsOrTheSeparator) {
  // Typing is stricter than reading: $, x and the space are refused although ReadFieldInteger
  // understands them. Each character of a longer text must qualify, so 12 passes and 1a does not,
  // and an empty text is refused.
  const TypedCase cases[] = {
      {"7", ".", true},         {"0", ",", true},  {"+", ".", true},
      {"-", ",", true},         {",", ",", true},  {".", ".", true},
      {".", ",", false},        {",", ".", false}, {"a", ".", false},
      {"$", ".", false},        {"x", ".", false}, {" ", ".", false},
      {"\r", ".", false},       {"", ".", false},  {"\xd9\xab", "\xd9\xab", true},
      {"\xd9\xab", ".", false}, {"12", ".", true}, {"1a", ".", false},
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(trimbol::AcceptsTypedText(c.typed, c.separator), c.accepted)
        << "\"" << c.typed << "\" with separator \"" << c.separator << "\"";
  }
}

struct StepCase {
  const char* text;
  std::int32_t steps;
  std::int32_t value;
};

TEST(FieldRuleTest, StepsWrapAroundThe32BitRange) {
  // The text is read by the field's rule first, so abc and 1.5 count as 0 before the step and $FF
  // as 255. The lowest value is written as -2147483647 - 1 because 2147483648 by itself does not
  // fit an int.
  const StepCase cases[] = {
      {"4", 1, 5},
      {"4", -1, 3},
      {"2147483647", 1, -2147483647 - 1},
      {"-2147483648", -1, 2147483647},
      {"abc", 1, 1},
      {"1.5", -1, -1},
      {"$FF", 1, 256},
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(trimbol::SteppedFieldValue(c.text, c.steps), c.value) << c.text << " " << c.steps;
  }
}

}  // namespace
