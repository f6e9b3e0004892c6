// What the score board's check of one game costs: a whole normal-stages
// game played by the bot (45,517 frames from the title, all 21 stages
// cleared), replayed as the server replays a submission, on one core.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "server/replay.h"

namespace {

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_VerifyWholeNormalGame(benchmark::State& state) {
  pomute::server::Replayer replayer(POMUTE_DATA_DIR);
  std::string error;
  if (!replayer.Ready(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string recording = ReadWhole(POMUTE_SERVER_BENCH_DIR "/normal_game.txt");
  pomute::server::ReplayLimits limits;
  // The game was recorded with the boards as they were; it replays
  // whatever they are now, which is what is timed.
  limits.CheckData = false;
  pomute::server::ReplayResult result;
  for (auto _ : state) {
    result = replayer.Play(recording, limits);
    benchmark::DoNotOptimize(result.Score);
  }
  if (result.End != pomute::server::ReplayEnd::Ended) state.SkipWithError(result.Why.c_str());
  state.counters["frames"] = static_cast<double>(result.TotalFrames);
  // Frames replayed a second of processor time.
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(result.TotalFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerifyWholeNormalGame)->Unit(benchmark::kMillisecond);

}  // namespace
