// The shortest text of a double that reads back as the same double: the table's numbers.
#pragma once

#include <string>

namespace trimbol {

// The shortest text that reads back as the same double, as std::to_chars writes it (fixed or
// scientific, whichever is shorter, fixed on a tie); NAN, INF and -INF for the others.
void AppendShortest(std::string& out, double x);
// The same from the C library's exact printf and strtod, for a library without a
// floating-point to_chars (the WebAssembly build's); AppendShortest uses it there.
void AppendShortestPortable(std::string& out, double x);

}  // namespace trimbol
