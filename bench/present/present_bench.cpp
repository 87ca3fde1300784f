// What showing a frame costs on the desktop.
//   vek-present-bench [--benchmark_filter=...]
// Scale/N: the 640x480 picture scaled N times into a window-sized buffer,
// every row of it (the worst case of the presenter's work before the window
// system copies it out).
// Present/P: the desktop presenter's work at 3x when P percent of the
// picture's rows changed since the last frame: every row compared, only the
// changed ones scaled.
// FrameWait: one paced frame on the real clock; its CPU time is what the
// sleep-then-nap wait costs the processor out of the 16 ms of wall time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/frame.h"
#include "platform/scaler.h"

namespace {

void Scale(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<uint32_t> src(640 * 480);
  for (size_t i = 0; i < src.size(); ++i) {
    src[i] = static_cast<uint32_t>(i * 2654435761u);
  }
  std::vector<uint32_t> dst(static_cast<size_t>(640 * scale) * 480 * scale);
  for (auto _ : state) {
    vek::ScalePixels(src.data(), 640, 640, 480, dst.data(), 640 * scale, scale);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(dst.size() * sizeof(uint32_t)));
}
BENCHMARK(Scale)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void Present(benchmark::State& state) {
  const int scale = 3;
  std::vector<uint32_t> src(640 * 480, 0x123456);
  std::vector<uint32_t> shown(640 * 480);
  std::vector<uint32_t> dst(static_cast<size_t>(640 * scale) * 480 * scale);
  vek::RowBand bands[32];
  vek::ScaleChangedRows(src.data(), 640, 640, 480, shown.data(), true, dst.data(), 640 * scale,
                        scale, bands, 32);
  const int changedRows = static_cast<int>(480 * state.range(0) / 100);
  uint32_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int y = 0; y < changedRows; ++y) {
      src[y * 640 + (y * 7) % 640] = frame;
    }
    benchmark::DoNotOptimize(vek::ScaleChangedRows(src.data(), 640, 640, 480, shown.data(), false,
                                                   dst.data(), 640 * scale, scale, bands, 32));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Present)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void FrameWait(benchmark::State& state) {
  SDL_Init(SDL_INIT_TIMER);
  vek::SetClock(nullptr);
  vek::WaitFrame();
  uint32_t first = vek::lastFrameTick;
  uint32_t frames = 0;
  for (auto _ : state) {
    vek::WaitFrame();
    ++frames;
  }
  state.counters["ms_per_frame"] =
      frames > 0 ? static_cast<double>(vek::lastFrameTick - first) / frames : 0.0;
  SDL_Quit();
}
BENCHMARK(FrameWait)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
