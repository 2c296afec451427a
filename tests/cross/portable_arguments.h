// Arguments for the elementary functions made from integers and exact double operations only
// (no C library maths, no library distribution), so that every processor and compiler makes
// the same ones: the native tests check them against MPFR, and the cross builds must give the
// same bits for them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "mechanism/constants.h"

namespace trimbol::portable {

enum class Elementary { Sin, Cos, Atan, Asin };

struct ArgumentRange {
  Elementary f;
  const char* name;
  double (*next)(std::mt19937_64&);
};

// The engine's output is fixed by the C++ standard; the doubles below are exact functions of it.
inline double Unit(std::mt19937_64& g) {
  return static_cast<double>(g() >> 11) * 0x1p-53;
}
inline double Uniform(std::mt19937_64& g, double lo, double hi) {
  return lo + (hi - lo) * Unit(g);
}
inline double RandomSign(std::mt19937_64& g, double x) {
  return (g() & 1) != 0 ? -x : x;
}
inline double LogUniform(std::mt19937_64& g, int lo, int hi) {
  const int e = lo + static_cast<int>(g() % static_cast<std::uint64_t>(hi - lo));
  return RandomSign(g, std::ldexp(1.0 + Unit(g), e));
}
inline double FiniteBits(std::mt19937_64& g) {
  for (;;) {
    const std::uint64_t bits = g();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) return x;
  }
}
// k * step for some k below multiples, moved by up to four ulps.
inline double NearMultiple(std::mt19937_64& g, double step, std::uint64_t multiples) {
  double x = static_cast<double>(1 + g() % multiples) * step;
  const int ulps = static_cast<int>(g() % 9) - 4;
  for (int i = 0; i < std::abs(ulps); ++i) x = std::nextafter(x, ulps > 0 ? 1e308 : 0.0);
  return RandomSign(g, x);
}

inline const std::vector<ArgumentRange>& ArgumentRanges() {
  using E = Elementary;
  static const std::vector<ArgumentRange> ranges = [] {
    std::vector<ArgumentRange> r;
    for (const E f : {E::Sin, E::Cos}) {
      r.push_back({f, "crank-angles", [](std::mt19937_64& g) {
                     const double n = static_cast<double>(1 + g() % 100000);
                     return n * kCrankPi / kDegreesPerHalfTurn;
                   }});
      r.push_back({f, "angles", [](std::mt19937_64& g) { return Uniform(g, -kPi, kPi); }});
      r.push_back({f, "near-quarter-turns",
                   [](std::mt19937_64& g) { return NearMultiple(g, kPi / 2.0, 1u << 20); }});
      r.push_back({f, "large", [](std::mt19937_64& g) { return LogUniform(g, 3, 30); }});
      r.push_back({f, "huge", [](std::mt19937_64& g) { return LogUniform(g, 30, 1024); }});
      r.push_back({f, "bits", FiniteBits});
    }
    r.push_back({E::Atan, "link-ratios", [](std::mt19937_64& g) { return Uniform(g, -50, 50); }});
    r.push_back({E::Atan, "unit", [](std::mt19937_64& g) { return Uniform(g, -1, 1); }});
    r.push_back({E::Atan, "near-table-steps",
                 [](std::mt19937_64& g) { return NearMultiple(g, 1.0 / 256.0, 512); }});
    r.push_back({E::Atan, "wide", [](std::mt19937_64& g) { return LogUniform(g, -60, 80); }});
    r.push_back({E::Atan, "bits", FiniteBits});
    r.push_back({E::Asin, "unit", [](std::mt19937_64& g) { return Uniform(g, -1, 1); }});
    r.push_back({E::Asin, "near-one", [](std::mt19937_64& g) {
                   const int e = 1 + static_cast<int>(g() % 53);
                   return RandomSign(g, 1.0 - std::ldexp(Unit(g), -e));
                 }});
    r.push_back({E::Asin, "small", [](std::mt19937_64& g) { return LogUniform(g, -40, 0); }});
    return r;
  }();
  return ranges;
}

// The arguments of one range, the same on every platform for the same count.
inline std::vector<double> Arguments(std::size_t range, long count) {
  std::mt19937_64 g(0xc0de0000u + range);
  std::vector<double> xs(static_cast<std::size_t>(count));
  for (double& x : xs) x = ArgumentRanges()[range].next(g);
  return xs;
}

// How many each range holds in the cross check (and in the native check against MPFR).
inline constexpr long kArgumentsPerRange = 50'000;

}  // namespace trimbol::portable
