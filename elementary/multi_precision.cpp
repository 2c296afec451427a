#include "elementary/detail/multi_precision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "elementary/detail/elementary_tables.h"

namespace trimbol::elementary {
namespace {

using Word = std::uint32_t;
using Wide = std::uint64_t;
constexpr int kWordBits = 32;

int Words(const Fixed& a) {
  return a.fractionWords + 1;
}

Fixed Zero(int fractionWords) {
  Fixed z;
  z.fractionWords = fractionWords;
  return z;
}

bool IsNegative(const Fixed& a) {
  return (a.word[a.fractionWords] >> (kWordBits - 1)) != 0;
}

bool IsZero(const Fixed& a) {
  for (int i = 0; i < Words(a); ++i) {
    if (a.word[i] != 0) return false;
  }
  return true;
}

Fixed Negate(const Fixed& a) {
  Fixed r = a;
  Wide carry = 1;
  for (int i = 0; i < Words(a); ++i) {
    const Wide t = static_cast<Wide>(static_cast<Word>(~a.word[i])) + carry;
    r.word[i] = static_cast<Word>(t);
    carry = t >> kWordBits;
  }
  return r;
}

Fixed Magnitude(const Fixed& a) {
  return IsNegative(a) ? Negate(a) : a;
}

Fixed Add(const Fixed& a, const Fixed& b) {
  Fixed r = a;
  Wide carry = 0;
  for (int i = 0; i < Words(a); ++i) {
    const Wide t = static_cast<Wide>(a.word[i]) + b.word[i] + carry;
    r.word[i] = static_cast<Word>(t);
    carry = t >> kWordBits;
  }
  return r;
}

Fixed Subtract(const Fixed& a, const Fixed& b) {
  return Add(a, Negate(b));
}

Fixed WithSign(const Fixed& magnitude, bool negative) {
  return negative ? Negate(magnitude) : magnitude;
}

// Product, truncated towards zero: off by less than one unit of the last fraction word.
Fixed Multiply(const Fixed& a, const Fixed& b) {
  const int n = Words(a);
  const Fixed x = Magnitude(a);
  const Fixed y = Magnitude(b);
  std::array<Word, 2 * (kMaxFractionWords + 1)> product{};
  for (int i = 0; i < n; ++i) {
    Wide carry = 0;
    for (int j = 0; j < n; ++j) {
      const Wide t = static_cast<Wide>(x.word[i]) * y.word[j] + product[i + j] + carry;
      product[i + j] = static_cast<Word>(t);
      carry = t >> kWordBits;
    }
    product[i + n] = static_cast<Word>(carry);
  }
  Fixed r = Zero(a.fractionWords);
  for (int i = 0; i < n; ++i) r.word[i] = product[i + a.fractionWords];
  return WithSign(r, IsNegative(a) != IsNegative(b));
}

// Quotient, truncated towards zero.
Fixed DivideSmall(const Fixed& a, Word d) {
  Fixed r = Magnitude(a);
  Wide rest = 0;
  for (int i = Words(a) - 1; i >= 0; --i) {
    const Wide t = (rest << kWordBits) | r.word[i];
    r.word[i] = static_cast<Word>(t / d);
    rest = t % d;
  }
  return WithSign(r, IsNegative(a));
}

Fixed FromInteger(std::int64_t v, int fractionWords) {
  Fixed r = Zero(fractionWords);
  r.word[fractionWords] = static_cast<Word>(v < 0 ? -v : v);
  return WithSign(r, v < 0);
}

Fixed FromUnits(Wide units, int fractionWords) {
  Fixed r = Zero(fractionWords);
  r.word[0] = static_cast<Word>(units);
  r.word[1] = static_cast<Word>(units >> kWordBits);
  return r;
}

// Significand and exponent of a finite double: |x| = m * 2^e.
struct Decomposed {
  Wide m;
  int e;
};
Decomposed Decompose(double x) {
  const Wide bits = DoubleBits(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const Wide fraction = bits & ((Wide{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (Wide{1} << 52), biased - 1075};
}

// The double m * 2^e for m < 2^54 and a result in the normal range.
double Compose(Wide m, int e) {
  const double scale = DoubleFromBits(static_cast<Wide>(1023 + e) << 52);
  return static_cast<double>(m) * scale;
}

// x in fixed point, truncated towards zero below the last fraction bit.
Fixed FromDouble(double x, int fractionWords) {
  Fixed r = Zero(fractionWords);
  if (x == 0.0) return r;
  const Decomposed d = Decompose(x);
  const int shift = d.e + kWordBits * fractionWords;  // bit position of m's lowest bit
  for (int bit = 0; bit < 53; ++bit) {
    if (((d.m >> bit) & 1) == 0) continue;
    const int at = shift + bit;
    if (at < 0 || at >= kWordBits * (fractionWords + 1) - 1) continue;
    r.word[at / kWordBits] |= Word{1} << (at % kWordBits);
  }
  return WithSign(r, x < 0.0);
}

// pi/2, truncated to the precision.
Fixed HalfPi(int fractionWords) {
  Fixed r = Zero(fractionWords);
  for (int i = 0; i <= fractionWords; ++i) r.word[fractionWords - i] = kHalfPiWords[i];
  return r;
}

// The 32 bits of a little-endian word array from bit position `at` up, zero outside it.
Word BitsAt(const Word* words, int count, int at) {
  auto word = [&](int i) -> Wide { return i >= 0 && i < count ? words[i] : 0; };
  const int index = at >= 0 ? at / kWordBits : -((-at + kWordBits - 1) / kWordBits);
  const int offset = at - index * kWordBits;
  const Wide pair = word(index) | (word(index + 1) << kWordBits);
  return static_cast<Word>(pair >> offset);
}

// x * 2^s * 2/pi = k + f with k an integer taken mod 2^(s+2) and f in [-1/2, 1/2), f
// within one unit (and 2^-(F+64) of the tail of 2/pi) of the exact value.
struct ReducedFraction {
  int k;
  Fixed f;
};
ReducedFraction ReduceByQuarterTurns(double x, int s, int fractionWords) {
  const Decomposed d = Decompose(x);
  const int fractionBits = kWordBits * fractionWords;
  // Bits of 2/pi beyond bit `used` change x*2/pi by less than 2^(53+e-used).
  int used = std::max(d.e + fractionBits + 123, fractionBits + 64);
  used = (used + kWordBits - 1) / kWordBits * kWordBits;
  const int usedWords = used / kWordBits;

  // The product m * floor(2/pi * 2^used), little-endian words; its binary point lies at bit
  // used - e, and the bits above it by more than s+2 are multiples of a whole turn.
  std::array<Word, std::size(kTwoOverPiWords) + 2> product{};
  const Word m[2] = {static_cast<Word>(d.m), static_cast<Word>(d.m >> kWordBits)};
  for (int j = 0; j < 2; ++j) {
    Wide carry = 0;
    for (int i = 0; i < usedWords; ++i) {
      const Wide t =
          static_cast<Wide>(kTwoOverPiWords[usedWords - 1 - i]) * m[j] + product[i + j] + carry;
      product[i + j] = static_cast<Word>(t);
      carry = t >> kWordBits;
    }
    product[usedWords + j] += static_cast<Word>(carry);
  }
  const int point = used - d.e;
  const int lowest = point - s - fractionBits;
  Fixed g = Zero(fractionWords);
  for (int i = 0; i <= fractionWords; ++i) {
    g.word[i] = BitsAt(product.data(), usedWords + 2, lowest + kWordBits * i);
  }
  const Word turnMask = (Word{1} << (s + 2)) - 1;
  g.word[fractionWords] &= turnMask;
  // Round to the nearest k: add a half, take the integer part, take the half back.
  Fixed half = Zero(fractionWords);
  half.word[fractionWords - 1] = Word{1} << (kWordBits - 1);
  g = Add(g, half);
  const int k = static_cast<int>(g.word[fractionWords] & turnMask);
  g.word[fractionWords] = 0;
  g = Subtract(g, half);
  return {x < 0.0 ? static_cast<int>((~k + 1) & turnMask) : k, x < 0.0 ? Negate(g) : g};
}

struct FixedSinCos {
  Fixed sin;
  Fixed cos;
  Wide errorUnits;
};

// Taylor series of sin r and cos r, |r| < 2. A term's error is its own two truncations plus
// the previous term's error shrunk by r^2/(2k(2k+1)) < 0.42 (after the first cosine step):
// below 3/(1 - 0.42) < 6 units.
FixedSinCos SinCosSeries(const Fixed& r) {
  const int fw = r.fractionWords;
  const Fixed r2 = Multiply(r, r);
  Fixed sinSum = r;
  Fixed cosSum = FromInteger(1, fw);
  Fixed sinTerm = r;
  Fixed cosTerm = cosSum;
  Wide terms = 0;
  for (Word k = 1; !(IsZero(sinTerm) && IsZero(cosTerm)); ++k, ++terms) {
    cosTerm = DivideSmall(Multiply(cosTerm, r2), (2 * k - 1) * (2 * k));
    sinTerm = DivideSmall(Multiply(sinTerm, r2), (2 * k) * (2 * k + 1));
    if (k % 2 == 1) {
      cosSum = Subtract(cosSum, cosTerm);
      sinSum = Subtract(sinSum, sinTerm);
    } else {
      cosSum = Add(cosSum, cosTerm);
      sinSum = Add(sinSum, sinTerm);
    }
  }
  return {sinSum, cosSum, 6 * terms + 8};
}

// The correctly rounded double if the interval value +- error rounds one way.
bool Decide(const FixedResult& r, double& out) {
  const double low = NearestDouble(Subtract(r.value, r.error));
  const double high = NearestDouble(Add(r.value, r.error));
  out = NearestDouble(r.value);
  return low == high;
}

template <class Evaluate>
double RoundAtIncreasingPrecision(Evaluate evaluate) {
  double result = 0.0;
  for (const int fw : kPrecisionLevels) {
    if (Decide(evaluate(fw), result)) break;
  }
  return result;
}

Fixed ErrorFromDouble(double bound, int fractionWords) {
  // One unit more for the truncation of the bound itself.
  return Add(FromDouble(bound, fractionWords), FromUnits(1, fractionWords));
}

double Unit(int fractionWords) {
  return Compose(1, -kWordBits * fractionWords);
}

// Newton's method on F(t) = A sin t - B cos t (A, B >= 0 exact doubles): the root in
// [0, pi/2] near guess. Each step gains about 50 bits; the error bound holds the quadratic
// term, the double-precision correction and the noise of F.
FixedResult SolveSinCosEquation(double a, double b, double guess, int fw, bool sineMinusConstant) {
  Fixed t = FromDouble(guess, fw);
  const Fixed fa = FromDouble(a, fw);
  const Fixed fb = FromDouble(b, fw);
  double bound = std::numeric_limits<double>::infinity();
  const double target = Unit(fw) * 65536.0;
  for (int step = 0; step < 24 && !(bound <= target); ++step) {
    const FixedSinCos sc = SinCosSeries(t);
    // F(t) and F'(t): sin t - a with F' = cos t, or A sin t - B cos t with F' = A cos t + B sin t.
    Fixed f;
    double slope, curvature;
    const double s = NearestDouble(sc.sin), c = NearestDouble(sc.cos);
    Wide noiseUnits;
    if (sineMinusConstant) {
      f = Subtract(sc.sin, fa);
      slope = c;
      curvature = 1.0;
      noiseUnits = sc.errorUnits + 2;
    } else {
      f = Subtract(Multiply(fa, sc.sin), Multiply(fb, sc.cos));
      slope = a * c + b * s;
      curvature = a + b;
      noiseUnits = 3 * sc.errorUnits + 4;
    }
    const double delta = NearestDouble(f) / slope;
    t = Subtract(t, FromDouble(delta, fw));
    const double convergence =
        2.0 * (curvature / slope) * delta * delta + std::fabs(delta) * 0x1p-48;
    const double noise = 2.0 * static_cast<double>(noiseUnits) * Unit(fw) / slope + 2.0 * Unit(fw);
    bound = convergence + noise;
    // Once the noise of F dominates, further steps cannot make the bound smaller.
    if (convergence <= noise) break;
  }
  return {t, ErrorFromDouble(bound, fw)};
}

}  // namespace

double NearestDouble(const Fixed& a) {
  const Fixed m = Magnitude(a);
  int top = Words(m) - 1;
  while (top >= 0 && m.word[top] == 0) --top;
  if (top < 0) return 0.0;
  const int lead = kWordBits - 1 - std::countl_zero(m.word[top]);
  const int highest = top * kWordBits + lead;  // bit index of the leading one
  // The 64 bits from the leading one down, and whether anything lies below them.
  Wide bits = 0;
  for (int b = 0; b < 64; ++b) {
    const int at = highest - b;
    if (at < 0) break;
    if ((m.word[at / kWordBits] >> (at % kWordBits)) & 1) bits |= Wide{1} << (63 - b);
  }
  bool sticky = false;
  for (int at = highest - 64; at >= 0 && !sticky; --at) {
    sticky = ((m.word[at / kWordBits] >> (at % kWordBits)) & 1) != 0;
  }
  Wide significand = bits >> 11;
  const Wide rest = bits & 0x7ff;
  if (rest > 0x400 || (rest == 0x400 && (sticky || (significand & 1) != 0))) ++significand;
  const double magnitude = Compose(significand, highest - 52 - kWordBits * a.fractionWords);
  return IsNegative(a) ? -magnitude : magnitude;
}

DoubleDouble NearestDoubleDouble(const Fixed& a) {
  const double hi = NearestDouble(a);
  return {hi, NearestDouble(Subtract(a, FromDouble(hi, a.fractionWords)))};
}

Reduction ReduceHuge(double x) {
  constexpr int kFractionWords = 4;
  constexpr int kStepsPerQuarter = 8;  // 2^8 steps of pi/512 in a quarter turn
  const ReducedFraction q = ReduceByQuarterTurns(x, kStepsPerQuarter, kFractionWords);
  const Fixed y = DivideSmall(Multiply(q.f, HalfPi(kFractionWords)), 1u << kStepsPerQuarter);
  const double hi = NearestDouble(y);
  const double lo = NearestDouble(Subtract(y, FromDouble(hi, kFractionWords)));
  return {q.k, {hi, lo}};
}

namespace {

// sin or cos of x at one precision: reduction to a quarter turn, then the series.
FixedResult SinOrCosFixed(double x, int fw, bool cosine) {
  const ReducedFraction q = ReduceByQuarterTurns(x, 0, fw);
  const Fixed r = Multiply(q.f, HalfPi(fw));
  const FixedSinCos sc = SinCosSeries(r);
  const int quadrant = (q.k + (cosine ? 1 : 0)) & 3;
  Fixed v = (quadrant & 1) != 0 ? sc.cos : sc.sin;
  if ((quadrant & 2) != 0) v = Negate(v);
  // The reduced argument is off by at most 5 units, and sin and cos change no faster.
  return {v, FromUnits(sc.errorUnits + 6, fw)};
}

}  // namespace

FixedResult SinFixed(double x, int fw) {
  return SinOrCosFixed(x, fw, false);
}

FixedResult CosFixed(double x, int fw) {
  return SinOrCosFixed(x, fw, true);
}

FixedResult AtanFixed(double x, double guess, int fw) {
  const double ax = std::fabs(x);
  const double ag = std::fabs(guess);
  FixedResult r;
  if (ax <= 1.0) {
    // tan t = x: sin t - x cos t = 0.
    r = SolveSinCosEquation(1.0, ax, ag, fw, false);
  } else {
    // tan t = 1/x for t = pi/2 - atan x: x sin t - cos t = 0, scaled by a power of two into
    // the fixed-point range.
    const Decomposed d = Decompose(ax);
    const double scale = Compose(1, -(d.e + 52));
    const FixedResult t = SolveSinCosEquation(ax * scale, scale, kHalfPi.hi - ag, fw, false);
    r = {Subtract(HalfPi(fw), t.value), Add(t.error, FromUnits(1, fw))};
  }
  if (x < 0.0) r.value = Negate(r.value);
  return r;
}

FixedResult AsinFixed(double x, double guess, int fw) {
  FixedResult r = SolveSinCosEquation(std::fabs(x), 0.0, std::fabs(guess), fw, true);
  if (x < 0.0) r.value = Negate(r.value);
  return r;
}

double SinAccurate(double x) {
  return RoundAtIncreasingPrecision([&](int fw) { return SinFixed(x, fw); });
}

double CosAccurate(double x) {
  return RoundAtIncreasingPrecision([&](int fw) { return CosFixed(x, fw); });
}

double AtanAccurate(double x, double guess) {
  return RoundAtIncreasingPrecision([&](int fw) { return AtanFixed(x, guess, fw); });
}

double AsinAccurate(double x, double guess) {
  return RoundAtIncreasingPrecision([&](int fw) { return AsinFixed(x, guess, fw); });
}

}  // namespace trimbol::elementary
