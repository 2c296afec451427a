// The arguments the model really gives its elementary functions, over ticks of random
// parameters: every result the correctly rounded one. And what changed against the C library:
// the label texts change only on ticks where the C library was not correctly rounded.
// TRIMBOL_WRITE_KEPT_PAIRS=file rewrites the kept pairs from this machine's C library.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elementary/elementary.h"
#include "mechanism/constants.h"
#include "mechanism/detail/solve_step_with.h"
#include "mechanism/mechanism_state.h"
#include "mechanism/parameters.h"
#include "mechanism/value_text.h"
#include "tests/elementary/mpfr_oracle.h"

namespace {

using trimbol::MechanismState;
using trimbol::SineCosine;
using trimbol::StepResult;
using trimbol::testing_mpfr::CorrectlyRounded;
using trimbol::testing_mpfr::Function;
using trimbol::testing_mpfr::NameOf;
using trimbol::testing_mpfr::Ours;
using trimbol::testing_mpfr::SameDouble;

struct Call {
  Function f;
  double x;
  friend bool operator<(const Call& a, const Call& b) {
    if (a.f != b.f) return a.f < b.f;
    return std::bit_cast<std::uint64_t>(a.x) < std::bit_cast<std::uint64_t>(b.x);
  }
};

// The calls of the step being solved.
std::vector<Call>* recorded = nullptr;
void Record(Function f, double x) {
  if (recorded != nullptr) recorded->push_back({f, x});
}

double Libm(Function f, double x) {
  switch (f) {
    case Function::Sin:
      return std::sin(x);
    case Function::Cos:
      return std::cos(x);
    case Function::Atan:
      return std::atan(x);
    case Function::Asin:
      return std::asin(x);
  }
  return 0.0;
}

// The model's functions, each call recorded.
struct RecordingMath {
  static double Sqrt(double x) { return std::sqrt(x); }
  static double Atan(double x) {
    Record(Function::Atan, x);
    return trimbol::Atan(x);
  }
  static double Asin(double x) {
    Record(Function::Asin, x);
    return trimbol::Asin(x);
  }
  static SineCosine SinCos(double x) {
    Record(Function::Sin, x);
    Record(Function::Cos, x);
    return trimbol::SinCos(x);
  }
};

// The C library's functions, as the model called them before, each call recorded.
struct LibmMath {
  static double Sqrt(double x) { return std::sqrt(x); }
  static double Atan(double x) {
    Record(Function::Atan, x);
    return std::atan(x);
  }
  static double Asin(double x) {
    Record(Function::Asin, x);
    return std::asin(x);
  }
  static SineCosine SinCos(double x) {
    Record(Function::Sin, x);
    Record(Function::Cos, x);
    return {std::sin(x), std::cos(x)};
  }
};

// Integer parameters as a user types them: lengths 1..20, pivots -10..10.
MechanismState RandomParameters(std::mt19937_64& g) {
  auto length = [&] { return static_cast<double>(1 + g() % 20); };
  auto pivot = [&] { return static_cast<double>(static_cast<int>(g() % 21) - 10); };
  MechanismState s;
  s.L1 = length();
  s.L2 = length();
  s.L3 = length();
  s.L4 = length();
  s.a1 = pivot();
  s.b1 = pivot();
  s.a2 = pivot();
  s.b2 = pivot();
  return s;
}

constexpr int kTicksPerSet = 400;

// The step of tick i (1-based) from a fresh start.
std::int32_t StepOfTick(int tick) {
  return (tick - 1) % trimbol::kStepsPerRevolution + 1;
}

// Every call one tick makes: the step's own, and the rotations of its drawn pose (by Fi, by
// Ksi less the captured Ksi0, by Ksi less the block's turn).
std::vector<Call> CallsOfTick(const MechanismState& s, int tick, double& ksi0) {
  std::vector<Call> calls;
  recorded = &calls;
  const StepResult r =
      trimbol::SolveStepWith<RecordingMath>(s, StepOfTick(tick), trimbol::kPsiStar);
  recorded = nullptr;
  for (const double angle : {r.Fi, r.Ksi - ksi0, r.Ksi - trimbol::kSliderTurnOffset}) {
    calls.push_back({Function::Sin, angle});
    calls.push_back({Function::Cos, angle});
  }
  if (StepOfTick(tick) == trimbol::kCaptureStep) ksi0 = r.Ksi;
  return calls;
}

constexpr const char* kKeptPairsFile =
    TRIMBOL_SOURCE_DIR "/tests/mechanism/data/libm_misrounded.txt";

TEST(ModelArgumentsTest, EveryCallOfRandomTicksIsCorrectlyRounded) {
  constexpr int kSets = 49;  // 19,600 ticks
  std::mt19937_64 g(20261224);
  std::set<Call> arguments;
  for (int set = 0; set < kSets; ++set) {
    const MechanismState s = RandomParameters(g);
    double ksi0 = 0.0;
    for (int tick = 1; tick <= kTicksPerSet; ++tick) {
      for (const Call& c : CallsOfTick(s, tick, ksi0)) {
        if (std::isfinite(c.x)) arguments.insert(c);
      }
    }
  }
  std::map<Function, int> wrong, libmWrong;
  std::vector<std::pair<Call, double>> misrounded;
  for (const Call& c : arguments) {
    const double want = CorrectlyRounded(c.f, c.x);
    if (!SameDouble(Ours(c.f, c.x), want) && ++wrong[c.f] <= 3) {
      ADD_FAILURE() << NameOf(c.f) << "(" << std::hexfloat << c.x << ") = " << Ours(c.f, c.x)
                    << ", want " << want;
    }
    if (!SameDouble(Libm(c.f, c.x), want)) {
      ++libmWrong[c.f];
      misrounded.push_back({c, want});
    }
  }
  std::printf("%zu distinct arguments; the C library misrounds", arguments.size());
  for (const Function f : trimbol::testing_mpfr::kFunctions) {
    std::printf(" %s %d", NameOf(f), libmWrong[f]);
    EXPECT_EQ(wrong[f], 0) << NameOf(f);
  }
  std::printf("\n");
  EXPECT_GT(arguments.size(), 100000u);

  if (const char* out = std::getenv("TRIMBOL_WRITE_KEPT_PAIRS")) {
    std::ofstream file(out);
    file << "# function argument correctly-rounded-result: calls of random ticks that the C\n"
            "# library rounded wrongly, kept so that they are checked on every platform.\n";
    for (const auto& [c, want] : misrounded) {
      char line[120];
      std::snprintf(line, sizeof line, "%s %a %a\n", NameOf(c.f), c.x, want);
      file << line;
    }
  }
}

// The kept pairs need no oracle: they hold on any machine, whatever its C library.
TEST(ModelArgumentsTest, KeptCallsTheCLibraryMisroundedAreRight) {
  std::ifstream file(kKeptPairsFile);
  ASSERT_TRUE(file) << kKeptPairsFile;
  int pairs = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name, argument, result;
    ASSERT_TRUE(in >> name >> argument >> result) << line;
    const double x = std::strtod(argument.c_str(), nullptr);
    const double want = std::strtod(result.c_str(), nullptr);
    Function f = Function::Sin;
    for (const Function g : trimbol::testing_mpfr::kFunctions) {
      if (name == NameOf(g)) f = g;
    }
    EXPECT_TRUE(SameDouble(Ours(f, x), want)) << line;
    EXPECT_TRUE(SameDouble(CorrectlyRounded(f, x), want)) << line;
    ++pairs;
  }
  EXPECT_GT(pairs, 10);
}

std::vector<std::string> Texts(const StepResult& r) {
  std::vector<std::string> texts;
  for (const double v : {r.Fi, r.Psi, r.Ksi, r.Tetta, r.Lt}) {
    texts.emplace_back(trimbol::FormatValue(v, "."));
  }
  return texts;
}

// Label texts of the C library's model against this one, tick by tick.
struct TextChanges {
  int ticks = 0;
  int changed = 0;
  int changedInFirstRevolution = 0;
};

TextChanges CompareTexts(const MechanismState& s) {
  TextChanges t;
  for (int tick = 1; tick <= kTicksPerSet; ++tick) {
    const std::int32_t n = StepOfTick(tick);
    std::vector<Call> calls;
    recorded = &calls;
    const StepResult old = trimbol::SolveStepWith<LibmMath>(s, n, trimbol::kPsiStar);
    recorded = nullptr;
    const StepResult now = trimbol::SolveStep(s, n, trimbol::kPsiStar);
    ++t.ticks;
    if (Texts(old) == Texts(now)) continue;
    ++t.changed;
    if (tick <= trimbol::kStepsPerRevolution) ++t.changedInFirstRevolution;
    bool misrounded = false;
    for (const Call& c : calls) {
      misrounded = misrounded || !SameDouble(Libm(c.f, c.x), CorrectlyRounded(c.f, c.x));
    }
    EXPECT_TRUE(misrounded) << "tick " << tick << ": the texts changed though every C library "
                            << "result was correctly rounded";
  }
  return t;
}

TEST(ModelArgumentsTest, LabelTextsChangeOnlyWhereTheCLibraryMisrounded) {
  const TextChanges start = CompareTexts(trimbol::DesignParameters());
  // The start values' revolution reads as it always has.
  EXPECT_EQ(start.changedInFirstRevolution, 0);
  int ticks = start.ticks, changed = start.changed;
  std::mt19937_64 g(1224);
  for (int set = 0; set < 50; ++set) {
    const TextChanges t = CompareTexts(RandomParameters(g));
    ticks += t.ticks;
    changed += t.changed;
  }
  std::printf("label texts changed on %d of %d ticks (%.3f%%); start values: %d\n", changed, ticks,
              100.0 * changed / ticks, start.changed);
  EXPECT_EQ(ticks, 51 * kTicksPerSet);
  // Correct rounding moves a last digit now and then, not a text in every few ticks.
  EXPECT_LT(changed, ticks / 100);
}

}  // namespace
