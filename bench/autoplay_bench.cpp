// What the bot costs: the first frames of a normal game and of a
// side-scroller game from the title, played by the bot with all its
// look-ahead, counted as frames played per second.
#include <benchmark/benchmark.h>

#include "autoplay/session.h"
#include "bench_support.h"

namespace pomute {
namespace {

void PlayFirstFrames(benchmark::State& state, const char* mode, int64_t frames) {
  const std::filesystem::path data = POMUTE_DATA_DIR;
  if (!std::filesystem::exists(data / "データ")) {
    state.SkipWithError("the game's data folder is not there");
    return;
  }
  testing::ScratchDir scratch;
  autoplay::RunOptions options;
  options.ProgramDir = data;
  options.SaveDir = scratch.Path();
  options.StopAfter = frames;
  int64_t played = 0;
  for (auto _ : state) {
    const autoplay::GameResult result = autoplay::PlayGame(*autoplay::FindMode(mode), options);
    played += result.Frames;
    benchmark::DoNotOptimize(result.Frames);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}

void BM_BotNormalGameFrames(benchmark::State& state) { PlayFirstFrames(state, "stages", 3000); }
BENCHMARK(BM_BotNormalGameFrames)->Unit(benchmark::kMillisecond);

void BM_BotScrollerGameFrames(benchmark::State& state) { PlayFirstFrames(state, "scroller", 600); }
BENCHMARK(BM_BotScrollerGameFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pomute
