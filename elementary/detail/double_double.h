// Error-free transformations and double-double arithmetic, in plain double operations only:
// no fused multiply-add, so that every platform computes the same bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "elementary/exact_arithmetic.h"

namespace trimbol::elementary {

// The bits of a double and back (memcpy: the WebAssembly build's C++ library has no bit_cast).
inline std::uint64_t DoubleBits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
inline double DoubleFromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// hi + lo, |lo| <= half an ulp of hi.
struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

// a + b exactly, when |a| >= |b| or a is zero.
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, whatever their magnitudes.
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Veltkamp's split: a = hi + lo with 26 bits each, for |a| < 2^995.
inline DoubleDouble Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double c = kSplitter * a;
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), barring overflow and underflow.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a);
  const DoubleDouble y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// a * b exactly when b has at most 26 significant bits: b needs no split.
inline DoubleDouble TwoProductShort(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a);
  return {p, (x.hi * b - p) + x.lo * b};
}

// a / b, relative error below 2^-100 (b.hi != 0). One division: the quotient q need not be
// correctly rounded, as a - q b is formed exactly from q b's two parts.
inline DoubleDouble Divide(DoubleDouble a, DoubleDouble b) {
  const double inverse = 1.0 / b.hi;
  const double q = a.hi * inverse;
  const DoubleDouble p = TwoProduct(q, b.hi);
  const double rest = (((a.hi - p.hi) - p.lo) + a.lo) - q * b.lo;
  return FastTwoSum(q, rest * inverse);
}

}  // namespace trimbol::elementary
