// Model costs, each beside the floor it is judged against, measured in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "elementary/elementary.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/derivatives.h"
#include "mechanism/detail/animation_tick_with.h"
#include "mechanism/detail/solve_step_with.h"
#include "mechanism/field_text.h"
#include "mechanism/solve_step.h"
#include "mechanism/text_tick_io.h"
#include "mechanism/value_text.h"

// Heap allocations made by this process, to show that a tick makes none. GCC 12 takes the
// replaced operator delete for a mismatched free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long long> heapAllocations{0};

void* operator new(std::size_t size) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace trimbol;

// The C library's functions, which the model called before it had its own.
struct LibmMath {
  static double Sqrt(double x) { return std::sqrt(x); }
  static double Atan(double x) { return std::atan(x); }
  static double Asin(double x) { return std::asin(x); }
  static SineCosine SinCos(double x) { return {std::sin(x), std::cos(x)}; }
};

// ---- Each elementary function against the C library's, on the model's own arguments ----

struct ModelArguments {
  std::vector<double> sinCos, atan, asin;
};
ModelArguments* collecting = nullptr;

struct CollectingMath {
  static double Sqrt(double x) { return std::sqrt(x); }
  static double Atan(double x) {
    if (std::isfinite(x)) collecting->atan.push_back(x);
    return trimbol::Atan(x);
  }
  static double Asin(double x) {
    if (std::isfinite(x)) collecting->asin.push_back(x);
    return trimbol::Asin(x);
  }
  static SineCosine SinCos(double x) {
    if (std::isfinite(x)) collecting->sinCos.push_back(x);
    return trimbol::SinCos(x);
  }
};

// The calls of ticks: the design values' revolution and revolutions of random integer
// parameters (lengths 1..20, pivots -10..10), the drawn pose's rotations included.
const ModelArguments& Arguments() {
  static const ModelArguments args = [] {
    ModelArguments a;
    collecting = &a;
    std::uint64_t seed = 88172645463325252u;
    auto next = [&] {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      return seed;
    };
    for (int set = 0; set < 21; ++set) {
      MechanismState s = DesignParameters();
      if (set > 0) {
        for (double* length : {&s.L1, &s.L2, &s.L3, &s.L4}) *length = 1.0 + next() % 20;
        for (double* pivot : {&s.a1, &s.b1, &s.a2, &s.b2}) *pivot = next() % 21 - 10.0;
      }
      for (int n = 1; n <= kStepsPerRevolution; ++n) {
        s.StepCounter = n;
        const StepResult r = SolveStepWith<CollectingMath>(s, n, kPsiStar);
        ComputeDrawnPoseWith<CollectingMath>(s, r);
        CaptureReference(s, r);
      }
    }
    collecting = nullptr;
    return a;
  }();
  return args;
}

// 2^20 draws from one kind of the model's arguments in a fixed random order: no run of
// neighbouring ticks' arguments for the branch predictor to learn.
const std::vector<double>& Shuffled(std::vector<double> ModelArguments::* kind) {
  static std::vector<double> cache[3];
  std::vector<double>& out = cache[kind == &ModelArguments::sinCos ? 0
                                   : kind == &ModelArguments::atan ? 1
                                                                   : 2];
  if (out.empty()) {
    const std::vector<double>& xs = Arguments().*kind;
    std::uint64_t seed = 0x9e3779b97f4a7c15u;
    out.resize(std::size_t{1} << 20);
    for (double& x : out) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      x = xs[seed % xs.size()];
    }
  }
  return out;
}

enum class Order { Ticks, Shuffled };

// One function over one kind of the model's arguments, each call on the next argument: in
// the ticks' order, or shuffled.
template <class F>
void BM_Elementary(benchmark::State& st, std::vector<double> ModelArguments::* kind, Order order,
                   F f) {
  const std::vector<double>& xs = order == Order::Ticks ? Arguments().*kind : Shuffled(kind);
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(f(xs[i]));
    i = i + 1 == xs.size() ? 0 : i + 1;
  }
  st.counters["arguments"] = static_cast<double>(xs.size());
}

// Each of the model's functions, then the C library's on the same arguments.
double LibmSin(double x) {
  return std::sin(x);
}
double LibmCos(double x) {
  return std::cos(x);
}
double LibmAtan(double x) {
  return std::atan(x);
}
double LibmAsin(double x) {
  return std::asin(x);
}
#define TRIMBOL_ELEMENTARY(name, kind, ours, libm)                                                \
  BENCHMARK_CAPTURE(BM_Elementary, name, &ModelArguments::kind, Order::Ticks, ours);              \
  BENCHMARK_CAPTURE(BM_Elementary, name##Libm, &ModelArguments::kind, Order::Ticks, libm);        \
  BENCHMARK_CAPTURE(BM_Elementary, name##Shuffled, &ModelArguments::kind, Order::Shuffled, ours); \
  BENCHMARK_CAPTURE(BM_Elementary, name##ShuffledLibm, &ModelArguments::kind, Order::Shuffled, libm)
TRIMBOL_ELEMENTARY(Sin, sinCos, trimbol::Sin, LibmSin);
TRIMBOL_ELEMENTARY(Cos, sinCos, trimbol::Cos, LibmCos);
TRIMBOL_ELEMENTARY(SinCos, sinCos, trimbol::SinCos, LibmMath::SinCos);
TRIMBOL_ELEMENTARY(Atan, atan, trimbol::Atan, LibmAtan);
TRIMBOL_ELEMENTARY(Asin, asin, trimbol::Asin, LibmAsin);
#undef TRIMBOL_ELEMENTARY

// ---- The solution and the tick ------------------------------------------------------------

// Steps of a design revolution, one after the other, solved by solve.
template <class Solve>
void SolveSteps(benchmark::State& st, Solve solve) {
  const MechanismState s = DesignParameters();
  std::int32_t n = 0;
  double psiStar = kPsiStar;
  for (auto _ : st) {
    n = n == kStepsPerRevolution ? 1 : n + 1;
    benchmark::DoNotOptimize(psiStar);
    benchmark::DoNotOptimize(solve(s, n, psiStar));
  }
}

void BM_SolveStep(benchmark::State& st) {
  SolveSteps(st, SolveStep);
}
BENCHMARK(BM_SolveStep);

// The derivative pass of the same steps: dual numbers through the same operations.
void BM_SolveStepDerivatives(benchmark::State& st) {
  SolveSteps(st, SolveStepDerivatives);
}
BENCHMARK(BM_SolveStepDerivatives);

// The same solution with the C library's functions, as it was before the model had its own.
void BM_SolveStepLibm(benchmark::State& st) {
  SolveSteps(st, SolveStepWith<LibmMath>);
}
BENCHMARK(BM_SolveStepLibm);

// Arguments of the elementary function calls SolveStep makes, one set per step of a design
// revolution.
struct SolveStepCallArgs {
  double fi, psiStarTurn, radicand, t, psi, ksiArg, ksi, slider, r;
};

std::vector<SolveStepCallArgs> SolveStepCalls() {
  const MechanismState s = DesignParameters();
  std::vector<SolveStepCallArgs> args;
  for (int n = 1; n <= kStepsPerRevolution; ++n) {
    const StepResult r = SolveStep(s, n, kPsiStar);
    const double u = -s.L1 * Cos(r.Fi) - s.L2 * Cos(kPi - kPsiStar);
    const double v = -s.L1 * Sin(r.Fi) - s.L2 * Sin(kPi - kPsiStar);
    const double k = (((-(s.L3 * s.L3) + u * u) + v * v) + s.L2 * s.L2) / (2.0 * s.L2);
    const double dx = s.a1 - s.a2;
    const double nn = 2.0 * (dx * Cos(r.Ksi));
    const double m = dx * dx - s.L4 * s.L4;
    const double radicand = (v * v - k * k) + u * u;
    args.push_back({r.Fi, kPi - kPsiStar, radicand, (v + std::sqrt(radicand)) / (u + k), r.Psi,
                    (s.L2 * Cos(r.Psi) - u) / s.L3, r.Ksi, nn * nn - 4.0 * m,
                    (r.Lt * Sin(r.Ksi)) / (r.Lt * Cos(r.Ksi) + dx)});
  }
  return args;
}

// Floor: the same function calls on the same arguments, and nothing else. The calls are
// independent here, so the processor may overlap them.
void BM_SolveStepCallsFloor(benchmark::State& st) {
  const std::vector<SolveStepCallArgs> args = SolveStepCalls();
  std::size_t i = 0;
  for (auto _ : st) {
    SolveStepCallArgs a = args[i];
    i = i + 1 == args.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(a);
    double sum = Cos(a.fi) + Sin(a.fi);
    sum += Cos(a.psiStarTurn) + Sin(a.psiStarTurn);
    sum += std::sqrt(a.radicand) + Atan(a.t);
    sum += Cos(a.psi) + Sin(a.psi);
    sum += Asin(a.ksiArg);
    sum += Cos(a.ksi) + Sin(a.ksi);
    sum += std::sqrt(a.slider);
    sum += Atan(a.r);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SolveStepCallsFloor);

// The same floor with each call waiting for the one before, as the solver's data flow makes
// it wait: adding 0 * previous result keeps the argument and adds the dependency.
void BM_SolveStepCallsChainFloor(benchmark::State& st) {
  const std::vector<SolveStepCallArgs> args = SolveStepCalls();
  std::size_t i = 0;
  for (auto _ : st) {
    SolveStepCallArgs a = args[i];
    i = i + 1 == args.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(a);
    double zero = 0.0;
    benchmark::DoNotOptimize(zero);
    double dep = Cos(a.fi) + Sin(a.fi);
    dep = Cos(a.psiStarTurn + zero * dep) + Sin(a.psiStarTurn + zero * dep);
    dep = Atan(a.t + zero * std::sqrt(a.radicand + zero * dep));
    dep = Cos(a.psi + zero * dep) + Sin(a.psi + zero * dep);
    dep = Asin(a.ksiArg + zero * dep);
    dep = Cos(a.ksi + zero * dep) + Sin(a.ksi + zero * dep);
    dep = Atan(a.r + zero * std::sqrt(a.slider + zero * dep));
    benchmark::DoNotOptimize(dep);
  }
}
BENCHMARK(BM_SolveStepCallsChainFloor);

std::vector<double> LabelValues() {
  const MechanismState s = DesignParameters();
  std::vector<double> values;
  for (int n = 1; n <= kStepsPerRevolution; ++n) {
    const StepResult r = SolveStep(s, n, kPsiStar);
    values.insert(values.end(), {r.Fi, r.Psi, r.Ksi, r.Tetta, r.Lt});
  }
  return values;
}

void BM_FormatValue(benchmark::State& st) {
  const std::vector<double> values = LabelValues();
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(FormatValue(values[i], "."));
    i = i + 1 == values.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_FormatValue);

// Floor: the C library's own conversion to the same 15 significant digits.
void BM_FormatValueSnprintfFloor(benchmark::State& st) {
  const std::vector<double> values = LabelValues();
  std::size_t i = 0;
  char buf[32];
  for (auto _ : st) {
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.14e", values[i]));
    benchmark::ClobberMemory();
    i = i + 1 == values.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_FormatValueSnprintfFloor);

void BM_ReadFieldInteger(benchmark::State& st) {
  const std::string texts[] = {"1", "4", "-17", "2147483647", "$FFFFFFFF", "abc", "", "  30"};
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(ReadFieldInteger(texts[i]));
    i = (i + 1) % std::size(texts);
  }
}
BENCHMARK(BM_ReadFieldInteger);

void BM_AnimationTick(benchmark::State& st) {
  MechanismState s;
  TextTickIo form;
  const long long allocationsBefore = heapAllocations.load();
  for (auto _ : st) {
    benchmark::DoNotOptimize(AnimationTick(s, form, "."));
  }
  st.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(heapAllocations.load() - allocationsBefore),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimationTick);

void BM_AnimationTickLibm(benchmark::State& st) {
  MechanismState s;
  TextTickIo form;
  for (auto _ : st) {
    benchmark::DoNotOptimize(AnimationTickWith<LibmMath>(s, form, "."));
  }
}
BENCHMARK(BM_AnimationTickLibm);

}  // namespace

BENCHMARK_MAIN();
