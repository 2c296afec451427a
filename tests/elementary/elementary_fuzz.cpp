// sin, cos, atan and asin of arbitrary doubles (the input's first eight bytes, and the same
// bits as a number in [-1, 1] for asin) against MPFR's correctly rounded results.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_oracle.h"

namespace {

using trimbol::testing_mpfr::Function;
using trimbol::testing_mpfr::Ours;

void Check(Function f, double x) {
  const double got = Ours(f, x);
  const double want = trimbol::testing_mpfr::CorrectlyRounded(f, x);
  if (!trimbol::testing_mpfr::SameDouble(got, want)) {
    __builtin_printf("%s(%a) = %a, want %a\n", trimbol::testing_mpfr::NameOf(f), x, got, want);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  for (const Function f : trimbol::testing_mpfr::kFunctions) Check(f, x);
  // Most doubles lie outside asin's domain: fold them into it as well.
  if (std::isfinite(x) && std::fabs(x) > 1.0) Check(Function::Asin, std::fmod(x, 1.0));
  return 0;
}
