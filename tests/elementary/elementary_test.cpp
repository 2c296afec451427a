// The model's sin, cos, atan and asin against MPFR: every result the correctly rounded double,
// over the ranges that matter; the fast paths within their error bounds; the slow path right
// on its own and its error bounds holding at every precision.
// TRIMBOL_SOAK_ARGUMENTS=N compares N arguments per function in place of a million.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "elementary/detail/elementary_detail.h"
#include "elementary/detail/fast_path.h"
#include "elementary/detail/multi_precision.h"
#include "elementary/detail/reduction.h"
#include "elementary/elementary.h"
#include "mechanism/constants.h"
#include "tests/cross/portable_arguments.h"
#include "tests/elementary/mpfr_oracle.h"

namespace {

using trimbol::testing_mpfr::CorrectlyRounded;
using trimbol::testing_mpfr::Function;
using trimbol::testing_mpfr::NameOf;
using trimbol::testing_mpfr::Ours;
using trimbol::testing_mpfr::SameDouble;
namespace el = trimbol::elementary;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();
// The double nearest to pi/2. Atan of an infinity and asin of 1 must give exactly this value,
// because the correctly rounded result is the nearest double and not pi/2 itself.
constexpr double kHalfPi = 1.5707963267948966;
constexpr long kArgumentsPerFunction = 1'000'000;

// ---- Special values ---------------------------------------------------------------------

struct SpecialCase {
  Function f;
  double x;
  double want;
};

// Each case is checked twice, against the value written by hand and against MPFR, so a slip in the
// table shows up as well as one in the model. The comparison goes through SameDouble because ==
// would fail for NaN against NaN and would accept 0.0 where -0.0 is wanted.
TEST(ElementaryTest, SpecialValuesFollowTheRules) {
  const SpecialCase cases[] = {
      {Function::Sin, kNan, kNan},
      {Function::Cos, kNan, kNan},
      {Function::Atan, kNan, kNan},
      {Function::Asin, kNan, kNan},
      {Function::Sin, kInf, kNan},
      {Function::Sin, -kInf, kNan},
      {Function::Cos, kInf, kNan},
      {Function::Cos, -kInf, kNan},
      {Function::Atan, kInf, kHalfPi},
      {Function::Atan, -kInf, -kHalfPi},
      {Function::Asin, kInf, kNan},
      {Function::Asin, -kInf, kNan},
      {Function::Asin, std::nextafter(1.0, 2.0), kNan},
      {Function::Asin, -std::nextafter(1.0, 2.0), kNan},
      {Function::Asin, 2.0, kNan},
      {Function::Asin, 1.0, kHalfPi},
      {Function::Asin, -1.0, -kHalfPi},
      {Function::Sin, 0.0, 0.0},
      {Function::Sin, -0.0, -0.0},
      {Function::Atan, -0.0, -0.0},
      {Function::Atan, 0.0, 0.0},
      {Function::Asin, -0.0, -0.0},
      {Function::Asin, 0.0, 0.0},
      {Function::Cos, 0.0, 1.0},
      {Function::Cos, -0.0, 1.0},
      {Function::Sin, kMinSubnormal, kMinSubnormal},
      {Function::Sin, -kMinSubnormal, -kMinSubnormal},
      {Function::Atan, -kMinSubnormal, -kMinSubnormal},
      {Function::Asin, kMinSubnormal, kMinSubnormal},
      {Function::Cos, kMinSubnormal, 1.0},
      {Function::Sin, kMinNormal, kMinNormal},
      {Function::Atan, kMax, kHalfPi},
      {Function::Atan, -kMax, -kHalfPi},
  };
  for (const SpecialCase& c : cases) {
    const double got = Ours(c.f, c.x);
    EXPECT_TRUE(SameDouble(got, c.want))
        << NameOf(c.f) << "(" << c.x << ") = " << got << ", want " << c.want;
    EXPECT_TRUE(SameDouble(got, CorrectlyRounded(c.f, c.x))) << NameOf(c.f) << "(" << c.x << ")";
  }
}

// Arguments at the edges of the paths and the known hardest reductions, against MPFR.
TEST(ElementaryTest, EdgesOfThePathsRoundCorrectly) {
  // This double lies closer to a multiple of pi/2 than other doubles of its kind, at a distance of
  // about 2^-61. Subtracting the multiple cancels nearly all leading bits, so a reduction with too
  // few bits of pi would be left with noise.
  const double closestToQuarterTurns = std::ldexp(6381956970095103.0, 797);
  std::vector<double> xs = {el::kTiny,
                            std::nextafter(el::kTiny, 0.0),
                            std::nextafter(el::kTiny, 1.0),
                            el::kSmallLimit,
                            std::nextafter(el::kSmallLimit, 0.0),
                            el::kModerateLimit,
                            std::nextafter(el::kModerateLimit, 0.0),
                            el::kAtanFlat,
                            std::nextafter(el::kAtanFlat, 0.0),
                            std::nextafter(el::kAtanFlat, kInf),
                            0.5,
                            std::nextafter(0.5, 1.0),
                            el::kAsinTableEnd,
                            std::nextafter(el::kAsinTableEnd, 0.0),
                            std::nextafter(el::kAsinTableEnd, 1.0),
                            1.0,
                            std::nextafter(1.0, 0.0),
                            std::nextafter(1.0, 2.0),
                            kMax,
                            closestToQuarterTurns,
                            std::nextafter(closestToQuarterTurns, kInf),
                            trimbol::kPi,
                            trimbol::kPi / 2.0,
                            trimbol::kPi / 4.0,
                            trimbol::kCrankPi,
                            2.0 * trimbol::kCrankPi,
                            1e22,
                            1e300,
                            0x1.fffffffffffffp-2,
                            0x1.0000000000001p-1};
  // The loop runs over a copy because push_back may reallocate xs, which would invalidate the
  // iterators of a loop over xs itself.
  for (double x : std::vector<double>(xs)) xs.push_back(-x);
  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    for (const double x : xs) {
      EXPECT_TRUE(SameDouble(Ours(f, x), CorrectlyRounded(f, x)))
          << NameOf(f) << "(" << std::hexfloat << x << ") = " << Ours(f, x) << ", want "
          << CorrectlyRounded(f, x);
    }
  }
}

// ---- A million arguments per function ---------------------------------------------------

using Generator = std::function<double(std::mt19937_64&)>;

// One region of a function's arguments. The generator takes all its randomness from the engine it
// is given, so the engine's seed settles which arguments a test sees.
struct Range {
  Function f;
  const char* name;
  Generator next;
};

// The standard does not fix how this distribution turns engine output into doubles, so another
// standard library may test other arguments here. The arguments compared between processors come
// from portable_arguments.h for that reason.
double Uniform(std::mt19937_64& g, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(g);
}
double RandomSign(std::mt19937_64& g, double x) {
  return (g() & 1) != 0 ? -x : x;
}
// A random significand at a random binary exponent in [lo, hi).
double LogUniform(std::mt19937_64& g, int lo, int hi) {
  // Needs lo < hi, as equal bounds would divide by zero. With 3 and 30 the exponent runs from 3 to
  // 29, so magnitudes start at 8 and stay around or below 2^30. The ranges that pass 1024 get at
  // most 1023, the largest exponent of a finite double.
  const int e = lo + static_cast<int>(g() % static_cast<unsigned>(hi - lo));
  return RandomSign(g, std::ldexp(Uniform(g, 1.0, 2.0), e));
}
double RandomBits(std::mt19937_64& g) {
  // One bit pattern in 2048 has the exponent field of an infinity or a NaN. Those are drawn again,
  // so the loop nearly always ends on its first pass. Subnormals and both zeros are kept.
  for (;;) {
    const double x = std::bit_cast<double>(g());
    if (std::isfinite(x)) return x;
  }
}
// Near k * step for k below `multiples`: the rounded multiple moved by a few ulps, or by a
// small offset.
double NearMultiple(std::mt19937_64& g, double step, std::uint64_t multiples) {
  // k runs from 1 up to and including `multiples`, so zero is not a centre.
  const double k = static_cast<double>(1 + g() % multiples);
  double x = k * step;
  if ((g() & 1) != 0) {
    // Gives -4 to 4. A positive count steps away from zero, a negative one towards it, and 0 keeps
    // the rounded multiple itself.
    const int ulps = static_cast<int>(g() % 9) - 4;
    for (int i = 0; i < std::abs(ulps); ++i) x = std::nextafter(x, ulps > 0 ? kInf : 0.0);
  } else {
    // The offset is absolute, with a scale between 2^-10 and 2^-49. Beside a large multiple the
    // smallest ones round away: for x between 2^20 and 2^21 doubles are 2^-32 apart, so an offset
    // below 2^-33 leaves x as it was.
    x += std::ldexp(Uniform(g, -1.0, 1.0), -static_cast<int>(10 + g() % 40));
  }
  return RandomSign(g, x);
}

std::vector<Range> Ranges() {
  using F = Function;
  std::vector<Range> ranges;
  for (const F f : {F::Sin, F::Cos}) {
    ranges.push_back({f, "tiny", [](auto& g) { return LogUniform(g, -60, -20); }});
    ranges.push_back({f, "near multiples of pi/2",
                      [](auto& g) { return NearMultiple(g, trimbol::kPi / 2.0, 1u << 20); }});
    ranges.push_back({f, "near multiples of pi/4",
                      [](auto& g) { return NearMultiple(g, trimbol::kPi / 4.0, 1u << 12); }});
    ranges.push_back({f, "crank angles Fi (0, 6.2832]", [](auto& g) {
                        // A quarter of the draws are whole multiples n, formed by the same
                        // multiplication and division as the portable crank angles, so that they
                        // carry the same rounding. They reach far beyond one turn; the other draws
                        // spread evenly over a single turn.
                        if ((g() & 3) == 0) {
                          const double n = static_cast<double>(1 + g() % 100000);
                          return n * trimbol::kCrankPi / trimbol::kDegreesPerHalfTurn;
                        }
                        return Uniform(g, 0x1p-40, 6.2832);
                      }});
    ranges.push_back({f, "rocker angles Psi [-pi, pi]",
                      [](auto& g) { return Uniform(g, -trimbol::kPi, trimbol::kPi); }});
    ranges.push_back({f, "closure angles Ksi [-pi/2, pi/2]",
                      [](auto& g) { return Uniform(g, -trimbol::kPi / 2.0, trimbol::kPi / 2.0); }});
    ranges.push_back({f, "large", [](auto& g) { return LogUniform(g, 3, 30); }});
    ranges.push_back({f, "huge", [](auto& g) { return LogUniform(g, 30, 1024); }});
    ranges.push_back({f, "bit patterns", [](auto& g) { return RandomBits(g); }});
  }
  ranges.push_back({F::Atan, "tiny", [](auto& g) { return LogUniform(g, -60, -20); }});
  ranges.push_back({F::Atan, "half-angle tangents tan(Psi/2)", [](auto& g) {
                      // The C library's tan only picks the argument here. An error in its last
                      // bits moves the point tested but cannot affect the verdict.
                      return std::tan(Uniform(g, -trimbol::kPi / 2.0, trimbol::kPi / 2.0));
                    }});
  ranges.push_back({F::Atan, "link ratios [-50, 50]", [](auto& g) { return Uniform(g, -50, 50); }});
  // The buckets' edges, 2^e (1 + m/16) from 2^-9 to 2^61, and either side of them.
  ranges.push_back({F::Atan, "near the buckets' edges", [](auto& g) {
                      // e runs from -9 to 61 and the significand takes sixteen steps: e = 0 with a
                      // remainder of 8 gives the edge 1.5.
                      const int e = -9 + static_cast<int>(g() % 71);
                      const double edge = std::ldexp(1.0 + static_cast<double>(g() % 16) / 16.0, e);
                      const int ulps = static_cast<int>(g() % 9) - 4;
                      double x = edge;
                      // The product only supplies a direction: a huge positive target for positive
                      // counts, a huge negative one for negative counts. For a count of 0 the loop
                      // does not run.
                      for (int i = 0; i < std::abs(ulps); ++i) x = std::nextafter(x, ulps * 1e300);
                      return RandomSign(g, x);
                    }});
  ranges.push_back({F::Atan, "small", [](auto& g) { return LogUniform(g, -20, 1); }});
  ranges.push_back({F::Atan, "[-1, 1]", [](auto& g) { return Uniform(g, -1.0, 1.0); }});
  ranges.push_back({F::Atan, "large", [](auto& g) { return LogUniform(g, 1, 62); }});
  ranges.push_back({F::Atan, "huge", [](auto& g) { return LogUniform(g, 62, 1024); }});
  ranges.push_back({F::Atan, "bit patterns", [](auto& g) { return RandomBits(g); }});
  ranges.push_back({F::Asin, "tiny", [](auto& g) { return LogUniform(g, -60, -20); }});
  ranges.push_back({F::Asin, "[-1, 1]", [](auto& g) { return Uniform(g, -1.0, 1.0); }});
  ranges.push_back({F::Asin, "near +-1", [](auto& g) {
                      // The distance from 1 shrinks by powers of two. With e = 1 the result lies
                      // between 1/2 and 1; with e = 53 the distance is at most 2^-53, the spacing
                      // of doubles just below 1, so x rounds to 1 or to its neighbour below.
                      const int e = 1 + static_cast<int>(g() % 53);
                      return RandomSign(g, 1.0 - std::ldexp(Uniform(g, 0.0, 1.0), -e));
                    }});
  ranges.push_back({F::Asin, "near 1/2 and the switch to half angles", [](auto& g) {
                      const double centre = (g() & 1) != 0 ? 0.5 : el::kAsinTableEnd;
                      return RandomSign(g, centre + std::ldexp(Uniform(g, -1, 1), -20));
                    }});
  ranges.push_back({F::Asin, "small", [](auto& g) { return LogUniform(g, -20, 0); }});
  ranges.push_back({F::Asin, "bit patterns", [](auto& g) {
                      const double x = RandomBits(g);
                      // fmod keeps the fraction and the sign, which brings the larger patterns
                      // into asin's domain. Doubles from 2^52 upwards have no fraction, so they
                      // all become a zero with their own sign.
                      return std::fabs(x) <= 1.0 ? x : std::fmod(x, 1.0);
                    }});
  return ranges;
}

long ArgumentsPerFunction() {
  const char* soak = std::getenv("TRIMBOL_SOAK_ARGUMENTS");
  // atol gives 0 for text that is not a number, and the floor of 1 turns that or a negative count
  // into a run with a single argument per function.
  return soak != nullptr ? std::max(1L, std::atol(soak)) : kArgumentsPerFunction;
}

// Whether the fast path leaves the rounding to the slow path.
bool FastPathUndecided(Function f, double x) {
  // Ours does not tell which path decided, so this computes the approximation again and puts the
  // same question to RoundsOneWay. The early returns stand for arguments settled without an
  // approximation, and the slow-path tally describes the model only as long as they agree with its
  // own limits.
  const double ax = std::fabs(x);
  if (!std::isfinite(x) || ax < el::kTiny) return false;
  el::Approximation a;
  switch (f) {
    case Function::Sin:
      a = el::SinApproximation(x);
      break;
    case Function::Cos:
      a = el::CosApproximation(x);
      break;
    case Function::Atan:
      if (ax > el::kAtanFlat) return false;
      a = el::AtanApproximation(x);
      break;
    case Function::Asin:
      if (ax >= 1.0) return false;
      a = el::AsinApproximation(x);
      break;
  }
  double rounded = 0.0;
  return !el::RoundsOneWay(a, rounded);
}

// Serves both as a thread's private count for one chunk and as the shared total of a range.
// Examples are capped, at three per chunk and five per range, so that a broken function does not
// flood the output.
struct RangeTally {
  long arguments = 0;
  long wrong = 0;
  long slowPath = 0;
  std::vector<std::string> examples;
};

// Splits each function's arguments evenly over its ranges, cuts them into chunks and lets threads
// claim chunks until none is left. Workers count privately and merge under a lock; the verdicts
// come after all of them have joined.
TEST(ElementaryTest, EveryResultIsTheCorrectlyRoundedDouble) {
  const std::vector<Range> ranges = Ranges();
  const long perFunction = ArgumentsPerFunction();
  std::vector<RangeTally> tallies(ranges.size());
  // Chunks of one range each, shared out over the processors.
  constexpr long kChunk = 20000;
  struct Chunk {
    std::size_t range;
    long first, count;
  };
  std::vector<Chunk> chunks;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    const long rows = std::count_if(ranges.begin(), ranges.end(),
                                    [&](const Range& x) { return x.f == ranges[r].f; });
    // Rounds up so that the shares together reach at least perFunction, which the check on the
    // total relies on. A million arguments over the nine ranges of sin give 111112 each, 1000008
    // in all, and each range then makes five full chunks and one of 11112.
    const long count = (perFunction + rows - 1) / rows;
    for (long first = 0; first < count; first += kChunk) {
      chunks.push_back({r, first, std::min(kChunk, count - first)});
    }
  }
  std::atomic<std::size_t> nextChunk{0};
  std::mutex mutex;
  auto work = [&] {
    // fetch_add hands each index to one thread only, and a thread stops at the first index past
    // the end. The chunks and ranges are not changed while the threads run, so reading them needs
    // no lock.
    for (std::size_t c; (c = nextChunk.fetch_add(1)) < chunks.size();) {
      const Chunk& chunk = chunks[c];
      const Range& range = ranges[chunk.range];
      // The seed depends on the range and the chunk's start, not on the thread, so the arguments
      // are the same however many processors share the work. A larger soak count keeps the
      // arguments of a smaller one and adds to them, as long as the list of ranges stays the same.
      std::mt19937_64 g(0x5eed0000u + chunk.range * 1000003u + static_cast<unsigned>(chunk.first));
      RangeTally local;
      for (long i = 0; i < chunk.count; ++i) {
        const double x = range.next(g);
        const double got = Ours(range.f, x);
        const double want = CorrectlyRounded(range.f, x);
        ++local.arguments;
        if (FastPathUndecided(range.f, x)) ++local.slowPath;
        if (!SameDouble(got, want)) {
          ++local.wrong;
          if (local.examples.size() < 3) {
            char text[160];
            std::snprintf(text, sizeof text, "%s(%a) = %a, want %a", NameOf(range.f), x, got, want);
            local.examples.emplace_back(text);
          }
        }
      }
      // Taken once per chunk, after the slow comparisons with MPFR, so threads seldom wait for
      // each other.
      const std::lock_guard<std::mutex> lock(mutex);
      RangeTally& t = tallies[chunk.range];
      t.arguments += local.arguments;
      t.wrong += local.wrong;
      t.slowPath += local.slowPath;
      for (auto& e : local.examples) {
        if (t.examples.size() < 5) t.examples.push_back(e);
      }
    }
    // MPFR keeps caches per thread: free them before the thread ends.
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  };
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the number is unknown; without the floor no thread
  // would start and no argument would be compared.
  const unsigned n = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < n; ++i) threads.emplace_back(work);
  // Joining makes the workers' writes visible here, which is why the tallies are read below
  // without the mutex.
  for (auto& t : threads) t.join();

  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    long total = 0, slow = 0;
    for (std::size_t r = 0; r < ranges.size(); ++r) {
      if (ranges[r].f != f) continue;
      const RangeTally& t = tallies[r];
      total += t.arguments;
      slow += t.slowPath;
      EXPECT_EQ(t.wrong, 0) << NameOf(f) << ", " << ranges[r].name << ": " << t.wrong << " of "
                            << t.arguments << " wrong, e.g. "
                            << (t.examples.empty() ? "" : t.examples.front());
    }
    std::printf("%-4s: %ld arguments, %ld decided by the slow path\n", NameOf(f), total, slow);
    EXPECT_GE(total, perFunction);
    // The slow path is part of what was compared, not only the fast one.
    if (perFunction >= kArgumentsPerFunction) {
      // Checked only from the default count upwards, because a short run may by chance hold no
      // argument that needs the slow path.
      EXPECT_GT(slow, 0) << NameOf(f);
    }
  }
}

// ---- The paths on their own -------------------------------------------------------------

// |approximation - exact| / bound, from MPFR at 300 bits.
double ErrorOverBound(Function f, double x, const el::Approximation& a) {
  // 300 bits lie far beyond the roughly 106 of a double-double, so the reference's own rounding
  // does not count in the ratio.
  mpfr_t exact, approx;
  mpfr_inits2(300, exact, approx, static_cast<mpfr_ptr>(nullptr));
  trimbol::testing_mpfr::Evaluate(f, exact, x);
  mpfr_set_d(approx, a.value.hi, MPFR_RNDN);
  mpfr_add_d(approx, approx, a.value.lo, MPFR_RNDN);
  mpfr_sub(approx, approx, exact, MPFR_RNDN);
  const double error = std::fabs(mpfr_get_d(approx, MPFR_RNDN));
  mpfr_clears(exact, approx, static_cast<mpfr_ptr>(nullptr));
  // A ratio of 1 is an error exactly as large as the bound, and 0.25 one of a quarter of it.
  // Anything above 1 means that RoundsOneWay could accept a wrong rounding.
  return error / a.error;
}

// Arguments for the paths on their own: those of the ranges the paths take.
std::vector<double> PathArguments(Function f, long count) {
  std::vector<double> xs;
  // One engine runs through all ranges of a function, so a change to the count or to an earlier
  // range changes the arguments of the later ones.
  std::mt19937_64 g(0xfa57 + static_cast<unsigned>(f));
  for (const Range& range : Ranges()) {
    if (range.f != f) continue;
    for (long i = 0; i < count; ++i) {
      const double x = range.next(g);
      const double ax = std::fabs(x);
      // The approximations are called directly by the tests below, without the model's handling of
      // special cases, so arguments outside their domain must be dropped here. The result may
      // therefore hold fewer than count arguments per range.
      if (ax < el::kTiny || (f == Function::Atan && ax > el::kAtanFlat) ||
          (f == Function::Asin && ax >= 1.0)) {
        continue;
      }
      xs.push_back(x);
    }
  }
  return xs;
}

el::Approximation FastPath(Function f, double x) {
  switch (f) {
    case Function::Sin:
      return el::SinApproximation(x);
    case Function::Cos:
      return el::CosApproximation(x);
    case Function::Atan:
      return el::AtanApproximation(x);
    case Function::Asin:
      return el::AsinApproximation(x);
  }
  return {};
}

TEST(ElementaryTest, FastPathsStayWithinTheirErrorBounds) {
  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    double worst = 0.0, worstX = 0.0;
    for (const double x : PathArguments(f, 20000)) {
      const double ratio = ErrorOverBound(f, x, FastPath(f, x));
      if (ratio > worst) {
        worst = ratio;
        worstX = x;
      }
    }
    std::printf("%-4s: largest fast-path error %.3f of its bound, at %a\n", NameOf(f), worst,
                worstX);
    EXPECT_LE(worst, 1.0) << NameOf(f) << " at " << std::hexfloat << worstX;
    // A bound far above the errors would send needless work to the slow path.
    EXPECT_GT(worst, 1.0 / 64.0) << NameOf(f);
  }
}

double SlowPath(Function f, double x) {
  // Atan and asin start their accurate evaluation from the fast path's leading double, so x must
  // lie in the fast path's domain, as PathArguments ensures. Sin and cos make no use of the guess.
  const double guess = FastPath(f, x).value.hi;
  switch (f) {
    case Function::Sin:
      return el::SinAccurate(x);
    case Function::Cos:
      return el::CosAccurate(x);
    case Function::Atan:
      return el::AtanAccurate(x, guess);
    case Function::Asin:
      return el::AsinAccurate(x, guess);
  }
  return kNan;
}

TEST(ElementaryTest, SlowPathAloneRoundsCorrectly) {
  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    long wrong = 0;
    for (const double x : PathArguments(f, 1000)) {
      const double got = SlowPath(f, x);
      // The count goes up only on a mismatch, since && skips the increment otherwise. The first
      // three mismatches are reported in full and the rest appear in the total alone.
      if (!SameDouble(got, CorrectlyRounded(f, x)) && ++wrong <= 3) {
        ADD_FAILURE() << NameOf(f) << "(" << std::hexfloat << x << ") = " << got << ", want "
                      << CorrectlyRounded(f, x);
      }
    }
    EXPECT_EQ(wrong, 0) << NameOf(f);
  }
}

// Evaluates at one given precision and returns the value together with its error bound, without
// rounding to a double, so that the bound itself can be tested.
el::FixedResult SlowPathAt(Function f, double x, int fractionWords) {
  const double guess = FastPath(f, x).value.hi;
  switch (f) {
    case Function::Sin:
      return el::SinFixed(x, fractionWords);
    case Function::Cos:
      return el::CosFixed(x, fractionWords);
    case Function::Atan:
      return el::AtanFixed(x, guess, fractionWords);
    case Function::Asin:
      return el::AsinFixed(x, guess, fractionWords);
  }
  return {};
}

// The fixed-point value as an MPFR number (exact).
void SetFixed(mpfr_t v, const el::Fixed& a) {
  // word[0] is the least significant word and word[fractionWords] the single integer word, whose
  // top bit holds the sign.
  const bool negative = (a.word[a.fractionWords] >> 31) != 0;
  mpfr_set_ui(v, 0, MPFR_RNDN);
  // Two's complement: the top word counts negatively.
  for (int i = a.fractionWords; i >= 0; --i) {
    mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
    mpfr_add_ui(v, v, a.word[i], MPFR_RNDN);
  }
  // The words were summed as an unsigned number, so a negative value is too large by 2 to the
  // total number of bits. With one fraction word, 0xffffffff over 0x80000000 sums to 2^64 - 2^31;
  // taking off 2^64 leaves -2^31, and the division by 2^32 below gives -0.5.
  if (negative) {
    mpfr_t wrap;
    mpfr_init2(wrap, 32 * (a.fractionWords + 1) + 8);
    mpfr_set_ui_2exp(wrap, 1, 32 * (a.fractionWords + 1), MPFR_RNDN);
    mpfr_sub(v, v, wrap, MPFR_RNDN);
    mpfr_clear(wrap);
  }
  mpfr_div_2ui(v, v, 32 * a.fractionWords, MPFR_RNDN);
}

TEST(ElementaryTest, SlowPathErrorBoundsHoldAtEveryPrecision) {
  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    for (const int words : el::kPrecisionLevels) {
      long outside = 0;
      for (const double x : PathArguments(f, 150)) {
        const el::FixedResult r = SlowPathAt(f, x, words);
        mpfr_t exact, value, error;
        // The additional 200 bits hold the integer word, which keeps SetFixed exact, and leave the
        // reference far more precise than the value it judges.
        mpfr_inits2(32 * words + 200, exact, value, error, static_cast<mpfr_ptr>(nullptr));
        trimbol::testing_mpfr::Evaluate(f, exact, x);
        SetFixed(value, r.value);
        SetFixed(error, r.error);
        mpfr_sub(value, value, exact, MPFR_RNDN);
        mpfr_abs(value, value, MPFR_RNDN);
        if (mpfr_cmp(value, error) > 0 && ++outside <= 3) {
          ADD_FAILURE() << NameOf(f) << "(" << std::hexfloat << x << ") at " << 32 * words
                        << " bits: off by more than its bound";
        }
        mpfr_clears(exact, value, error, static_cast<mpfr_ptr>(nullptr));
      }
      EXPECT_EQ(outside, 0) << NameOf(f) << " at " << 32 * words << " bits";
    }
  }
}

// The reduction of huge arguments feeds the fast path: exact to its stated absolute bound.
TEST(ElementaryTest, HugeArgumentReductionIsExact) {
  std::mt19937_64 g(99);
  for (int i = 0; i < 3000; ++i) {
    // The first pass takes the argument that nearly cancels against a multiple of pi/2; the others
    // spread over exponents from 22 to 1023.
    const double x = i == 0 ? std::ldexp(6381956970095103.0, 797) : LogUniform(g, 22, 1024);
    const el::Reduction r = el::ReduceHuge(x);
    // x = k pi/512 + y in MPFR, with enough bits of pi for the largest x.
    mpfr_t step, q, k, y;
    // The quotient of the largest x has about 1032 bits before the point, since dividing by pi/512
    // adds some 8 to its 1024. That leaves over 360 bits for the fraction, from which y is made.
    mpfr_inits2(1400, step, q, k, y, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(step, MPFR_RNDN);
    mpfr_div_2ui(step, step, 9, MPFR_RNDN);
    mpfr_set_d(q, x, MPFR_RNDN);
    mpfr_div(q, q, step, MPFR_RNDN);
    mpfr_rint(k, q, MPFR_RNDN);
    // q - k is the fraction of a step left over, and multiplying by the step turns it back into
    // radians. Taking off both halves of r.y then leaves only the reduction's error.
    mpfr_sub(y, q, k, MPFR_RNDN);
    mpfr_mul(y, y, step, MPFR_RNDN);
    mpfr_sub_d(y, y, r.y.hi, MPFR_RNDN);
    mpfr_sub_d(y, y, r.y.lo, MPFR_RNDN);
    const double left = std::fabs(mpfr_get_d(y, MPFR_RNDN));
    mpfr_fmod_ui(k, k, 1024, MPFR_RNDN);
    // 1024 steps of pi/512 make a full turn, so only k modulo 1024 matters. The remainder keeps
    // the sign of k, and the shift brings it into 0 to 1023: -3 becomes 1021.
    const long steps = (mpfr_get_si(k, MPFR_RNDN) + 1024) % 1024;
    // Cleared before the assertions, because a failing ASSERT returns from the test at once and
    // would leak the numbers.
    mpfr_clears(step, q, k, y, static_cast<mpfr_ptr>(nullptr));
    ASSERT_EQ(r.k, steps) << std::hexfloat << x;
    // A double-double holds y to 2^-106 of itself; the reduction adds the absolute part.
    ASSERT_LE(left, 0x1p-105 * std::fabs(r.y.hi) + el::kReductionAbsoluteError)
        << std::hexfloat << x;
    // Half a step is pi/1024, about 0.003068. A larger y would mean that k was not the nearest
    // multiple, and y would leave the interval expected of a reduced argument.
    ASSERT_LE(std::fabs(r.y.hi), 0.00307) << std::hexfloat << x;
  }
}

}  // namespace

// ---- The arguments every processor is compared on -----------------------------------------

// The cross check compares the other processors' bits for these arguments with this
// machine's; here this machine's are the correctly rounded ones, so theirs are too.
TEST(ElementaryTest, ThePortableArgumentsRoundCorrectly) {
  namespace portable = trimbol::portable;
  // The casts below turn one enumeration into the other by value, so both must list the functions
  // in the same order.
  static_assert(static_cast<int>(portable::Elementary::Asin) == static_cast<int>(Function::Asin));
  const auto& ranges = portable::ArgumentRanges();
  // Sized before the threads start and not resized afterwards. Each thread writes only the
  // elements of its own range, so no lock is needed.
  std::vector<long> wrong(ranges.size());
  std::vector<std::string> example(ranges.size());
  std::vector<std::thread> threads;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    // r is captured by value because the loop goes on changing it while the threads run. The rest
    // may be captured by reference, as the threads are joined before those variables go away.
    threads.emplace_back([&, r] {
      const Function f = static_cast<Function>(ranges[r].f);
      for (const double x : portable::Arguments(r, portable::kArgumentsPerRange)) {
        const double want = CorrectlyRounded(f, x);
        bool right = SameDouble(Ours(f, x), want);
        if (f == Function::Sin || f == Function::Cos) {
          const trimbol::SineCosine sc = trimbol::SinCos(x);
          // SinCos must give the same correctly rounded doubles as the single functions, so both
          // halves are checked: the one this range is for against want, the other against its own
          // MPFR result.
          right =
              right && SameDouble(f == Function::Sin ? sc.sin : sc.cos, want) &&
              SameDouble(f == Function::Sin ? sc.cos : sc.sin,
                         CorrectlyRounded(f == Function::Sin ? Function::Cos : Function::Sin, x));
        }
        if (!right && wrong[r]++ == 0) {
          char text[120];
          std::snprintf(text, sizeof text, "%s(%a)", NameOf(f), x);
          example[r] = text;
        }
      }
      mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    });
  }
  for (auto& t : threads) t.join();
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    EXPECT_EQ(wrong[r], 0) << NameOf(static_cast<Function>(ranges[r].f)) << ", " << ranges[r].name
                           << ": e.g. " << example[r];
  }
}

// ---- The hardest arguments, listed beside each function ---------------------------------

namespace {

// A list's line: the argument, the correctly rounded result, where the exact value lies
// from that result in units of its last place, and the bits the rounding needs (53 and the
// run of equal bits after the half-unit that follows).
std::string HardArgumentLine(Function f, double x) {
  // Builds the line from x alone, so the test can compare it with the listed text character by
  // character. A change to the format makes every list disagree until it is written again.
  const double rounded = CorrectlyRounded(f, x);
  mpfr_t exact, offset;
  mpfr_inits2(400, exact, offset, static_cast<mpfr_ptr>(nullptr));
  trimbol::testing_mpfr::Evaluate(f, exact, x);
  mpfr_sub_d(offset, exact, rounded, MPFR_RNDN);
  int exponent = 0;
  std::frexp(rounded, &exponent);
  // frexp puts the result at a significand in [0.5, 1) times 2^exponent, so for a normal double
  // one unit in the last place is 2^(exponent - 53). For a result between 0.5 and 1 the exponent
  // is 0 and the offset is scaled by 2^53.
  mpfr_mul_2si(offset, offset, 53 - exponent, MPFR_RNDN);
  // Distance from the nearest half-unit, whose position the rounding must settle.
  mpfr_t fromHalf;
  mpfr_init2(fromHalf, 400);
  mpfr_abs(fromHalf, offset, MPFR_RNDN);
  mpfr_d_sub(fromHalf, 0.5, fromHalf, MPFR_RNDN);
  // MPFR's exponent e means a value in [2^(e-1), 2^e). An offset 2^-60 short of the half-unit has
  // e = -59 and so needs 112 bits, while an offset near zero needs only about 53.
  const long bits = 53 - mpfr_get_exp(fromHalf);
  char line[200];
  mpfr_snprintf(line, sizeof line, "%-24a %-24a %+.30Rf %ld", x, rounded, offset, bits);
  mpfr_clears(exact, offset, fromHalf, static_cast<mpfr_ptr>(nullptr));
  return line;
}

std::string HardArgumentsFile(Function f) {
  return std::string(TRIMBOL_SOURCE_DIR) + "/elementary/" + NameOf(f) + "_hard_arguments.txt";
}

}  // namespace

// The lists hold MPFR's figures for each argument, each argument needs a result right to
// more than 100 bits to round, and the model returns the listed double for it and for its
// negative. TRIMBOL_WRITE_HARD_ARGUMENTS=1 writes the figures from the arguments.
TEST(ElementaryTest, TheListedHardestArgumentsRoundCorrectly) {
  const bool write = std::getenv("TRIMBOL_WRITE_HARD_ARGUMENTS") != nullptr;
  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    std::ifstream in(HardArgumentsFile(f));
    ASSERT_TRUE(in) << HardArgumentsFile(f);
    std::string text, line;
    int arguments = 0;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') {
        // Comments and blank lines are carried over unchanged, so writing the figures anew keeps
        // them.
        text += line + "\n";
        continue;
      }
      // strtod stops after the first number, so the figures behind it are ignored. In write mode a
      // line may therefore hold just a new argument.
      const double x = std::strtod(line.c_str(), nullptr);
      const std::string want = HardArgumentLine(f, x);
      text += want + "\n";
      ++arguments;
      if (write) continue;
      EXPECT_EQ(line, want) << NameOf(f) << ": the list's figures are not MPFR's";
      EXPECT_GT(std::stol(want.substr(want.rfind(' ') + 1)), 100) << want;
      // The search finds the end of the first column, and strtod skips the padding to read the
      // second, the rounded result. The bits checked above are what follows the last space.
      const double rounded = std::strtod(want.c_str() + want.find(' '), nullptr);
      // Cosine is even and the other three are odd, so only their results change sign with the
      // argument.
      const double mirrored = f == Function::Cos ? rounded : -rounded;
      EXPECT_TRUE(SameDouble(Ours(f, x), rounded)) << NameOf(f) << "(" << std::hexfloat << x << ")";
      EXPECT_TRUE(SameDouble(Ours(f, -x), mirrored))
          << NameOf(f) << "(" << std::hexfloat << -x << ")";
    }
    EXPECT_GE(arguments, 1) << HardArgumentsFile(f) << " lists no argument";
    // Opening the stream empties the file, so this waits until all its lines have been gathered in
    // text. The temporary stream is flushed and closed at the end of the statement.
    if (write) std::ofstream(HardArgumentsFile(f)) << text;
  }
}
