// A double's decimal digits exactly, from integer arithmetic alone: for a C library whose
// printf is large and slow (WebAssembly's carries a software long double), so the window's
// module need not take it in.
#pragma once

#include <string>

namespace trimbol {

// x > 0 and finite, with `precision` significant digits (1 to 17), correctly rounded with
// ties to even, as printf's "%.*e" writes it with precision - 1: "1.23450000000000e-05".
void AppendScientificExact(std::string& out, double x, int precision);

// A whole number x >= 1 with all its digits, as printf's "%.0f" writes it.
void AppendWholeExact(std::string& out, double x);

}  // namespace trimbol
