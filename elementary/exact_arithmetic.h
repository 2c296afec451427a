// The model's digits rest on every double operation rounding once, to double: the exact sums
// and products of the elementary functions and the order of the kinematic formulas both
// assume it. A target whose compiler keeps wider intermediates (x87 arithmetic on 32-bit x86
// without SSE2) would give other digits, so it is refused here rather than built wrong.
#pragma once

#include <cfloat>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error \
    "Trimbol needs double arithmetic without wider intermediates (FLT_EVAL_METHOD == 0): on 32-bit x86 build with -msse2 -mfpmath=sse"
#endif

// Flags that let the compiler take NaNs and infinities for absent, reassociate sums, turn
// divisions into products or forget a zero's sign give other digits (or worse: a NaN taken
// as finite becomes a table index), so such a build is refused too.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) || \
    defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error \
    "Trimbol is not built with -ffast-math, -Ofast, -ffinite-math-only, -fassociative-math, -freciprocal-math or -fno-signed-zeros: they change its values"
#endif

namespace trimbol {

// Whether a product is rounded before a sum it is part of, as the formulas need. A compiler
// allowed to fuse them (-ffp-contract=fast, GNU C++'s default where the processor has fused
// multiply-add: aarch64, x86 with -mfma) changes digits without a sign at compile time; what
// the file including this was compiled to is checked when it runs: (1 + 2^-27)^2 - (1 + 2^-26)
// is 0 with the product rounded, 2^-54 fused.
inline bool ProductsRoundBeforeSums() {
  volatile double one = 1.0;
  volatile double small = 0x1p-27;
  volatile double square = 1.0 + 0x1p-26;
  const double x = one + small;
  const double rounded = square;
  return x * x - rounded == 0.0;
}

}  // namespace trimbol
