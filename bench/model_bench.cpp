// Model costs, each beside the floor it is judged against, measured in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/solve_step.h"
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

void BM_SolveStep(benchmark::State& st) {
  const MechanismState s = DesignParameters();
  std::int32_t n = 0;
  double psiStar = kPsiStar;
  for (auto _ : st) {
    n = n == kStepsPerRevolution ? 1 : n + 1;
    benchmark::DoNotOptimize(psiStar);
    benchmark::DoNotOptimize(SolveStep(s, n, psiStar));
  }
}
BENCHMARK(BM_SolveStep);

// Arguments of the libm calls SolveStep makes, one set per step of a design revolution.
struct SolveStepCallArgs {
  double fi, psiStarTurn, radicand, t, psi, ksiArg, ksi, slider, r;
};

std::vector<SolveStepCallArgs> SolveStepCalls() {
  const MechanismState s = DesignParameters();
  std::vector<SolveStepCallArgs> args;
  for (int n = 1; n <= kStepsPerRevolution; ++n) {
    const StepResult r = SolveStep(s, n, kPsiStar);
    const double u = -s.L1 * std::cos(r.Fi) - s.L2 * std::cos(kPi - kPsiStar);
    const double v = -s.L1 * std::sin(r.Fi) - s.L2 * std::sin(kPi - kPsiStar);
    const double k = (((-(s.L3 * s.L3) + u * u) + v * v) + s.L2 * s.L2) / (2.0 * s.L2);
    const double dx = s.a1 - s.a2;
    const double nn = 2.0 * (dx * std::cos(r.Ksi));
    const double m = dx * dx - s.L4 * s.L4;
    const double radicand = (v * v - k * k) + u * u;
    args.push_back({r.Fi, kPi - kPsiStar, radicand, (v + std::sqrt(radicand)) / (u + k), r.Psi,
                    (s.L2 * std::cos(r.Psi) - u) / s.L3, r.Ksi, nn * nn - 4.0 * m,
                    (r.Lt * std::sin(r.Ksi)) / (r.Lt * std::cos(r.Ksi) + dx)});
  }
  return args;
}

// Floor: the same libm calls on the same arguments, and nothing else. The calls are
// independent here, so the processor may overlap them.
void BM_SolveStepLibmFloor(benchmark::State& st) {
  const std::vector<SolveStepCallArgs> args = SolveStepCalls();
  std::size_t i = 0;
  for (auto _ : st) {
    SolveStepCallArgs a = args[i];
    i = i + 1 == args.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(a);
    double sum = std::cos(a.fi) + std::sin(a.fi);
    sum += std::cos(a.psiStarTurn) + std::sin(a.psiStarTurn);
    sum += std::sqrt(a.radicand) + std::atan(a.t);
    sum += std::cos(a.psi) + std::sin(a.psi);
    sum += std::asin(a.ksiArg);
    sum += std::cos(a.ksi) + std::sin(a.ksi);
    sum += std::sqrt(a.slider);
    sum += std::atan(a.r);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SolveStepLibmFloor);

// The same floor with each call waiting for the one before, as the solver's data flow makes
// it wait: adding 0 * previous result keeps the argument and adds the dependency.
void BM_SolveStepLibmChainFloor(benchmark::State& st) {
  const std::vector<SolveStepCallArgs> args = SolveStepCalls();
  std::size_t i = 0;
  for (auto _ : st) {
    SolveStepCallArgs a = args[i];
    i = i + 1 == args.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(a);
    double zero = 0.0;
    benchmark::DoNotOptimize(zero);
    double dep = std::cos(a.fi) + std::sin(a.fi);
    dep = std::cos(a.psiStarTurn + zero * dep) + std::sin(a.psiStarTurn + zero * dep);
    dep = std::atan(a.t + zero * std::sqrt(a.radicand + zero * dep));
    dep = std::cos(a.psi + zero * dep) + std::sin(a.psi + zero * dep);
    dep = std::asin(a.ksiArg + zero * dep);
    dep = std::cos(a.ksi + zero * dep) + std::sin(a.ksi + zero * dep);
    dep = std::atan(a.r + zero * std::sqrt(a.slider + zero * dep));
    benchmark::DoNotOptimize(dep);
  }
}
BENCHMARK(BM_SolveStepLibmChainFloor);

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

class BenchForm final : public TickIo {
 public:
  std::string_view FieldText(ParameterField field) const override {
    return texts_[static_cast<std::size_t>(field)];
  }
  void SetLabelText(ValueLabel label, std::string_view text) override {
    benchmark::DoNotOptimize(text.data());
    lengths_[static_cast<std::size_t>(label)] = text.size();
  }

 private:
  // Ordered as ParameterField: a1, b1, a2, b2, L1, L2, L3, L4.
  std::string_view texts_[8] = {"3", "0", "2", "0", "1", "4", "4", "2"};
  std::size_t lengths_[5] = {};
};

void BM_AnimationTick(benchmark::State& st) {
  MechanismState s;
  BenchForm form;
  const long long allocationsBefore = heapAllocations.load();
  for (auto _ : st) {
    benchmark::DoNotOptimize(AnimationTick(s, form, "."));
  }
  st.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(heapAllocations.load() - allocationsBefore),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimationTick);

}  // namespace

BENCHMARK_MAIN();
