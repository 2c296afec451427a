// The table's rows for a spreadsheet: with empty cells in place of the texts that are no number,
// every cell reads as a number or as nothing, and nothing else changes.
#include "mechanism/table_rows.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "mechanism/parameters.h"

namespace trimbol {
namespace {

constexpr long long kTicks = 720;  // two revolutions

std::vector<std::string> Cells(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::stringstream row(line);
  for (std::string cell; std::getline(row, cell, separator);) cells.push_back(cell);
  if (!line.empty() && line.back() == separator) cells.emplace_back();
  return cells;
}

// A cell as a spreadsheet of a decimal-comma locale reads it: a number, or not.
bool IsNumber(std::string cell, char decimal) {
  for (char& c : cell) {
    if (c == decimal) c = '.';
  }
  double v = 0.0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
  return error == std::errc{} && end == cell.data() + cell.size() && std::isfinite(v);
}

TEST(TableRowsTest, EmptyCellsTakeThePlaceOfEveryTextThatIsNoNumber) {
  ParameterTexts texts = DesignParameterTexts();
  for (const auto& [field, text] :
       {std::pair{ParameterField::L1, "2"}, std::pair{ParameterField::L2, "5"},
        std::pair{ParameterField::L3, "6"}, std::pair{ParameterField::A1, "7"},
        std::pair{ParameterField::B1, "0"}}) {
    texts[static_cast<std::size_t>(field)] = text;
  }
  struct Case {
    TableFormat format;
    double rpm;
  } cases[] = {{{';', ',', true}, 0.0}, {{',', '.', true}, 60.0}, {{'\t', '.', true}, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.format.separator) + c.format.decimal);
    TableFormat plainFormat = c.format;
    plainFormat.emptyCells = false;
    TableRows plain(texts, true, c.rpm, plainFormat);
    TableRows empty(texts, true, c.rpm, c.format);
    ASSERT_EQ(plain.Header(), empty.Header());
    std::size_t emptied = 0;
    std::size_t numbers = 0;
    for (long long t = 0; t < kTicks; ++t) {
      std::string a, b;
      plain.AppendRow(a);
      empty.AppendRow(b);
      a.pop_back();
      b.pop_back();
      const std::vector<std::string> was = Cells(a, c.format.separator);
      const std::vector<std::string> is = Cells(b, c.format.separator);
      ASSERT_EQ(was.size(), is.size()) << b;
      for (std::size_t i = 0; i < was.size(); ++i) {
        if (IsNumber(was[i], c.format.decimal)) {
          EXPECT_EQ(is[i], was[i]);
          ++numbers;
        } else {
          // The texts a cell holds when it holds no number.
          EXPECT_TRUE(was[i] == "NAN" || was[i] == "-NAN" || was[i] == "INF" || was[i] == "-INF")
              << was[i];
          EXPECT_EQ(is[i], "");
          ++emptied;
        }
      }
    }
    // The mechanism is apart over much of each revolution: 5,172 such cells a revolution.
    EXPECT_EQ(emptied, 2u * 5172u);
    EXPECT_GT(numbers, 9000u);
  }
}

}  // namespace
}  // namespace trimbol
