// The window's start with the largest gamecontrollerdb.txt it reads (just
// under its size limit, every line a layout of its own for this platform):
// the time SDL takes for the layouts read, which the cap on their number
// keeps to a fraction of a second (a file like it once took two minutes).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "../tests/test_support.h"
#include "platform/gamepad_mappings.h"

namespace pomute {
namespace {

void BM_PadLayoutsOfTheLargestFile(benchmark::State& state) {
  testing::ScratchDir dir;
  const auto file = dir.Path() / "gamecontrollerdb.txt";
  std::string text;
  char line[160];
  size_t lines = 0;
  for (;; ++lines) {
    const int n = std::snprintf(line, sizeof line, "05000000%08zx0000%012zx,Pad %zu,a:b0,b:b1,platform:%s,\n", lines,
                                lines, lines, SDL_GetPlatform());
    if (text.size() + static_cast<size_t>(n) > MaxGamepadMappingBytes) break;
    text += line;
  }
  testing::WriteFile(file, text);
  // The cap's one line, each round, goes nowhere.
  const int saved = ::dup(STDERR_FILENO);
  const int nowhere = ::open("/dev/null", O_WRONLY);
  ::dup2(nowhere, STDERR_FILENO);
  for (auto _ : state) {
    state.PauseTiming();
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    state.ResumeTiming();
    benchmark::DoNotOptimize(LoadGamepadMappings({file}));
    state.PauseTiming();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    state.ResumeTiming();
  }
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(nowhere);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PadLayoutsOfTheLargestFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pomute
