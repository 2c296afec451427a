// A double whose NaNs follow x86's rules on every processor. The label texts show a NaN's
// sign ("-NAN"), and that sign is the hardware's: an invalid operation gives a NaN with the
// sign set on x86, clear on ARM, either in WebAssembly. The program's texts are x86's, so a
// step whose values hold a NaN is solved once more over this type, which never lets the
// hardware choose: a NaN made here is x86's default NaN, and a NaN operand is passed on as
// SSE2 passes it (the first NaN operand, unchanged; negation flips its sign). Finite and
// infinite results are the plain double operations', bit for bit.
#pragma once

#include <cmath>

#include "elementary/elementary.h"

namespace trimbol {

struct X86Double {
  double v = 0.0;
  constexpr X86Double() = default;
  // Implicit, so that the formulas mix it with the parameters as they mix doubles.
  constexpr X86Double(double x) : v(x) {}  // NOLINT(google-explicit-constructor)
};

namespace x86_nan_detail {

// The result r of an operation on a and b, with x86's NaN in place of the hardware's.
inline X86Double Resolve(double a, double b, double r) {
  if (!std::isnan(r)) return r;
  if (std::isnan(a)) return a;
  if (std::isnan(b)) return b;
  return X86DefaultNan();
}

}  // namespace x86_nan_detail

// Negation flips the sign bit, of a NaN too, on every processor.
inline X86Double operator-(X86Double a) {
  return -a.v;
}
inline X86Double operator+(X86Double a, X86Double b) {
  return x86_nan_detail::Resolve(a.v, b.v, a.v + b.v);
}
inline X86Double operator-(X86Double a, X86Double b) {
  return x86_nan_detail::Resolve(a.v, b.v, a.v - b.v);
}
inline X86Double operator*(X86Double a, X86Double b) {
  return x86_nan_detail::Resolve(a.v, b.v, a.v * b.v);
}
inline X86Double operator/(X86Double a, X86Double b) {
  return x86_nan_detail::Resolve(a.v, b.v, a.v / b.v);
}
inline bool operator>(X86Double a, X86Double b) {
  return a.v > b.v;
}

struct X86SineCosine {
  X86Double sin;
  X86Double cos;
};

// Math's functions over X86Double: a NaN argument comes back unchanged, an argument outside
// the domain gives the default NaN.
template <class Math>
struct X86NanMath {
  static SineCosine SinCos(double x) {
    const X86SineCosine r = SinCos(X86Double(x));
    return {r.sin.v, r.cos.v};
  }
  static X86SineCosine SinCos(X86Double x) {
    if (std::isnan(x.v)) return {x, x};
    if (std::isinf(x.v)) return {X86DefaultNan(), X86DefaultNan()};
    const SineCosine r = Math::SinCos(x.v);
    return {r.sin, r.cos};
  }
  static X86Double Sqrt(X86Double x) {
    if (std::isnan(x.v)) return x;
    if (x.v < 0.0) return X86DefaultNan();
    return Math::Sqrt(x.v);
  }
  static X86Double Atan(X86Double x) {
    if (std::isnan(x.v)) return x;
    return Math::Atan(x.v);
  }
  static X86Double Asin(X86Double x) {
    if (std::isnan(x.v)) return x;
    if (std::fabs(x.v) > 1.0) return X86DefaultNan();
    return Math::Asin(x.v);
  }
};

}  // namespace trimbol
