// Second-order forward-mode dual numbers: a value with its first and second derivatives with
// respect to one variable, carried through the same operations as the value. Their parts are
// doubles, or double-doubles where the solution nears a limit (see nearLimit) and doubles
// keep too few digits of the derivatives.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "elementary/double_double_real.h"
#include "elementary/elementary.h"

namespace trimbol {

template <class R>
struct Dual2Of {
  R v = 0.0;   // the value
  R d = 0.0;   // its first derivative
  R dd = 0.0;  // its second derivative
  // Computed from a difference cancelled to near zero (a radicand, a half-angle tangent's
  // part) or an arcsine's argument near +-1: the derivatives are taken again in
  // double-double there.
  bool nearLimit = false;

  // The variable itself: derivative 1, second derivative 0.
  static constexpr Dual2Of Variable(double x) { return {x, 1.0, 0.0}; }
};
using Dual2 = Dual2Of<double>;

// A constant of the parts' type (a double converts to it), deduced from the dual alone.
template <class R>
using Part = std::type_identity_t<R>;

template <class R>
constexpr Dual2Of<R> operator-(Dual2Of<R> a) {
  return {-a.v, -a.d, -a.dd, a.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator+(Dual2Of<R> a, Dual2Of<R> b) {
  return {a.v + b.v, a.d + b.d, a.dd + b.dd, a.nearLimit || b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator-(Dual2Of<R> a, Dual2Of<R> b) {
  return {a.v - b.v, a.d - b.d, a.dd - b.dd, a.nearLimit || b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator+(Dual2Of<R> a, Part<R> b) {
  return {a.v + b, a.d, a.dd, a.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator+(Part<R> a, Dual2Of<R> b) {
  return {a + b.v, b.d, b.dd, b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator-(Dual2Of<R> a, Part<R> b) {
  return {a.v - b, a.d, a.dd, a.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator-(Part<R> a, Dual2Of<R> b) {
  return {a - b.v, -b.d, -b.dd, b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator*(Dual2Of<R> a, Dual2Of<R> b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2.0 * a.d * b.d + a.v * b.dd,
          a.nearLimit || b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator*(Part<R> a, Dual2Of<R> b) {
  return {a * b.v, a * b.d, a * b.dd, b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator*(Dual2Of<R> a, Part<R> b) {
  return {a.v * b, a.d * b, a.dd * b, a.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator/(Dual2Of<R> a, Dual2Of<R> b) {
  const R q = a.v / b.v;
  const R dq = (a.d - q * b.d) / b.v;
  return {q, dq, (a.dd - 2.0 * dq * b.d - q * b.dd) / b.v, a.nearLimit || b.nearLimit};
}
template <class R>
constexpr Dual2Of<R> operator/(Dual2Of<R> a, Part<R> b) {
  return {a.v / b, a.d / b, a.dd / b, a.nearLimit};
}
template <class R>
constexpr bool operator>(Dual2Of<R> a, double b) {
  return a.v > b;
}

template <class R>
struct DualSineCosineOf {
  Dual2Of<R> sin;
  Dual2Of<R> cos;
};

// How near a limit the doubles may come before their derivatives are taken again in
// double-double. A difference cancelled to a part c of its terms' size leaves the first
// derivative an error of about 2^-53/c and the second 2^-53/c^2: at c = 2^-10, 10 digits
// and more. An arcsine's argument within 2^-10 of +-1 is such a difference (1 - u^2).
inline constexpr double kNearLimit = 0x1p-10;
// Below this part of its terms a double-double difference is within its rounding: its sign
// is not known (the terms' products carry 2^-104 of them each).
inline constexpr double kUnresolved = 0x1p-100;

// The elementary functions of duals, by the chain rule: f(u)' = f'(u) u',
// f(u)'' = f'(u) u'' + f''(u) u'^2. Math gives the functions of the parts.
template <class R, class Math>
struct DualMathOf {
  using Dual = Dual2Of<R>;
  // What does not depend on the variable stays a part.
  static auto SinCos(double x) { return Math::SinCos(R(x)); }
  static Dual Sqrt(Dual u) {
    const R s = Math::Sqrt(u.v);
    const R d = u.d / (2.0 * s);
    return {s, d, (u.dd - 2.0 * d * d) / (2.0 * s), u.nearLimit};
  }

  // atan of Psi's half-angle tangent, from the form of it that does not cancel.
  static Dual HalfAngle(Dual u, Dual v, Dual k, Dual root) {
    Dual n, d;
    if (FirstForm(u, v, k, root)) {
      n = v + root;
      d = u + k;
      NoteCancellation(d, Abs(u) + Abs(k));
    } else {
      n = u - k;
      d = root - v;
      NoteCancellation(n, Abs(u) + Abs(k));
    }
    return AtanOfQuotient(n, d);
  }
  // Which form of the half-angle tangent: in doubles, the first unless V < 0 (where V + root
  // cancels). In double-double, the one whose parts keep more of their terms: where the
  // linkage passes from one assembly to the other with V near zero, U + K cancels to the
  // square of the crank angle's distance while V + root does not, and the second form holds.
  static bool FirstForm(const Dual& u, const Dual& v, const Dual& k, const Dual& root) {
    if constexpr (std::is_same_v<R, DoubleDoubleReal>) {
      const double uu = std::fabs(Lead(u.v)), vv = std::fabs(Lead(v.v));
      const double kk = std::fabs(Lead(k.v)), rr = std::fabs(Lead(root.v));
      const auto kept = [](R part, double terms) {
        return terms > 0.0 ? std::fabs(Lead(part)) / terms : 1.0;
      };
      const double first = std::fmin(kept(v.v + root.v, vv + rr), kept(u.v + k.v, uu + kk));
      const double second = std::fmin(kept(u.v - k.v, uu + kk), kept(root.v - v.v, rr + vv));
      return first >= second;
    } else {
      return Lead(v.v) >= 0.0;
    }
  }
  // atan(n / d) by (n' d - n d') / (n^2 + d^2): no quotient, so no overflow where d is 0.
  static Dual AtanOfQuotient(Dual n, Dual d) {
    const R a = n.d * d.v - n.v * d.d;  // its derivative is n'' d - n d''
    const R b = n.v * n.v + d.v * d.v;  // and 2 (n n' + d d')
    const R first = a / b;
    const R second = ((n.dd * d.v - n.v * d.dd) - first * (2.0 * (n.v * n.d + d.v * d.d))) / b;
    return {Math::Atan(n.v / d.v), first, second, n.nearLimit || d.nearLimit};
  }
  // cosine: the cosine of the result up to its sign, computed without 1 - u^2, which near
  // u = +-1 has lost its digits to cancellation (and may even be negative). There the value
  // too comes from the half angle, whose tangent u/(1 + c) keeps its digits.
  static Dual Asin(Dual u, Dual cosine) {
    const bool edge = !(1.0 - std::fabs(Lead(u.v)) > kNearLimit);
    const R c = Abs(cosine.v);
    const R q = edge ? 1.0 / c : 1.0 / Math::Sqrt(1.0 - u.v * u.v);
    const R value = edge ? 2.0 * Math::Atan(u.v / (1.0 + c)) : Math::Asin(u.v);
    return {value, u.d * q, u.dd * q + u.v * u.d * u.d * q * q * q,
            u.nearLimit || cosine.nearLimit || edge};
  }
  static DualSineCosineOf<R> SinCos(Dual u) {
    const auto sc = Math::SinCos(u.v);
    return {{sc.sin, sc.cos * u.d, sc.cos * u.dd - sc.sin * u.d * u.d, u.nearLimit},
            {sc.cos, -sc.sin * u.d, -sc.sin * u.dd - sc.cos * u.d * u.d, u.nearLimit}};
  }
  // A difference of terms of the size `terms`: cancelled to near zero, it marks what follows.
  static void NoteCancellation(Dual& difference, const Dual& terms) {
    difference.nearLimit =
        difference.nearLimit || !(std::fabs(Lead(difference.v)) > kNearLimit * Lead(terms.v));
  }
  // A radicand the same; in double-double, one within the rounding of its terms has no known
  // sign, so that its root's derivatives (huge, or missing where it is negative) are not
  // known either: NaN rather than the infinity of a root of zero.
  static void NoteRadicand(Dual& radicand, const Dual& terms) {
    NoteCancellation(radicand, terms);
    if constexpr (std::is_same_v<R, DoubleDoubleReal>) {
      if (!(std::fabs(Lead(radicand.v)) > kUnresolved * Lead(terms.v))) {
        radicand.d = radicand.dd = std::numeric_limits<double>::quiet_NaN();
      }
    }
  }
  // The closure's U, V, K and Psi's radicand as the same functions of y = Fi - theta. With
  // P = L1 cos y + L2: U = -cos theta P + sin theta L1 sin y, V = -sin theta P - cos theta L1
  // sin y, and w = U^2 + V^2 = P^2 + (L1 sin y)^2 = L1^2 + L2^2 + 2 L1 L2 cos y, K =
  // ((L2^2 - L3^2) + w) / (2 L2), and the radicand w - K^2 factored, -(w - (L2 + L3)^2)
  // (w - (L2 - L3)^2) / (4 L2^2). Each A + B cos y is taken as (A + B) - 2 B sin^2(y/2) where
  // cos y >= 0, else (A - B) + 2 B cos^2(y/2), with exact constants (whole parameters'
  // products in double-double): where |L1| = |L2| (the crank pin over the rocker's pivot) or
  // where the linkage passes from one assembly to the other (a factor's constant zero, the
  // radicand touching zero as y^2), only those constants cancel, and the root's second
  // derivative, (R'' - 2 root'^2) / (2 root), keeps its digits. A factor within its rounding
  // of zero leaves the radicand's sign unknown: its derivatives NaN. In doubles all stay as
  // the formulas write them: their cancellation sends the step here.
  template <class State>
  static void Closure(const State& s, const Dual& fi, double theta, Dual& u, Dual& v, Dual& k,
                      Dual& radicand) {
    if constexpr (std::is_same_v<R, DoubleDoubleReal>) {
      const Dual y = fi - R(theta);
      const auto half = SinCos(y * R(0.5));
      const auto star = Math::SinCos(R(theta));
      const bool nearOne = std::fabs(Lead(half.sin.v)) <= std::fabs(Lead(half.cos.v));
      // a + b cos y; where it is a factor of the radicand, whether it lies within its rounding
      // of zero.
      bool unresolved = false;
      const auto plusCos = [&](R a, R b, bool factor) {
        const R constant = nearOne ? a + b : a - b;
        const Dual term =
            nearOne ? -(R(2.0) * b) * (half.sin * half.sin) : (R(2.0) * b) * (half.cos * half.cos);
        const Dual f = constant + term;
        unresolved = unresolved ||
                     (factor && !(std::fabs(Lead(f.v)) > kUnresolved * (std::fabs(Lead(constant)) +
                                                                        std::fabs(Lead(term.v)))));
        return f;
      };
      const R L1 = s.L1, L2 = s.L2, L3 = s.L3;
      const Dual p = plusCos(L2, L1, false);
      const Dual across = (R(2.0) * L1) * (half.sin * half.cos);  // L1 sin y
      u = -(star.cos * p) + star.sin * across;
      v = -(star.sin * p) - star.cos * across;
      k = ((L2 * L2 - L3 * L3) + (p * p + across * across)) / (R(2.0) * L2);
      const R base = L1 * L1 + L2 * L2, twice = R(2.0) * L1 * L2;
      const R sum = L2 + L3, difference = L2 - L3;
      Dual r = -(plusCos(base - sum * sum, twice, true) *
                 plusCos(base - difference * difference, twice, true)) /
               (R(4.0) * L2 * L2);
      if (unresolved) r.d = r.dd = std::numeric_limits<double>::quiet_NaN();
      r.nearLimit = radicand.nearLimit;
      radicand = r;
    }
  }

 private:
  static double Lead(double x) { return x; }
  static double Lead(DoubleDoubleReal x) { return x.hi; }
  static R Abs(R x) { return Lead(x) < 0.0 ? -x : x; }
  static Dual Abs(Dual x) { return Lead(x.v) < 0.0 ? -x : x; }
};

using DualMath = DualMathOf<double, CorrectlyRoundedMath>;
using DoubleDoubleDualMath = DualMathOf<DoubleDoubleReal, DoubleDoubleMath>;

// Derivatives are those of a finite value; a value that is not finite has none. Every NaN
// derivative is the same quiet NaN, so that their bits are the same on every processor (the
// hardware picks a NaN's sign).
inline Dual2 FiniteOrNan(Dual2 a) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  if (!std::isfinite(a.v)) return {a.v, kNan, kNan, a.nearLimit};
  return {a.v, std::isnan(a.d) ? kNan : a.d, std::isnan(a.dd) ? kNan : a.dd, a.nearLimit};
}

}  // namespace trimbol
