/*
 * Pins the exact text of the double writers with tables of literal inputs and outputs. The first
 * test runs two writers over one table, so each must match the same literal and therefore the
 * other. The second gives a tolerance with each value and expects fewer digits where the tolerance
 * allows.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "mechanism/shortest_text.h"

namespace trimbol {
namespace {

// The same texts in every build, whichever writer it has; the non-finite by name.
TEST(AppendShortestTest, WritesTheShortestFixedOrScientific) {
  // The shorter form wins and a tie goes to fixed: 0.000123 and 1.23e-04 both take 8 characters.
  // Fixed whole numbers carry the double's exact digits, so 123456789012345680000.0 ends in 83968,
  // 21 characters against 22 for 1.2345678901234568e+20.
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

TEST(AppendWithinTest, WritesTheShortestDecimalWithinTheTolerance) {
  // For 1234.5678 within 0.01, 1234.57 is off by 0.0022, while 1234.6 would be off by 0.0322. A
  // negative value that shortens to zero loses its sign.
  const struct {
    double x;
    double tolerance;
    const char* text;
  } cases[] = {
      {5.969026035000001, 6e-13, "5.969026035"},
      {0.27925268000000003, 1e-13, "0.27925268"},
      {-1.2246467991473542e-16, 1e-13, "0"},
      {9.99999999999999, 1e-12, "10"},  // rounding up carries into a new digit
      {-0.999999999999999, 1e-13, "-1"},
      {1234.5678, 0.01, "1234.57"},
      {0.5, 1e-13, "0.5"},  // already as short as it gets
      {1e-20, 1e-25, "1e-20"},
      {3.141592653589793, 3.2e-13, "3.14159265359"},
      {4375.669914796098, 4.4e-10, "4375.669914796"},
      {2.5e-320, 5e-324, "2.5e-320"},                           // subnormal
      {1.7976931348623157e308, 1e295, "1.7976931348623e+308"},  // the largest double
  };
  for (const auto& c : cases) {
    std::string out;
    AppendWithin(out, c.x, c.tolerance);
    EXPECT_EQ(out, c.text) << c.x;
  }
  // Both calls share one string, so the second must append after the space.
  std::string special;
  AppendWithin(special, std::numeric_limits<double>::quiet_NaN(), 1e-13);
  special += ' ';
  AppendWithin(special, -std::numeric_limits<double>::infinity(), 1e-13);
  EXPECT_EQ(special, "NAN -INF");
}

}  // namespace
}  // namespace trimbol
