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
