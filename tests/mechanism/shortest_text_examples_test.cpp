#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "mechanism/shortest_text.h"

namespace trimbol {
namespace {

// The same texts in every build, whichever writer it has; the non-finite by name.
TEST(AppendShortestTest, WritesTheShortestFixedOrScientific) {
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

}  // namespace
}  // namespace trimbol
