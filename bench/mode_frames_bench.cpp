// How much a frame of the block-count and baseball modes costs, to set
// beside BM_CopyWholePicture: the bunt button is held throughout, so the
// ball is launched, played and lost, and each game ends and starts again.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

void RunModeFrames(benchmark::State& state, int16_t mode) {
  testing::ScratchDir scratch;
  InputScript script;
  std::string error;
  if (!script.Parse("100000000 Z\n", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  HeadlessPlatform machine(std::move(script));
  auto game = bench::StartedGame(state, machine, bench::DataFolder(scratch));
  if (!game) return;
  // Best counts go to the scratch folder, not beside the game's data.
  game->SaveDir = scratch.Path();
  for (auto _ : state) {
    // A finished game goes straight into the next one instead of the title.
    game->State.GameMode = mode;
    RunFrame(*game);
    benchmark::DoNotOptimize(game->Picture.BackBuffer.Row(0));
  }
}

void BM_BlockCountFrame(benchmark::State& state) { RunModeFrames(state, ModeBlockCount); }
BENCHMARK(BM_BlockCountFrame);

void BM_BaseballFrame(benchmark::State& state) { RunModeFrames(state, ModeBaseball); }
BENCHMARK(BM_BaseballFrame);

}  // namespace
}  // namespace pomute
