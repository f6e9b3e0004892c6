// How much a title frame costs next to one plain copy of the whole picture.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

void BM_TitleFrame(benchmark::State& state) {
  testing::ScratchDir scratch;
  HeadlessPlatform machine;
  auto game = bench::StartedGame(state, machine, bench::DataFolder(scratch));
  if (!game) return;
  for (auto _ : state) {
    RunFrame(*game);
    benchmark::DoNotOptimize(game->Picture.BackBuffer.Row(0));
  }
}
BENCHMARK(BM_TitleFrame);

void BM_CopyWholePicture(benchmark::State& state) {
  Surface from(768, 512, Rgb(1, 2, 3));
  Surface to(768, 512);
  for (auto _ : state) {
    Blit(to, 0, 0, 768, 512, from, 0, 0, RasterOp::Copy);
    benchmark::DoNotOptimize(to.Row(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyWholePicture);

}  // namespace
}  // namespace pomute
