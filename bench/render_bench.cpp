// A revolution as a GIF, as trimbol-render makes it, beside its two floors in the same run:
// drawing and reading back the frames alone, and encoding the same frames alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/gif_writer.h"
#include "output/pictures.h"
#include "render/offscreen_surface.h"

namespace {

using trimbol::GifWriter;
using trimbol::OffscreenSurface;
using trimbol::PictureRun;

constexpr long long kTicks = trimbol::kStepsPerRevolution;
// Frames held at once by the encoding floor: about 70 MB at the panel's size.
constexpr std::size_t kBatch = 36;

const PictureRun& Revolution() {
  static const PictureRun run = trimbol::RunPictureTicks(
      trimbol::DesignParameterTexts(), "10", kTicks, false, trimbol::PictureTicks::Looping);
  return run;
}

OffscreenSurface* Surface() {
  static const std::unique_ptr<OffscreenSurface> surface = [] {
    std::string error;
    auto made = OffscreenSurface::Create(trimbol::kPanelWidth, trimbol::kPanelHeight, &error);
    if (!made) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return made;
  }();
  return surface.get();
}

std::vector<std::uint32_t> Frame() {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(trimbol::kPanelWidth) *
                                    trimbol::kPanelHeight);
}

// A GIF of the surface's size that only counts the bytes it would write.
GifWriter CountingGif(const OffscreenSurface& surface, std::size_t& bytes) {
  return GifWriter(surface.Width(), surface.Height(), trimbol::kGifDelayCentiseconds,
                   [&bytes](std::span<const std::uint8_t> b) {
                     bytes += b.size();
                     return true;
                   });
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kTicks),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  if (bytes > 0) state.counters["bytes"] = static_cast<double>(bytes);
}

// What trimbol-render does for a .gif: draw, read back, encode, frame by frame.
void BM_GifRevolution(benchmark::State& state) {
  OffscreenSurface* surface = Surface();
  if (surface == nullptr) return state.SkipWithError("no OpenGL");
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    GifWriter gif = CountingGif(*surface, bytes);
    trimbol::DrawGifFrames(*surface, Revolution(), gif, [](long long) {});
    gif.Finish();
  }
  Report(state, bytes);
}
BENCHMARK(BM_GifRevolution)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: the same frames drawn and read back, nothing encoded.
void BM_DrawAndReadFloor(benchmark::State& state) {
  OffscreenSurface* surface = Surface();
  if (surface == nullptr) return state.SkipWithError("no OpenGL");
  std::vector<std::uint32_t> pixels = Frame();
  for (auto _ : state) {
    for (std::size_t tick = 0; tick < Revolution().poses.size(); ++tick) {
      surface->Draw(trimbol::PictureFrame(Revolution(), tick));
      surface->ReadPixels(pixels);
      benchmark::DoNotOptimize(pixels.data());
    }
  }
  Report(state, 0);
}
BENCHMARK(BM_DrawAndReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: the same frames encoded from memory; drawing them is not timed.
void BM_EncodeFloor(benchmark::State& state) {
  OffscreenSurface* surface = Surface();
  if (surface == nullptr) return state.SkipWithError("no OpenGL");
  std::vector<std::vector<std::uint32_t>> batch(kBatch, Frame());
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    GifWriter gif = CountingGif(*surface, bytes);
    const std::size_t ticks = Revolution().poses.size();
    for (std::size_t first = 0; first < ticks; first += kBatch) {
      state.PauseTiming();
      for (std::size_t i = 0; i < kBatch && first + i < ticks; ++i) {
        surface->Draw(trimbol::PictureFrame(Revolution(), first + i));
        surface->ReadPixels(batch[i]);
      }
      state.ResumeTiming();
      for (std::size_t i = 0; i < kBatch && first + i < ticks; ++i) gif.AddFrame(batch[i]);
    }
    gif.Finish();
  }
  Report(state, bytes);
}
BENCHMARK(BM_EncodeFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
