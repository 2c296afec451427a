// trimbol-digits: the model's numbers as bits, for comparing builds for other processors and
// WebAssembly with the native one byte for byte.
//   trimbol-digits elementary [count]    per range and chunk of arguments, a hash of the bits
//                                        of Sin, Cos, SinCos, Atan and Asin
//   trimbol-digits ticks N L1 L2 L3 L4 a1 b1 a2 b2
//                                        per tick from a fresh start, every label's text and
//                                        the bits of the eight derivatives by Fi
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "elementary/elementary.h"
#include "mechanism/derivatives.h"
#include "mechanism/text_tick_io.h"
#include "tests/cross/portable_arguments.h"

namespace {

using trimbol::portable::Elementary;

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// FNV-1a over the results' bits: any differing bit changes the chunk's line.
struct Hash {
  std::uint64_t h = 0xcbf29ce484222325u;
  void Add(double x) {
    for (std::uint64_t b = Bits(x), i = 0; i < 8; ++i, b >>= 8) {
      h = (h ^ (b & 0xff)) * 0x100000001b3u;
    }
  }
};

int Elementaries(long count) {
  constexpr long kChunk = 5000;
  const auto& ranges = trimbol::portable::ArgumentRanges();
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    const auto xs = trimbol::portable::Arguments(r, count);
    for (long first = 0; first < count; first += kChunk) {
      Hash plain, paired;
      for (long i = first; i < count && i < first + kChunk; ++i) {
        const double x = xs[static_cast<std::size_t>(i)];
        switch (ranges[r].f) {
          case Elementary::Sin:
          case Elementary::Cos: {
            plain.Add(ranges[r].f == Elementary::Sin ? trimbol::Sin(x) : trimbol::Cos(x));
            const trimbol::SineCosine sc = trimbol::SinCos(x);
            paired.Add(sc.sin);
            paired.Add(sc.cos);
            break;
          }
          case Elementary::Atan:
            plain.Add(trimbol::Atan(x));
            break;
          case Elementary::Asin:
            plain.Add(trimbol::Asin(x));
            break;
        }
      }
      std::printf("%s %s %ld %016" PRIx64 " %016" PRIx64 "\n",
                  ranges[r].f == Elementary::Sin    ? "sin"
                  : ranges[r].f == Elementary::Cos  ? "cos"
                  : ranges[r].f == Elementary::Atan ? "atan"
                                                    : "asin",
                  ranges[r].name, first, plain.h, paired.h);
    }
  }
  return 0;
}

int Ticks(long ticks, char** parameters) {
  trimbol::ParameterTexts texts;
  for (const trimbol::ParameterInfo& p : trimbol::kParameters) {
    // The parameters come in the table's order L1..b2.
    const auto i = static_cast<std::size_t>(&p - trimbol::kParameters);
    texts[static_cast<std::size_t>(p.field)] = parameters[i];
  }
  trimbol::FreshStart run(texts);
  std::string line;
  for (long t = 0; t < ticks; ++t) {
    run.Tick();
    line = std::to_string(run.State().StepCounter);
    for (const trimbol::ValueLabel label : trimbol::kValueLabels) {
      line.append(" ").append(run.Io().Label(label));
    }
    const trimbol::StepDerivatives d =
        trimbol::SolveStepDerivatives(run.State(), run.State().StepCounter, trimbol::kPsiStar);
    for (const trimbol::ValueLabel label : trimbol::kDerivedValues) {
      const trimbol::Dual2 x = trimbol::DerivativesOf(d, label);
      char hex[40];
      std::snprintf(hex, sizeof hex, " %016" PRIx64 " %016" PRIx64, Bits(x.d), Bits(x.dd));
      line += hex;
    }
    std::puts(line.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "elementary") == 0) {
    return Elementaries(argc >= 3 ? std::atol(argv[2]) : trimbol::portable::kArgumentsPerRange);
  }
  if (argc == 11 && std::strcmp(argv[1], "ticks") == 0) return Ticks(std::atol(argv[2]), argv + 3);
  std::fputs("usage: trimbol-digits elementary [count] | ticks N L1 L2 L3 L4 a1 b1 a2 b2\n",
             stderr);
  return 2;
}
