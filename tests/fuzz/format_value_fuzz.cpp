// Value texts of arbitrary doubles (every NaN payload, both zeros, subnormals, infinities)
// against the reference built from the C library's "%.14e" digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mechanism/value_text.h"
#include "tests/mechanism/reference_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  const char* separators[] = {".", ",", "\xd9\xab"};
  const char* separator = separators[size > sizeof x ? data[sizeof x] % 3 : 0];
  const std::string got(trimbol::FormatValue(x, separator));
  const std::string want = trimbol::testing_reference::ReferenceFormat(x, separator);
  if (got != want) {
    __builtin_printf("%a: \"%s\", reference \"%s\"\n", x, got.c_str(), want.c_str());
    std::abort();
  }
  return 0;
}
