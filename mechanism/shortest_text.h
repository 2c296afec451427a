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
// The shortest decimal within `tolerance` of x, as AppendShortest writes it ("5.969026035" for
// 5.969026035000001 at 1e-13): a figure with the digits it holds; 0 where x is within the
// tolerance of 0. NAN, INF and -INF as they are.
void AppendWithin(std::string& out, double x, double tolerance);

}  // namespace trimbol
