// How much a side-scroller frame with enemies and shots on screen costs,
// next to one plain copy of the whole picture (BM_CopyWholePicture).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "modes/scroller_hero.h"
#include "modes/scroller_world.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"

namespace pomute {
namespace {

void BM_ScrollerFrame(benchmark::State& state) {
  const std::filesystem::path data = POMUTE_DATA_DIR;
  if (!std::filesystem::exists(data / EnemyFilePath)) {
    state.SkipWithError("the game's data folder is not there");
    return;
  }
  HeadlessPlatform machine;
  auto game = bench::StartedGame(state, machine, data);
  if (!game) return;
  GameState& s = game->State;
  s.GameMode = ModeScroller;
  RunFrame(*game);  // loads the stage
  // The view over the bee garden: circlers, droppers, bushes, a walker and
  // a flyer on screen, and a few shots in flight.
  s.ScrollX = 4900;
  PlaceHero(s, 0);
  PlaceActors(s);
  for (int i = 0; i < 4; ++i) {
    ActorRecord& a = s.Actors[static_cast<size_t>(20 + i)];
    a.ShotActive = 1;
    a.ShotX = static_cast<int16_t>(s.ScrollX + 300 + 100 * i);
    a.ShotY = static_cast<int16_t>(300 + 30 * i);
  }
  PlaceShots(s);
  const auto scene = std::make_unique<GameState>(s);
  int onScreen = 0;
  for (const ActorRecord& a : s.Actors) onScreen += a.Kind != 0 && a.ScreenY != 0;
  state.counters["actors on screen"] = onScreen;

  int64_t frames = 0;
  for (auto _ : state) {
    // Back to the same scene now and then, and whenever the hero is hit.
    if (++frames % 64 == 0 || s.GameMode != ModeScroller) {
      state.PauseTiming();
      s = *scene;
      state.ResumeTiming();
    }
    RunFrame(*game);
    benchmark::DoNotOptimize(game->Picture.BackBuffer.Row(0));
  }
}
BENCHMARK(BM_ScrollerFrame);

}  // namespace
}  // namespace pomute
