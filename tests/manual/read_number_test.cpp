// Numbers as --rpm takes them, and the same from the reader the WebAssembly build uses (this
// file is built twice, once with TRIMBOL_NO_DOUBLE_FROM_CHARS).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "manual/program_limits.h"

namespace trimbol {
namespace {

struct NumberCase {
  const char* text;
  std::optional<double> value;
};

TEST(ReadNumberTest, TakesDecimalsWithinTheRangeAndNothingElse) {
  const NumberCase cases[] = {
      {"60", 60.0},
      {"2.5", 2.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E3", 1000.0},
      {"1e+3", 1000.0},
      {"1e-100", 1e-100},
      {"1e100", 1e100},
      {"0.1", 0.1},
      {"1e-101", std::nullopt},
      {"5e-324", std::nullopt},
      {"1e101", std::nullopt},
      {"0", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {" 60", std::nullopt},
      {"60 ", std::nullopt},
      {"+60", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e", std::nullopt},
      {"e3", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1e3.5", std::nullopt},
      {"--1", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ReadNumber(c.text, kCrankSpeeds), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace trimbol
