/*
 * Pins down how the text of a number field becomes a 32-bit integer. Tables pair a text with its
 * expected value, and ReadFieldInteger, FieldIntegerOf, AcceptsTypedText and SteppedFieldValue are
 * run over them. CompactFieldText is checked against the reader instead: shortening the front of a
 * text must not change what the whole reads as, whatever comes after.
 */
#include "mechanism/field_text.h"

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

struct FieldCase {
  // A std::string rather than a char pointer, so that a case can hold a NUL byte.
  std::string text;
  std::int32_t expected;
};

void ExpectReads(std::initializer_list<FieldCase> cases) {
  for (const FieldCase& c : cases) {
    EXPECT_EQ(ReadFieldInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ReadFieldIntegerTest, Decimal) {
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
  // Past either end the result is 0, neither clamped nor wrapped: 4294967295 gives 0, while the
  // same bits in hexadecimal, $FFFFFFFF, give -1.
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
  // Hexadecimal digits fill 32 bits read as two's complement, and the sign is applied afterwards
  // with wrapping: $FFFFFFFF is -1, so -$FFFFFFFF is 1, and -$80000000 stays kMin. Leading zeros
  // do not count towards the width, but a ninth significant digit makes the text read as 0.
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

// What reads as 0 for want of an integer is told from what names 0.
TEST(ReadFieldIntegerTest, JunkIsToldFromZero) {
  for (const char* junk : {"", "-", "abc", "1.5", "$", "0x", "$G", "2147483648", "$100000000"}) {
    EXPECT_EQ(FieldIntegerOf(junk), std::nullopt) << '"' << junk << '"';
  }
  for (const char* zero : {"0", "-0", "+0", "$0", "0x0", "  00"}) {
    EXPECT_EQ(FieldIntegerOf(zero), 0) << '"' << zero << '"';
  }
  EXPECT_EQ(FieldIntegerOf("-2147483648"), kMin);
  EXPECT_EQ(FieldIntegerOf("$FFFFFFFF"), -1);
}

TEST(ReadFieldIntegerTest, Junk) {
  // Spaces may only lead, and the 0 of a 0x prefix must stand alone, so 00x5 is junk. The explicit
  // length 2 keeps the NUL in the string; without it the text would end at 1 and be a valid
  // number.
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
  // The fixed seed and plain remainders give the same texts on every run, so a failure can be
  // repeated.
  std::mt19937 random(20261225);
  for (int n = 0; n < 20000; ++n) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
    // Both ends are included: an empty head, and a whole text with nothing after it.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string head = text.substr(0, cut);
      const std::string compact = CompactFieldText(head);
      ASSERT_LE(compact.size(), kMaxCompactFieldText) << head;
      ASSERT_EQ(ReadFieldInteger(compact + text.substr(cut)), ReadFieldInteger(text))
          << "'" << text << "' cut at " << cut << " as '" << compact << "'";
    }
  }
}

TEST(CompactFieldTextTest, KeepsWhatLongTextsMean) {
  const std::string spaces(1'400'000, ' ');
  const std::string zeros(1'400'000, '0');
  // These rule out tempting shortcuts. Squeezing the zeros before x1 to a single 0 would leave
  // 0x1, which reads as 1, and dropping digits of an overflowing number could bring it back into
  // range.
  const std::pair<std::string, std::int32_t> cases[] = {
      {spaces + "42", 42}, {"-" + zeros + "7", -7}, {"$" + zeros + "FFFFFFFF", -1},
      {zeros + "x1", 0},   {"1" + zeros, 0},        {std::string(1'400'000, '9'), 0},
  };
  for (const auto& [text, value] : cases) {
    // Read in pieces of 4096 bytes, as the page hands a long paste over.
    std::string held;
    for (std::size_t at = 0; at < text.size(); at += 4096) {
      // The compacted text is fed back in with the next piece, so it never grows beyond the
      // compact limit plus 4096 bytes.
      held = CompactFieldText(held + text.substr(at, 4096));
    }
    EXPECT_EQ(ReadFieldInteger(held), value) << text.substr(0, 20);
    EXPECT_EQ(ReadFieldInteger(text), value) << text.substr(0, 20);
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
  // The filter is narrower than the reader: $ and x are refused though the reader takes them.
  // Every character of a longer text must pass, so 12 is accepted and 1a is not, and a separator
  // may take several bytes.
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
  // Text that is no integer steps from 0, so 1.5 stepped by -1 gives -1. The minimum is written as
  // a subtraction because 2147483648 does not fit a 32-bit int.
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
